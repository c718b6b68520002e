#pragma once
// The output routing: where a finished report (or a document) goes.
namespace inv::reports {

// The destination menu for the file named by the report work-file name.
void SAAREDIR();

}  // namespace inv::reports
