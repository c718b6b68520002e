/*
 * Adds 50 ms per refresh and records top-line text holding the noun, skipping repeats of the last
 * one kept.
 */
#include "scenarios/passing_time.h"

#include "platform/runtime/values/strings.h"
#include "support/harness.h"

namespace inv::test {

void PassingTime::refresh(const rt::Screen&) {
  clock_.advance_ms(50);
  const std::string t = rt::clip(Headless::text(1, 41, 40));
  if (t.find(noun_) != std::string::npos && (seen.empty() || seen.back() != t)) seen.push_back(t);
}

}  // namespace inv::test
