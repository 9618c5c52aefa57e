// The Windows floor: the least any tool must do to leave the same per-user files in a folder,
// with the kernel32 calls themselves and nothing of ours in between.
//
//   q4t-win-floor FOLDER USERS none         CreateFile, WriteFile, CloseHandle per file
//   q4t-win-floor FOLDER USERS flush        ... with FlushFileBuffers before each CloseHandle
//   q4t-win-floor FOLDER USERS after THREADS  write every file first, then open each again and
//                                           flush it, from THREADS threads at once
//   q4t-win-floor - 0 hold                  does nothing until its standard input ends: it keeps
//                                           Wine's server up between the timed runs
//
// It prints the milliseconds the writing took, start-up excluded; the benchmark on Linux also
// times the whole process under Wine.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_installation.h"

namespace {

bool WriteOne(const std::string& path, const std::string& bytes, bool flush) {
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  if (ok && flush) ok = FlushFileBuffers(h);
  return CloseHandle(h) && ok;
}

bool FlushOne(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = FlushFileBuffers(h);
  return CloseHandle(h) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: q4t-win-floor FOLDER USERS none|flush|after [THREADS] | - 0 hold\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (std::strcmp(argv[3], "hold") == 0) {
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    return 0;
  }
  const int users = std::atoi(argv[2]);
  const std::string mode = argv[3];
  const int threads = argc > 4 ? std::atoi(argv[4]) : 4;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < users; ++i)
    files.emplace_back(folder + "\\" + q4t::bench::UserId(i) + ".ini", q4t::bench::UserSection(i));

  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  bool ok = true;
  for (const auto& [path, bytes] : files) ok = WriteOne(path, bytes, mode == "flush") && ok;
  if (mode == "after") {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> all{true};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        for (std::size_t i; (i = next++) < files.size();)
          if (!FlushOne(files[i].first)) all = false;
      });
    for (std::thread& t : pool) t.join();
    ok = ok && all;
  }
  QueryPerformanceCounter(&end);
  std::printf("%.1f\n", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / freq.QuadPart);
  return ok ? 0 : 1;
}
