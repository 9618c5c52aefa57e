/*
 * Prints the measured results as Markdown tables on standard output, one function for each part of
 * the report and one row for each size. The cells are made by a few small helpers, which turn a
 * time into text, a pair of times into a ratio and a count into grouped digits. A case that was
 * not run is carried through as a marked time, which NotRun recognises, so the tables keep their
 * columns whatever parts were chosen. Nothing is measured here, apart from asking the system for
 * its name, core count and file system.
 */
#include "bench/markdown.h"

#include <sys/utsname.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace q4t::bench {

namespace {

// Expects n to be zero or more, as a minus sign would be counted as a digit.
std::string Thousands(long n) {
  const std::string digits = std::to_string(n);
  std::string s;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: for 1234567 that
    // is before the 2 (six left) and before the 5 (three left), giving 1,234,567. The test on i
    // keeps a comma from leading a number such as 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

// Short times keep one decimal, longer ones are rounded to whole milliseconds: 7.26 gives "7.3 ms"
// and 1234.5 gives "1,235 ms".
std::string MsText(double ms) {
  if (NotRun(ms)) return "not run";
  char b[32];
  // Negative values, possible where a start time has been subtracted, take this branch too, so
  // Thousands does not see them.
  if (ms < 10)
    std::snprintf(b, sizeof b, "%.1f ms", ms);
  else
    std::snprintf(b, sizeof b, "%s ms", Thousands(std::lround(ms)).c_str());
  return b;
}

// How many times b goes into a: 150 against 100 gives "1.50×". The text is empty when either time
// is missing, as there is nothing to compare.
std::string Ratio(double a, double b) {
  if (NotRun(a) || NotRun(b)) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f×", a / b);
  return buf;
}

// Names the file system that holds p, because the figures depend on it. The path has to exist
// already, otherwise the answer is "?".
std::string FileSystemOf(const std::filesystem::path& p) {
  // The word struct is needed, since a function of the same name hides the type.
  struct statfs st {};
  if (statfs(p.c_str(), &st) != 0) return "?";
  switch (st.f_type) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x794C7630: return "overlayfs";
    // An unlisted type is shown as its number in hex, which still tells one file system from
    // another.
    default: {
      char b[32];
      std::snprintf(b, sizeof b, "0x%lx", static_cast<unsigned long>(st.f_type));
      return b;
    }
  }
}

double Mib(double bytes) { return bytes / 1048576.0; }

}  // namespace

void PrintHeading(const BenchOptions& o) {
  utsname u{};
  uname(&u);
  std::printf("## One run of q4t-bench\n\n");
  std::printf("%s %s, %ld cores, %s under %s; best of %d runs for each figure.\n\n", u.sysname, u.release,
              sysconf(_SC_NPROCESSORS_ONLN), FileSystemOf(o.dir).c_str(), o.dir.c_str(), o.runs);
  // Output to a pipe or file is held back in a buffer, so without the flush the heading would not
  // appear until much later in a long run.
  std::fflush(stdout);
}

// Each ratio divides a conversion by the floor that did the same work: plain against plain, and
// --copy-data against the floor that copies as well. Without the copy part those cells read "not
// run" and their ratio stays empty.
void PrintLinux(const std::vector<SizeResult>& sizes) {
  std::printf("### Linux: conversion against the floor (best of the runs, wall time)\n\n");
  std::printf("| users | floor | conversion | ratio | floor + copy | conversion --copy-data | ratio |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | **%s** | %s | %s | **%s** |\n", Thousands(r.users).c_str(),
                MsText(r.floor.wall).c_str(), MsText(r.convert.wall).c_str(),
                Ratio(r.convert.wall, r.floor.wall).c_str(), MsText(r.floor_copy.wall).c_str(),
                MsText(r.convert_copy.wall).c_str(), Ratio(r.convert_copy.wall, r.floor_copy.wall).c_str());
  std::printf("\nThe slowest run of each, for the noise: ");
  for (const SizeResult& r : sizes)
    std::printf("%s users: floor %s, conversion %s; ", Thousands(r.users).c_str(),
                MsText(r.floor.worst_wall).c_str(), MsText(r.convert.worst_wall).c_str());
  std::printf("\n\n### Linux: CPU time (best of the runs; user + system)\n\n");
  std::printf("| users | floor user | floor system | conversion user | conversion system |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | %s | %s |\n", Thousands(r.users).c_str(), MsText(r.floor.user).c_str(),
                MsText(r.floor.sys).c_str(), MsText(r.convert.user).c_str(), MsText(r.convert.sys).c_str());
  std::printf("\n### Dry run\n\n");
  std::printf("| users | dry run | ÷ conversion | dry run --copy-data | ÷ conversion --copy-data |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | %s | %s |\n", Thousands(r.users).c_str(), MsText(r.dry.wall).c_str(),
                Ratio(r.dry.wall, r.convert.wall).c_str(), MsText(r.dry_copy.wall).c_str(),
                Ratio(r.dry_copy.wall, r.convert_copy.wall).c_str());
  // Growth compares a size with the one before it, so it needs at least two. From 1,000 to 10,000
  // users, a conversion going from 50 ms to 500 ms shows 10.00×, which is growth in step with the
  // users. The sizes are taken in the order given.
  if (sizes.size() >= 2) {
    std::printf("\n### Growth\n\n");
    for (std::size_t i = 1; i < sizes.size(); ++i)
      std::printf("- %s → %s users: conversion %s, floor %s\n", Thousands(sizes[i - 1].users).c_str(),
                  Thousands(sizes[i].users).c_str(),
                  Ratio(sizes[i].convert.wall, sizes[i - 1].convert.wall).c_str(),
                  Ratio(sizes[i].floor.wall, sizes[i - 1].floor.wall).c_str());
  }
}

// The ratio sets the revert against the conversion of the same size: 30 ms after a 40 ms
// conversion gives 0.75×.
void PrintRevert(const std::vector<SizeResult>& sizes) {
  std::printf("\n### Going back: --revert after each user changed one value and added a key\n\n");
  std::printf("| users | conversion | revert | ÷ conversion | revert user | revert system |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | **%s** | %s | %s |\n", Thousands(r.users).c_str(),
                MsText(r.convert.wall).c_str(), MsText(r.revert.wall).c_str(),
                Ratio(r.revert.wall, r.convert.wall).c_str(), MsText(r.revert.user).c_str(),
                MsText(r.revert.sys).c_str());
  std::printf("\nThe slowest run of each, for the noise: ");
  for (const SizeResult& r : sizes)
    std::printf("%s users: revert %s; ", Thousands(r.users).c_str(), MsText(r.revert.worst_wall).c_str());
  std::printf("\n");
}

void PrintParse(const std::vector<ParseResult>& parses) {
  std::printf("\n### Parsing the settings file (in memory, best of at least 5)\n\n");
  std::printf("| users | settings file | parse | throughput |\n|---:|---:|---:|---:|\n");
  // Bytes divided by 1e3 and then by milliseconds are MB per second: 10,000,000 bytes in 50 ms
  // give 200 MB/s. These are decimal megabytes, unlike the MiB of the size column.
  for (const ParseResult& p : parses)
    std::printf("| %s | %.1f MiB | %s | %.0f MB/s |\n", Thousands(p.users).c_str(), Mib(p.bytes),
                MsText(p.best_ms).c_str(), p.bytes / 1e3 / p.best_ms);
}

void PrintMemory(const std::vector<MemoryResult>& memory) {
  std::printf("\n### Peak memory of a conversion (a process of its own)\n\n");
  std::printf("| users | settings file | peak resident | ratio |\n|---:|---:|---:|---:|\n");
  // The peak is in KiB and the file size in bytes, so the ratio first brings the peak to bytes:
  // 20,480 KiB for a file of 10,485,760 bytes is 2.00×.
  for (const MemoryResult& m : memory)
    std::printf("| %s | %.1f MiB | %.1f MiB | %.2f× |\n", Thousands(m.users).c_str(), Mib(m.bytes),
                m.convert_kib / 1024.0, m.convert_kib * 1024.0 / static_cast<double>(m.bytes));
  std::printf("\n### Peak memory of a conversion of keyless sections (users listed with no keys)\n\n");
  std::printf("| users | settings file | peak resident | ratio |\n|---:|---:|---:|---:|\n");
  for (const MemoryResult& m : memory)
    std::printf("| %s | %.1f MiB | %.1f MiB | %.2f× |\n", Thousands(m.users).c_str(), Mib(m.keyless_bytes),
                m.keyless_kib / 1024.0, m.keyless_kib * 1024.0 / static_cast<double>(m.keyless_bytes));
  // The revert is measured for every size or for none, so the first entry answers for all, and a
  // table of zeros is avoided.
  if (memory.empty() || memory.front().revert_kib == 0) return;
  std::printf("\n### Peak memory of a revert (a process of its own)\n\n");
  std::printf("| users | settings file | peak resident | ratio |\n|---:|---:|---:|---:|\n");
  for (const MemoryResult& m : memory)
    std::printf("| %s | %.1f MiB | %.1f MiB | %.2f× |\n", Thousands(m.users).c_str(), Mib(m.bytes),
                m.revert_kib / 1024.0, m.revert_kib * 1024.0 / static_cast<double>(m.bytes));
}

void PrintWindows(const std::vector<WindowsResult>& windows) {
  std::printf("\n### Windows build under Wine (64-bit), whole processes less Wine's start\n\n");
  // clang-format off
  std::printf("| users | Wine start | floor | floor, flush each | floor, flush after (4 threads) "
              "| conversion | ÷ flush each | ÷ no flush |\n");
  // clang-format on
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const WindowsResult& w : windows) {
    // Whole processes were timed, so the start is taken off both sides before dividing. With a
    // start of 800 ms, a floor of 1,000 and a conversion of 1,100, the ratio is 300 / 200 = 1.50×;
    // left in, the start would shrink it to 1.10×.
    const double s = w.start.wall;
    std::printf("| %s | %s | %s | %s | %s | %s | **%s** | %s |\n", Thousands(w.users).c_str(),
                MsText(s).c_str(), MsText(w.floor.wall - s).c_str(), MsText(w.floor_flush.wall - s).c_str(),
                MsText(w.floor_after.wall - s).c_str(), MsText(w.convert.wall - s).c_str(),
                Ratio(w.convert.wall - s, w.floor_flush.wall - s).c_str(),
                Ratio(w.convert.wall - s, w.floor.wall - s).c_str());
  }
  std::printf("\nThe floor program's own timing of its writing (start-up excluded): ");
  // These times come from inside the floor program, so no start is subtracted.
  for (const WindowsResult& w : windows)
    std::printf("%s users: %s, flush each %s, flush after %s; ", Thousands(w.users).c_str(),
                MsText(w.floor_inner).c_str(), MsText(w.flush_inner).c_str(), MsText(w.after_inner).c_str());
  std::printf("\n");
}

}  // namespace q4t::bench
