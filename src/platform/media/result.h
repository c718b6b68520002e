#pragma once
// What a media operation gives back: the value, or a failure with a message
// in plain words that a screen can show as it is.
#include <string>
#include <utility>
#include <variant>

namespace inv::media {

enum class Problem {
  Damaged,      // damaged, incomplete or not what its first bytes say
  TooLarge,     // beyond the limits: file size, dimensions, working memory
  Unsupported,  // a sound file of a variant that cannot be shown
  Protected,    // a PDF that needs a password
  NoSuchPage,
  TimedOut,
  Stopped,      // the caller asked to stop
  Failed,       // the system failed: no memory, no process, a reader that died
};

struct Failure {
  Problem problem = Problem::Damaged;
  std::string message;
};

template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Failure failure) : v_(std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }

  const Failure& failure() const { return std::get<1>(v_); }
  Problem problem() const { return failure().problem; }
  const std::string& message() const { return failure().message; }

 private:
  std::variant<T, Failure> v_;
};

}  // namespace inv::media
