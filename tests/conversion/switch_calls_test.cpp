// The system calls of a whole conversion, as the kernel sees them: every per-user file, the
// fresh file and the backup are named, then synced with the file system they are on, before the
// fresh file is renamed over the settings file. A crash after the rename can then lose none of
// them. The calls are recorded by this program's own definitions of the functions, which the
// file system backend linked into it calls in place of the C library's, and which pass every
// call on to the library.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "tests/support/scripted_front_end.h"
#include "tests/support/temp_folder.h"

namespace {

struct Call {
  std::string operation;
  std::string name;  // the last part of the path a file was given; empty for a sync
};
std::vector<Call>& Record() {
  static std::vector<Call> calls;
  return calls;
}
void Note(const char* operation, const char* path) {
  std::string name = path ? path : "";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  Record().push_back({operation, name});
}
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int syncfs(int fd) {
  Note("syncfs", nullptr);
  return Next<int (*)(int)>("syncfs")(fd);
}
int rename(const char* from, const char* to) {
  Note("name", to);
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}
int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  Note("name", to);
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(from_dir, from, to_dir, to,
                                                                                  flags);
}
int link(const char* from, const char* to) {
  Note("name", to);
  return Next<int (*)(const char*, const char*)>("link")(from, to);
}
int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  Note("name", to);
  return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_dir, from, to_dir, to, flags);
}
}

namespace q4t::testing {
namespace {

TEST(SwitchCallsTest, EveryNewFileIsSyncedBeforeTheRename) {
  TempFolder dir;
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\n");
  auto fs = OpenSystemFileSystem({932, {}});
  const CodePage code_page = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(*fs, dir.Path("KumoTaba.ini"), code_page);
  ScriptedFrontEnd ui(probe.users);
  Record().clear();
  ASSERT_EQ(RunConversion(*fs, probe, code_page, ui).outcome, RunOutcome::Converted);

  const std::vector<Call> calls = Record();
  std::string trace;
  for (const Call& c : calls) trace += c.operation + " " + c.name + "\n";
  SCOPED_TRACE(trace);
  auto last = [&](const std::string& name) {
    int at = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i)
      if (calls[i].operation == "name" && calls[i].name == name) at = i;
    return at;
  };
  const int rename = last("KumoTaba.ini");
  ASSERT_GE(rename, 0);
  for (const char* file : {"u001.ini", "u002.ini", "u003.ini", "KumoTaba.ini.q4t-new", "KumoTaba.ini.old"}) {
    SCOPED_TRACE(file);
    const int named = last(file);
    ASSERT_GE(named, 0);
    ASSERT_LT(named, rename);
    bool synced = false;
    for (int i = named + 1; i < rename; ++i) synced = synced || calls[i].operation == "syncfs";
    EXPECT_TRUE(synced);
  }
}

}  // namespace
}  // namespace q4t::testing
