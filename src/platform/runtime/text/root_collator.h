#pragma once
// The one collator the keys come from: ICU's root collation at secondary
// strength. Made once; ICU allows sort keys from one collator in several
// threads at once.
#include <unicode/ucol.h>

#include <string>
#include <string_view>

namespace inv::rt::text {

const UCollator* root_collator();

// ICU's sort key of the text as it is, without its terminating zero byte;
// canonically equivalent texts have one key.
void icu_sort_key(std::string& out, std::string_view utf8);

}  // namespace inv::rt::text
