#pragma once
// The owner's name: the name (a person's or a firm's) that stands centred at
// the head of every report. It may stay blank.
namespace inv::setup {

// "Owner Name" on the set-up menu: a one-field form over the configuration.
void OWNERF();

}  // namespace inv::setup
