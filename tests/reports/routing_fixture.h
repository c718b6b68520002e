#pragma once
// What the routing tests share: a work file of three printed pages as a
// report writes it, and a stand-in print command that records every call.
#include <filesystem>
#include <string>
#include <vector>

namespace inv::test {

// Three pages (UTF-8, as a work file holds them): printer codes, box lines,
// accents and a line of 133 columns, each page ending with a form feed and
// a carriage return.
std::string three_page_report();
// The report's lines as a printer shows them, page by page.
std::vector<std::vector<std::string>> three_page_lines();

// Writes an executable script `name` in the working directory that records
// call n's arguments (one a line) in argv.n and its input in input.n; when a
// file "fail" exists it writes that file to its standard error and ends with
// exit status 1.
void write_recording_command(const std::string& name);
int recorded_calls();
std::vector<std::string> recorded_argv(int call);
std::string recorded_input(int call);

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);

}  // namespace inv::test
