// Damaged and hostile files into every decoder: truncated at every length
// class, bytes flipped, huge dimensions declared. Each case must give a
// picture within the limits or a failure with a message; no crash, no hang,
// and no reader that dies without an answer. INV_FUZZ_CASES scales the
// number of cases (default 1, about 4,700), INV_FUZZ_SEED sets the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "platform/media/decode.h"
#include "samples/media_samples.h"
#include "support/harness.h"

namespace inv::media {
namespace {

using test::Bytes;

struct Seed {
  const char* name;
  Bytes bytes;
};

std::vector<Seed> seeds_of(Kind kind) {
  const Image photo = test::gradient(96, 64);
  switch (kind) {
    case Kind::Jpeg:
      return {{"baseline", test::with_orientation(test::jpeg_of(photo, {80, false, false}), 6)},
              {"progressive", test::jpeg_of(photo, {80, true, true})}};
    case Kind::Png: {
      Image clear = photo;
      for (std::size_t i = 3; i < clear.rgba.size(); i += 16) clear.rgba[i] = 100;
      return {{"rgb", test::png_of(photo)}, {"rgba", test::png_with_orientation(clear, 3)}};
    }
    case Kind::Heif: return {{"heic", test::heic_of(photo)}};
    case Kind::Pdf: return {{"pdf", test::pdf_of(2, 300, 200)}, {"cairo's pdf", test::pdf_with_photo(photo)}};
    case Kind::Other: break;
  }
  return {};
}

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : random_(seed) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  // Every length up to 64, then lengths from each doubling up to the whole.
  Bytes truncated(const Bytes& b, int index) {
    std::size_t length;
    if (index <= 64) {
      length = static_cast<std::size_t>(index);
    } else {
      std::size_t lo = 64;
      const int bucket = index % 16;
      for (int i = 0; i < bucket && lo * 2 < b.size(); ++i) lo *= 2;
      length = std::min(b.size() - 1, lo + below(lo));
    }
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(length, b.size())));
  }

  // A few bytes changed, mostly in the first kilobyte where headers are.
  // A PNG's checksums are mostly made right again, so that the changes reach
  // the decompressor and the filters rather than stopping at the checksum.
  Bytes flipped(Kind kind, Bytes b) {
    const int count = 1 + static_cast<int>(below(8));
    for (int i = 0; i < count; ++i) {
      const std::size_t at = below(3) ? below(std::min<std::size_t>(b.size(), 1024)) : below(b.size());
      b[at] ^= static_cast<uint8_t>(1 + below(255));
    }
    if (kind == Kind::Png && below(4)) test::fix_png_checksums(b);
    return b;
  }

  uint32_t huge() {
    static constexpr uint32_t SIZES[] = {0, 1, 7000, 8000, 30000, 65535, 65536, 1u << 20, 0x7FFFFFFF, 0xFFFFFFFF};
    return SIZES[below(std::size(SIZES))];
  }

  // The dimensions the file declares, made huge, in each place they live.
  Bytes declared_huge(Kind kind, Bytes b) {
    switch (kind) {
      case Kind::Jpeg:
        for (const char* sof : {"\xFF\xC0", "\xFF\xC2"})
          if (const auto at = test::find(b, sof); at != std::string::npos) {
            test::put_be16(b, at + 5, huge() & 0xFFFF);
            test::put_be16(b, at + 7, huge() & 0xFFFF);
          }
        break;
      case Kind::Png:
        test::put_be32(b, 16, huge());
        test::put_be32(b, 20, huge());
        if (below(2)) test::fix_png_checksums(b);
        break;
      case Kind::Heif:
        for (auto at = test::find(b, "ispe"); at != std::string::npos; at = test::find(b, "ispe", at + 4)) {
          test::put_be32(b, at + 8, huge());
          test::put_be32(b, at + 12, huge());
        }
        break;
      case Kind::Pdf: {
        const auto at = test::find(b, "/MediaBox [");
        if (at != std::string::npos) {
          static const std::string BOXES[] = {"[0 0 1e30 1e30]", "[0 0 -5 99999999]", "[0 0 0 0]",
                                              "[1 1 1 1]", "[0 0 14400 14400]", "[0 0 3e9 2]"};
          const std::string& box = BOXES[below(std::size(BOXES))];
          const auto end = test::find(b, "]", at);
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(at + 10), b.begin() + static_cast<std::ptrdiff_t>(end + 1));
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at + 10), box.begin(), box.end());
        }
        break;
      }
      case Kind::Other: break;
    }
    return b;
  }

 private:
  std::mt19937_64 random_;
};

struct Plan {
  Kind kind;
  int cases;
};

class DecoderFuzz : public ::testing::TestWithParam<Plan> {};

TEST_P(DecoderFuzz, GivesAPictureOrAMessage) {
  const Plan plan = GetParam();
  const long scale = std::max(1L, inv::test::env_number("INV_FUZZ_CASES", 1));
  const uint64_t seed = static_cast<uint64_t>(inv::test::env_number("INV_FUZZ_SEED", 25)) * 31 + static_cast<int>(plan.kind);
  const auto seeds = seeds_of(plan.kind);
  ASSERT_FALSE(seeds.empty());
  Mutator mutate(seed);
  DecodeRequest request;
  request.fit = {160, 120};
  request.limits.time_limit_ms = 5'000;
  std::map<std::string, int> outcomes;
  const long total = plan.cases * scale;
  for (long i = 0; i < total; ++i) {
    const Seed& s = seeds[static_cast<std::size_t>(i) % seeds.size()];
    ASSERT_FALSE(s.bytes.empty()) << s.name;
    const int how = static_cast<int>(i % 3);
    const Bytes input = how == 0   ? mutate.truncated(s.bytes, static_cast<int>(i / 3))
                        : how == 1 ? mutate.flipped(plan.kind, s.bytes)
                                   : mutate.declared_huge(plan.kind, mutate.flipped(plan.kind, s.bytes));
    const std::string trace = std::string(s.name) + " case " + std::to_string(i) + " (" +
                              (how == 0 ? "truncated" : how == 1 ? "flipped" : "huge") + ", " +
                              std::to_string(input.size()) + " bytes), INV_FUZZ_SEED=" +
                              std::to_string(inv::test::env_number("INV_FUZZ_SEED", 25));
    auto result = decode(input, request);
    if (result) {
      const Image& image = result.value().image;
      ASSERT_GT(image.width, 0) << trace;
      ASSERT_GT(image.height, 0) << trace;
      ASSERT_LE(image.width, 160) << trace;
      ASSERT_LE(image.height, 120) << trace;
      ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4) << trace;
      ASSERT_GE(result.value().pages, 1) << trace;
      ++outcomes["picture"];
    } else {
      ASSERT_FALSE(result.message().empty()) << trace;
      // A reader that died without an answer is a crash the child hid.
      ASSERT_NE(result.problem(), Problem::Failed) << trace << ": " << result.message();
      ASSERT_NE(result.problem(), Problem::TimedOut) << trace;
      std::string message = result.message();  // counted without its numbers
      std::replace_if(message.begin(), message.end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
      message.erase(std::unique(message.begin(), message.end(), [](char a, char b) { return a == '#' && b == '#'; }),
                    message.end());
      ++outcomes[message];
    }
  }
  std::string summary;
  for (const auto& [what, count] : outcomes) summary += "  " + std::to_string(count) + " x " + what + "\n";
  std::printf("%s, %ld cases:\n%s", std::string(kind_name(plan.kind)).c_str(), total, summary.c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecoderFuzz,
                         ::testing::Values(Plan{Kind::Jpeg, 2000}, Plan{Kind::Png, 2000}, Plan{Kind::Heif, 400},
                                           Plan{Kind::Pdf, 300}),
                         [](const auto& info) { return std::string(kind_name(info.param.kind)); });

}  // namespace
}  // namespace inv::media
