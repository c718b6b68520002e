#pragma once
// Peak resident memory of a piece of work, each measured in a fresh copy of
// the benchmark program, so that nothing the parent holds (its large files'
// pages, other measurements) is counted.
#include <functional>
#include <map>
#include <string>

namespace inv::bench {

// A piece of work measured for its memory, given the size it runs at.
using Workloads = std::map<std::string, std::function<void(int size)>>;

// First thing in main: when this process is such a copy, runs the workload it
// was started for, prints its peak and returns true (main then returns 0).
bool serve_peak_memory(int argc, char** argv, const Workloads& workloads);

// Starts a copy of this program in the working directory to run the workload
// at size; its peak resident memory (VmHWM) in kB, or -1 when it failed.
long peak_memory_kb(const std::string& workload, int size);

}  // namespace inv::bench
