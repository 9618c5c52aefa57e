// Settings files at the edges of size and form, each converted by the real q4t-convert in a
// child process: a 200 MB file, a single 50 MB line, 100,000 sections without keys, NUL bytes
// inside names and values, one long line without a line end, and a UTF-16 file with an odd
// number of bytes. Each has a stated outcome, and the peak memory of the conversion stays
// within three times the file (plus the program's fixed few MiB). (Under the sanitizers the files are a tenth
// of the size and the memory is not judged: the shadow memory is not the program's.)
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "profile/profile.h"
#include "tests/support/temp_folder.h"

namespace q4t::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kScale = 10;
constexpr bool kJudgeMemory = false;
#else
constexpr std::size_t kScale = 1;
constexpr bool kJudgeMemory = true;
#endif
constexpr std::size_t kMB = 1024 * 1024;
constexpr char kFresh[] = "[Default]\r\nMU=1\r\n";

struct Ran {
  int code = -1;
  std::size_t peak_bytes = 0;
};

// q4t-convert --yes FOLDER, output discarded; its exit code and peak resident memory. The peak
// counts the forked child before it starts the program, so this process must be small then:
// every large allocation is given back to the system when freed (no growing mmap threshold).
Ran Convert(const std::string& folder) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(Q4T_CONVERT, Q4T_CONVERT, "--yes", folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Ran r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  return r;
}

class EdgeInputsTest : public ::testing::Test {
 protected:
  // Converts, reports the figures, and judges the memory against the settings file's size.
  // `per_user` bytes are allowed beside that for every listed user: a user costs a list entry,
  // the front end's copy of it, a plan and a report line, however few bytes its section has.
  Ran ConvertAndMeasure(const char* what, std::size_t users = 0, std::size_t per_user = 0) {
    const std::size_t size = std::filesystem::file_size(dir.root() / "KumoTaba.ini");
    const auto start = std::chrono::steady_clock::now();
    Ran r = Convert(dir.root().string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double ratio = static_cast<double>(r.peak_bytes) / static_cast<double>(size);
    std::cout << what << ": " << size / kMB << " MiB file, exit " << r.code << ", " << seconds << " s, peak "
              << r.peak_bytes / kMB << " MiB (" << ratio << "x the file)\n";
    // Three times the file, beside the program's own few MiB (4 MiB for a file of a few bytes):
    // a value as large as the file is held as read (kept to check that the file did not
    // change), as the new file's line, and as the new file's bytes.
    if (kJudgeMemory) {
      EXPECT_LE(r.peak_bytes, 3 * size + 8 * kMB + users * per_user) << what;
    }
    return r;
  }
  TempFolder dir;
};

TEST_F(EdgeInputsTest, A200MegabyteSettingsFile) {
  // Ten users with 100,000 keys each: every per-user file is 20 MB.
  const std::size_t users = 10, keys = 100000 / kScale;
  {
    std::ofstream out(dir.root() / "KumoTaba.ini", std::ios::binary);
    const std::string padding(180, 'v');
    for (std::size_t u = 0; u < users; ++u) {
      out << "[user" << u << "]\r\n";
      for (std::size_t k = 0; k < keys; ++k) out << "Key" << k << "=" << u << padding << k << "\r\n";
    }
  }
  ASSERT_EQ(ConvertAndMeasure("200 MB settings file").code, 0);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), kFresh);
  const Profile last = Profile::Parse(dir.Read("user9.ini"), CodePage::Japanese());
  EXPECT_EQ(last.KeyNames("user9").size(), keys);
  EXPECT_EQ(last.Value("user9", "Key" + std::to_string(keys - 1)),
            "9" + std::string(180, 'v') + std::to_string(keys - 1));
}

TEST_F(EdgeInputsTest, ASingle50MegabyteLine) {
  const auto file = [] { return "[u001]\r\nBig=" + std::string(50 * kMB / kScale, 'x') + "\r\n"; };
  dir.Write("KumoTaba.ini", file());
  ASSERT_EQ(ConvertAndMeasure("one 50 MB line").code, 0);
  EXPECT_TRUE(dir.Read("u001.ini") == file());
}

TEST_F(EdgeInputsTest, OneLongLineWithoutALineEnd) {
  // Keys before any section belong to no user: nothing to convert, nothing touched.
  const auto line = [] { return "k=" + std::string(30 * kMB / kScale, 'y'); };
  dir.Write("KumoTaba.ini", line());
  ASSERT_EQ(ConvertAndMeasure("one 30 MB line without a line end").code, 1);
  EXPECT_EQ(dir.Snapshot().size(), 1u);
  // The same after a section header: the value runs to the end of the file.
  dir.Write("KumoTaba.ini", "[u001]\r\n" + line());
  ASSERT_EQ(ConvertAndMeasure("a section, then one 30 MB line without a line end").code, 0);
  EXPECT_TRUE(dir.Read("u001.ini") == "[u001]\r\n" + line() + "\r\n");
}

TEST_F(EdgeInputsTest, A100000SectionsWithoutKeys) {
  std::string file;
  for (int i = 0; i < 100000; ++i) file += "[s" + std::to_string(i) + "]\r\n";
  file += "[u001]\r\nA=1\r\n";
  dir.Write("KumoTaba.ini", file);
  // 11 bytes of file per section, about 250 bytes of bookkeeping per listed user: this one
  // cannot stay within three times the file.
  ASSERT_EQ(ConvertAndMeasure("100,000 sections without keys", 100001, 300).code, 0);
  // Sections without keys give no file; the one user with a key is converted.
  EXPECT_EQ(dir.Snapshot().size(), 3u);
  EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nA=1\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), file);
}

TEST_F(EdgeInputsTest, NulBytesInsideNamesAndValues) {
  // A name or a value ends at its first NUL, as the Windows profile functions answer it.
  const std::string nul(1, '\0');
  const std::string file = "[u0" + nul + "x]\r\nA=v" + nul + "w\r\nK" + nul + "ey=1\r\n";
  dir.Write("KumoTaba.ini", file);
  ASSERT_EQ(ConvertAndMeasure("NUL bytes in names and values").code, 0);
  EXPECT_EQ(dir.Read("u0.ini"), "[u0]\r\nA=v\r\nK=1\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), file);
}

TEST_F(EdgeInputsTest, Utf16WithAnOddNumberOfBytes) {
  // The last, unpaired byte is no character and is dropped when reading; the backup keeps it.
  // The per-user file is written in the settings file's own encoding, whole characters only.
  std::string whole = "\xFF\xFE";
  for (char c : std::string("[u001]\r\nA=1\r\n")) whole += std::string{c, '\0'};
  const std::string file = whole + 'Z';
  dir.Write("KumoTaba.ini", file);
  ASSERT_EQ(ConvertAndMeasure("UTF-16 with an odd number of bytes").code, 0);
  EXPECT_EQ(dir.Read("u001.ini"), whole);
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), file);
}

}  // namespace
}  // namespace q4t::testing
