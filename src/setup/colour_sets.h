#pragma once
// Colour sets: choosing the set the screen uses, and editing the sixteen
// colours of a set.
namespace inv::setup {

// "Select Color": the five sets side by side; each shows on the screen as
// soon as it is chosen, and leaving without storing puts the stored one back.
void COLORLU();
// "Edit Color": the colour form, unless the selected set is "DOS".
void YCMFEN();
// The colour form: the 16 palette entries of a set, red, green and blue
// from 0 to 63, each change shown on the whole screen at once.
void YCMFE();

}  // namespace inv::setup
