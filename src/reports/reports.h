#pragma once
// The report procedures. Each reads the record files (the tag-queue reports
// the tags of their table, DATRT the item in memory, ITER the claim and its
// policy in memory), builds the report work file and hands it to the output
// routing.
namespace inv::reports {

void INSR();      // Reports menu "Policies"
void ININSR();    // Reports menu "Insured Items List"
void INRMR();     // Reports menu "Location Report"
void INTYR();     // Reports menu "Type Report"
void INVTR();     // print tagged: the item tables by location, by type and by value
void INVINSTR();  // print tagged: the items by policy
void ROOR();      // "Print location list"
void TYPR();      // "Print types list"
void COMRT();     // print tagged: the businesses
void DATRT();     // print tagged: an item's dated tasks
void ITER();      // "Print claim"

}  // namespace inv::reports
