// The report: the figures as the Markdown tables of docs/benchmark.md, on standard output.
#pragma once

#include <vector>

#include "bench/linux_cases.h"
#include "bench/options.h"
#include "bench/windows_cases.h"

namespace q4t::bench {

void PrintHeading(const BenchOptions& o);
void PrintLinux(const std::vector<SizeResult>& sizes);
void PrintRevert(const std::vector<SizeResult>& sizes);
void PrintParse(const std::vector<ParseResult>& parses);
void PrintMemory(const std::vector<MemoryResult>& memory);
void PrintWindows(const std::vector<WindowsResult>& windows);

}  // namespace q4t::bench
