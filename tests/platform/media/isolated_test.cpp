// Readers in a child process: their pictures and failures come back whole;
// a crash, a hang, a runaway allocation or a lie about the size ends the
// child and gives a message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/media/isolated.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using Clock = std::chrono::steady_clock;

// Sets the time limit alone; everything else keeps its default.
DecodeRequest within(int ms) {
  DecodeRequest r;
  r.limits.time_limit_ms = ms;
  return r;
}

TEST(Isolated, GivesBackThePictureAndThePageCount) {
  const Image sent = test::gradient(123, 45);
  // The callback runs in the child, so the picture has to cross the process boundary. Comparing
  // the whole pixel buffer catches lost or shifted bytes that the size would not show.
  auto result = run_isolated(Kind::Pdf, [&] { return Result<Decoded>(Decoded{sent, 7}); }, {});
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result.value().image.width, 123);
  EXPECT_EQ(result.value().image.height, 45);
  EXPECT_EQ(result.value().image.rgba, sent.rgba);
  EXPECT_EQ(result.value().pages, 7);
}

TEST(Isolated, WorksWhereChildrenAreReapedByTheSystem) {
  // With SIGCHLD ignored there is no exit status to wait for.
  struct sigaction ignore {}, old {};
  // While SIGCHLD is ignored the system reaps children itself, and waiting for one ends in an
  // error instead of a status. A good answer must still count as a success.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ignore, &old);
  auto result = run_isolated(Kind::Pdf, [] { return Result<Decoded>(Decoded{test::gradient(4, 4), 1}); }, {});
  // Restored before the expectation, so later tests get the usual child handling whatever the
  // result.
  sigaction(SIGCHLD, &old, nullptr);
  EXPECT_TRUE(result) << result.message();
}

TEST(Isolated, GivesBackTheFailureAsTheChildSaidIt) {
  auto result = run_isolated(
      Kind::Pdf, [] { return Result<Decoded>(Failure{Problem::Protected, "Needs a password."}); }, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Protected);
  EXPECT_EQ(result.message(), "Needs a password.");
}

TEST(Isolated, StopsAChildThatRunsPastTheTimeLimit) {
  const auto start = Clock::now();
  auto result = run_isolated(
      Kind::Pdf,
      []() -> Result<Decoded> {
        // Never returns, so only the time limit can end the child.
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      within(300));
  const auto took = Clock::now() - start;
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::TimedOut);
  EXPECT_EQ(result.message(), "The PDF took too long to read and was stopped.");
  // Three seconds is ten times the 300 ms limit: room for a slow machine, but still proof that the
  // child was stopped.
  EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(Isolated, StopsWhenTheCallerAsks) {
  // A minute is long enough that the stop request, not the time limit, ends the run.
  DecodeRequest request = within(60'000);
  int asked = 0;
  // Answers false three times and true from the fourth call on, so the child is already being
  // waited for when the stop comes.
  request.stop = [&] { return ++asked > 3; };
  auto result = run_isolated(
      Kind::Heif,
      []() -> Result<Decoded> {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      request);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Stopped);
  EXPECT_EQ(result.message(), "Showing the photo was stopped.");
}

TEST(Isolated, AChildThatCrashesGivesAMessage) {
  auto result = run_isolated(Kind::Heif, []() -> Result<Decoded> { std::abort(); }, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Failed);
  EXPECT_EQ(result.message(), "The photo could not be read: it is damaged or needs too much memory.");
}

TEST(Isolated, AChildOverItsMemoryGivesAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer builds leave the child's address space unlimited";
#endif
  DecodeRequest request;
  // 64 MiB, against the 1 GiB the child asks for.
  request.limits.max_work_bytes = std::size_t{64} << 20;
  auto result = run_isolated(
      Kind::Pdf,
      [] {
        // Filling with ones writes to the whole block, and using one element in the result keeps
        // the allocation needed.
        std::vector<uint8_t> huge(std::size_t{1} << 30, 1);
        return Result<Decoded>(Decoded{Image::sized(1, 1), static_cast<int>(huge[12345])});
      },
      request);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Failed);
}

TEST(Isolated, APictureLargerThanTheLimitsIsRefusedBeforeItIsRead) {
  DecodeRequest request;
  // The child's picture has 20 x 20 = 400 pixels, four times the limit. The child itself reports
  // success, so the refusal comes from checking its answer.
  request.limits.max_decoded_pixels = 100;
  auto result = run_isolated(Kind::Pdf, [] { return Result<Decoded>(Decoded{test::gradient(20, 20), 1}); }, request);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.problem(), Problem::Failed);
}

TEST(Isolated, TheChildHasNoneOfTheProgramsFiles) {
  const int fd = open("/dev/null", O_RDONLY);  // without close-on-exec: a fork keeps it
  ASSERT_GE(fd, 0);
  auto result = run_isolated(
      Kind::Pdf,
      [fd] {
        // fcntl gives -1 for a descriptor that is not open. The child holds the same number as the
        // parent, so any other answer means the file came along through the fork.
        if (fcntl(fd, F_GETFD) != -1) return Result<Decoded>(Failure{Problem::Failed, "the file is open"});
        return Result<Decoded>(Decoded{Image::sized(1, 1), 1});
      },
      {});
  close(fd);
  EXPECT_TRUE(result) << result.message();
}

}  // namespace
}  // namespace inv::media
