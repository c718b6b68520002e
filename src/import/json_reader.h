#pragma once
// A JSON file of one array of flat objects, as inv export writes it: read
// an object at a time in constant memory, each member's value as text
// (strings decoded, numbers as written, true and false as words) or as null.
// What is not such a file is refused, naming the line: a nested array or
// object, a second value after the array, broken syntax, invalid UTF-8, a
// NUL byte, a string, an object or a number of members over the limits of
// the CSV reader (csv_reader.h). After a refusal nothing more is read.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "import/byte_source.h"
#include "import/csv_reader.h"

namespace inv::importing {

struct JsonObject {
  long line = 0;  // where the object starts
  std::vector<std::pair<std::string, std::optional<std::string>>> members;
};

enum class JsonRead { Object, End, Fatal };

class JsonReader {
 public:
  JsonReader(std::unique_ptr<ByteSource> source, CsvLimits limits = {});
  static JsonReader from_file(const std::string& path, CsvLimits limits = {});
  static JsonReader from_text(std::string text, CsvLimits limits = {});

  // The next object of the array; End after the last; Fatal stays.
  JsonRead next(JsonObject& object);
  const CsvProblem& problem() const { return problem_; }

 private:
  int peek();
  int get();
  void skip_blanks();
  bool fail(std::string reason);
  bool expect(char c, const char* what);
  bool read_string(std::string& out);
  bool read_scalar(std::optional<std::string>& out);
  bool read_hex4(uint32_t& out);

  std::unique_ptr<ByteSource> source_;
  CsvLimits limits_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;
  bool input_done_ = false;
  long line_ = 1;
  enum class State { Start, InArray, Done, Failed } state_ = State::Start;
  std::size_t object_bytes_ = 0;
  CsvProblem problem_;
};

}  // namespace inv::importing
