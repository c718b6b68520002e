#pragma once
// While one lasts, every connection opened only reads (the tools that read a
// working directory, also on read-only media): opened read-only, the journal
// mode left as the file has it, no index made. Such connections are shared
// only among themselves.
namespace inv::rt {

class ReadingOnly {
 public:
  ReadingOnly();
  ~ReadingOnly();
  ReadingOnly(const ReadingOnly&) = delete;
  ReadingOnly& operator=(const ReadingOnly&) = delete;

 private:
  bool before_;
};
bool databases_read_only();

}  // namespace inv::rt
