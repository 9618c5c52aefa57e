// q4t-convert as a user runs it: the real program on a copy of the sample installation.
#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "tests/support/temp_folder.h"

namespace q4t::testing {
namespace {

struct Ran {
  int code;
  std::string out;
};

// Runs q4t-convert with `args` (shell words), after `env` (shell assignments, which come after
// the Japanese of the tests and so may set another locale), and standard input from /dev/null.
Ran Convert(const std::string& args, const std::string& env = "") {
  std::string command =
      "env LC_ALL=ja_JP.UTF-8 " + env + std::string(Q4T_CONVERT) + " " + args + " </dev/null 2>&1";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The JSON object of a --json run (standard error, merged into the output, comes before it).
nlohmann::json Json(const Ran& ran) {
  std::size_t at = ran.out.find("{\n");
  EXPECT_NE(at, std::string::npos) << ran.out;
  return nlohmann::json::parse(at == std::string::npos ? "{}" : ran.out.substr(at));
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(Q4T_SOURCE_DIR) + "/examples/sample", dir.root(),
                          std::filesystem::copy_options::recursive);
  }
  std::string Folder() const { return "'" + dir.root().string() + "'"; }
  TempFolder dir;
};

TEST_F(CliTest, UsageAndNothingToConvert) {
  EXPECT_EQ(Convert("--help").code, 0);
  EXPECT_EQ(Convert("--bogus").code, 2);
  EXPECT_EQ(Convert("--codepage 12345 " + Folder()).code, 2);
  EXPECT_EQ(Convert("/nonexistent-folder").code, 2);
  std::filesystem::remove(dir.root() / "KumoTaba.ini");
  Ran r = Convert("--yes " + Folder());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(StatusText(SettingsState::NoSettingsFile, Language::Japanese)), std::string::npos)
      << r.out;
  Ran json = Convert("--yes --json " + Folder());
  EXPECT_EQ(json.code, 1);
  EXPECT_EQ(Json(json)["state"], StateName(SettingsState::NoSettingsFile));
}

TEST_F(CliTest, DryRunAndMissingTerminalTouchNothing) {
  auto before = dir.Snapshot();
  Ran plan = Convert("--dry-run --copy-data " + Folder());
  EXPECT_EQ(plan.code, 0) << plan.out;
  EXPECT_NE(
      plan.out.find("CON (" + std::string(SkipReasonText(SkipReason::DeviceName, Language::Japanese)) + ")"),
      std::string::npos)
      << plan.out;
  EXPECT_NE(plan.out.find("山田 → 山田.ini"), std::string::npos) << plan.out;
  Ran json_plan = Convert("--dry-run --copy-data --json " + Folder());
  EXPECT_EQ(json_plan.code, 0) << json_plan.out;
  auto json = Json(json_plan);
  EXPECT_EQ(json["outcome"], OutcomeName(RunOutcome::DryRun));
  EXPECT_EQ(json["skipped"][0]["user"], "CON");
  EXPECT_EQ(json["skipped"][0]["reason"], SkipReasonName(SkipReason::DeviceName));
  Ran refused = Convert(Folder());
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.out.find("--yes"), std::string::npos);
  // A script that forgot --yes gets the reason as a JSON object.
  Ran json_refused = Convert("--json " + Folder());
  EXPECT_EQ(json_refused.code, 2) << json_refused.out;
  auto refusal = Json(json_refused);
  EXPECT_EQ(refusal["outcome"], "no_terminal") << json_refused.out;
  EXPECT_EQ(refusal["exit_code"], 2);
  EXPECT_NE(refusal["messages"].dump().find("--yes"), std::string::npos);
  EXPECT_EQ(dir.Snapshot(), before);
}

TEST_F(CliTest, ConvertsTheSampleWithDataCopies) {
  std::string former = dir.Read("KumoTaba.ini");
  Ran r = Convert("--yes --copy-data --json " + Folder());
  ASSERT_EQ(r.code, 0) << r.out;
  auto json = Json(r);
  EXPECT_EQ(json["outcome"], OutcomeName(RunOutcome::Converted));
  EXPECT_EQ(json["skipped"][0]["user"], "CON");
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[Default]\r\nMU=1\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), former);
  // Japanese user IDs become UTF-8 names here; the settings inside stay code page 932 bytes.
  EXPECT_EQ(dir.Read("山田.ini").substr(0, 6), "[\x8e\x52\x93\x63]");
  EXPECT_TRUE(dir.Has("表示係.ini"));
  EXPECT_FALSE(dir.Has("CON.ini"));
  // Relative FilePath values resolve against the folder; the value written stays a Windows path.
  EXPECT_EQ(dir.Read("data/u001.kvt"), dir.Read("data/shared.kvt"));
  EXPECT_NE(dir.Read("u001.ini").find("FilePath=data\\u001.kvt\r\n"), std::string::npos)
      << dir.Read("u001.ini");
  EXPECT_EQ(Convert("--yes " + Folder()).code, 1);  // already multi-user
}

TEST_F(CliTest, AnExistingBackupAborts) {
  dir.Write("KumoTaba.ini.old", "[earlier]\r\n");
  Ran r = Convert("--yes " + Folder());
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.out.find(BackupExistsMessage(Language::Japanese).text), std::string::npos) << r.out;
  Ran json = Convert("--yes --json " + Folder());
  EXPECT_EQ(json.code, 3);
  EXPECT_EQ(Json(json)["outcome"], OutcomeName(RunOutcome::BackupExists));
}

// The sample converted with data copies, its per-user files changed as KumoTaba would change
// them, then reverted: the single-user file holds every user's current settings, the rest of
// the former file is unchanged, and a second conversion gives every user the same file again.
// No user would get a settings file: refused with exit 1 and every user named, with or
// without --yes, and in the dry run; nothing changes.
TEST_F(CliTest, NoUserToConvertIsRefused) {
  dir.Write("KumoTaba.ini", "[CON]\r\nA=1\r\n[empty]\r\n");
  const auto before = dir.Snapshot();
  for (const char* options : {"--yes ", "", "--dry-run "}) {
    Ran r = Convert(options + Folder());
    EXPECT_EQ(r.code, 1) << options << r.out;
    EXPECT_NE(r.out.find("CON : " + std::string(SkipReasonText(SkipReason::DeviceName, Language::Japanese))),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("empty : " + std::string(SkipReasonText(SkipReason::NoKeys, Language::Japanese))),
              std::string::npos)
        << r.out;
  }
  Ran json = Convert("--yes --json " + Folder());
  EXPECT_EQ(json.code, 1);
  EXPECT_EQ(Json(json)["outcome"], OutcomeName(RunOutcome::NoUserToConvert));
  EXPECT_EQ(Json(json)["skipped"].size(), 2u);
  EXPECT_EQ(dir.Snapshot(), before);
}

// A UTF-8 file without a byte-order mark is read as Windows reads it, and the plan says so;
// with --codepage 65001 it is read as UTF-8, without a word.
TEST_F(CliTest, AFileThatLooksLikeUtf8IsNamedInThePlan) {
  dir.Write("KumoTaba.ini", "[\xE5\xB1\xB1\xE7\x94\xB0]\r\nA=1\r\n");  // [山田]
  const std::string note = "--codepage 65001 を指定して実行してください";
  Ran as_windows = Convert("--dry-run " + Folder());
  EXPECT_EQ(as_windows.code, 0);
  EXPECT_NE(as_windows.out.find(note), std::string::npos) << as_windows.out;
  EXPECT_EQ(Json(Convert("--dry-run --json " + Folder()))["looks_like_utf8"], true);
  Ran as_asked = Convert("--dry-run --codepage 65001 " + Folder());
  EXPECT_EQ(as_asked.out.find(note), std::string::npos) << as_asked.out;
  EXPECT_NE(as_asked.out.find("山田 → 山田.ini"), std::string::npos) << as_asked.out;
}

TEST_F(CliTest, RevertsTheSampleAndConvertsAgain) {
  const std::string former = dir.Read("KumoTaba.ini");
  ASSERT_EQ(Convert("--yes --copy-data " + Folder()).code, 0);
  EXPECT_EQ(Convert("--revert --yes --copy-data " + Folder()).code, 2);
  std::string u001 = dir.Read("u001.ini");
  u001.replace(u001.find("Window=0,0,800,600"), 18, "Window=0,0,1024,768\r\nZoom=2");
  dir.Write("u001.ini", u001);
  std::string yamada = dir.Read("山田.ini");
  yamada.erase(yamada.find("Font="));  // the last key, removed
  dir.Write("山田.ini", yamada);
  std::filesystem::remove(dir.root() / "tanaka.ini");
  dir.Write("u009.ini", "[u009]\r\nName=\"  new  \"\r\n");
  dir.Write("desktop.ini", "[.ShellClassInfo]\r\n");
  const auto before = dir.Snapshot();

  Ran plan = Convert("--revert --dry-run " + Folder());
  EXPECT_EQ(plan.code, 0) << plan.out;
  EXPECT_NE(plan.out.find("u009 ← u009.ini (追加)"), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("変換前のまま: tanaka"), std::string::npos) << plan.out;
  EXPECT_EQ(Convert("--revert " + Folder()).code, 2);  // no terminal to confirm on
  EXPECT_EQ(dir.Snapshot(), before);

  Ran r = Convert("--revert --yes --json " + Folder());
  ASSERT_EQ(r.code, 0) << r.out;
  auto json = nlohmann::json::parse(r.out.substr(r.out.find("{\n")));
  EXPECT_EQ(json["outcome"], "reverted");
  EXPECT_EQ(json["kept"][0]["user"], "tanaka");
  EXPECT_EQ(json["kept"][0]["reason"], "no_user_file");
  EXPECT_EQ(json["kept"][1]["user"], "CON");
  EXPECT_EQ(json["left_alone"][0]["reason"], "other_name");
  EXPECT_EQ(json["data_copies"].size(), 4u);  // Default, u001, 山田, 表示係 (tanaka's file is gone)
  EXPECT_EQ(json["set_aside"].size(), 5u);    // the same and u009
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.1"), former);
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
  const std::string reverted = dir.Read("KumoTaba.ini");
  EXPECT_NE(reverted.find("[u001]\r\nName=\x97\xe9\x96\xd8 \x88\xea\x98\x59\r\n"  // 鈴木 一郎
                          "FilePath=data\\u001.kvt\r\nWindow=0,0,1024,768\r\nZoom=2\r\n\r\n"),
            std::string::npos)
      << reverted;
  EXPECT_NE(reverted.find("FilePath=data\\\x8e\x52\x93\x63.kvt\r\n\r\n"),
            std::string::npos);  // 山田: no Font
  EXPECT_NE(reverted.find(
                "[tanaka]\r\nName=\x93\x63\x92\x86\r\nFilePath=data\\tanaka.kvt\r\nTheme=\"  dark  \"\r\n"),
            std::string::npos);
  EXPECT_TRUE(reverted.ends_with("[u009]\r\nName=\"  new  \"\r\n")) << reverted;

  EXPECT_EQ(Convert("--revert --yes " + Folder()).code, 1);  // nothing left to revert
  const auto users = dir.Snapshot();
  ASSERT_EQ(Convert("--yes --copy-data " + Folder()).code, 5);  // u009 has no FilePath to copy
  // Each file taken back was set aside; the conversion writes the same settings anew from the
  // single-user file.
  for (const std::string file : {"u001.ini", "山田.ini", "表示係.ini", "u009.ini", "Default.ini"})
    EXPECT_EQ(dir.Read(file), users.at(file + ".reverted")) << file;
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), reverted);
}

// A FilePath rooted without a drive names a file on each Windows client's current drive: it is
// followed only where --map says which folder that is, and no file is made anywhere else.
TEST_F(CliTest, ARootedPathIsFollowedOnlyWhereMapped) {
  const std::string data = (dir.root() / "f").string();
  const struct {
    const char* name;
    std::string file_path;  // u001's FilePath
    std::string map;        // the --map option, or ""
    int code;
    const char* copy;                    // the copy made under f/, or nullptr
    const char* hint = "--map \\:=DIR";  // the option the run suggests where nothing is copied
  } cases[] = {
      {"backslashes, not mapped", "\\shared.kvt", "", 5, nullptr},
      {"the folder's own full path, not mapped", data + "/shared.kvt", "", 5, nullptr},
      {"mapped", "\\shared.kvt", "--map '\\:=" + data + "'", 0, "f/u001.kvt"},
      // A share is named as the file system names what no prefix maps, either separator.
      {"a share in forward slashes, not mapped", "//srv/share/shared.kvt", "", 5, nullptr,
       "--map //srv/share:=DIR"},
      {"a server without a share, not mapped", "\\\\srv", "", 5, nullptr, "--map \\\\srv:=DIR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root() / "f");
    dir.Write("f/shared.kvt", "DATA");
    dir.Write("KumoTaba.ini", "[u001]\r\nFilePath=" + c.file_path + "\r\n");
    Ran r = Convert("--yes --copy-data " + c.map + " " + Folder());
    EXPECT_EQ(r.code, c.code) << r.out;
    if (!c.copy) {
      EXPECT_NE(r.out.find(c.hint), std::string::npos) << r.out;
      EXPECT_FALSE(std::filesystem::exists(dir.root() / "f/u001.kvt"));
      EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nFilePath=" + c.file_path + "\r\n");
    } else {
      EXPECT_EQ(dir.Read(c.copy), "DATA");
    }
  }
}

TEST_F(CliTest, MappedDriveIsFollowedAndTheValueStaysWindows) {
  std::filesystem::create_directories(dir.root() / "d" / "Data");
  dir.Write("d/Data/shared.kvt", "DATA");
  dir.Write("KumoTaba.ini", "[u001]\r\nFilePath=D:\\Data\\shared.kvt\r\n");
  Ran r = Convert("--yes --copy-data --map 'D:=" + (dir.root() / "d").string() + "' " + Folder());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(dir.Read("d/Data/u001.kvt"), "DATA");
  EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nFilePath=D:\\Data\\u001.kvt\r\n");
}

// What a terminal shows of `raw`: each carriage return goes back to the start of the line and
// what follows is written over what stood there.
std::vector<std::string> TerminalLines(const std::string& raw) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (char c : raw) {
    if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else {
      std::string& line = lines.back();
      if (column < line.size())
        line[column] = c;
      else
        line += c;
      ++column;
    }
  }
  return lines;
}

struct OnTerminal {
  int code = -1;
  std::string raw;     // what the terminal received, both streams
  bool typed = false;  // whether `shown` appeared and the answer was typed
};

// Runs q4t-convert on a new terminal (in English unless `env` says otherwise), typing `answer`
// once the terminal shows `shown` (the question, unless told otherwise).
OnTerminal RunOnTerminal(const std::vector<std::string>& args, const std::string& answer,
                         const std::vector<std::pair<std::string, std::string>>& env = {{"LC_ALL", "C"}},
                         const std::string& shown = "Continue? (y/N) ") {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(Q4T_CONVERT)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(Q4T_CONVERT, argv.data());
    _exit(127);
  }
  OnTerminal ran;
  for (;;) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) {
      ADD_FAILURE() << "poll timed out";
      break;
    }
    char buf[4096];
    const ssize_t n = read(terminal, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has ended
    ran.raw.append(buf, static_cast<std::size_t>(n));
    if (!ran.typed && ran.raw.find(shown) != std::string::npos) {
      EXPECT_EQ(write(terminal, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
      ran.typed = true;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// Ctrl+C typed on the terminal once the progress count shows: the run stops before the switch,
// says which files it wrote, leaves no "^C" on screen, and a rerun ends with the folder an
// undisturbed run leaves.
TEST(StopTest, CtrlCStopsBeforeTheSwitchAndARerunFinishes) {
  TempFolder stopped, undisturbed;
  std::string settings;
  for (int i = 0; i < 5000; ++i) {
    settings += "[u" + std::to_string(10000 + i) + "]\r\n";
    for (const char* key : {"A", "B", "C", "D", "E", "F"})
      settings += std::string(key) + "=" + std::to_string(i) + "\r\n";
  }
  stopped.Write("KumoTaba.ini", settings);
  undisturbed.Write("KumoTaba.ini", settings);

  // The terminal turns the Ctrl+C it is typed into SIGINT.
  const OnTerminal ran =
      RunOnTerminal({"--yes", "--json", stopped.root().string()}, "\x03", {{"LC_ALL", "C"}}, " / 5000");
  const std::string& raw = ran.raw;
  ASSERT_TRUE(ran.typed) << raw;
  EXPECT_EQ(ran.code, 130) << raw;

  EXPECT_EQ(stopped.Read("KumoTaba.ini"), settings);  // nothing switched
  EXPECT_FALSE(std::filesystem::exists(stopped.root() / "KumoTaba.ini.old"));
  std::set<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(stopped.root()))
    if (e.path().filename() != "KumoTaba.ini") written.insert(e.path().string());
  EXPECT_GT(written.size(), 0u);
  EXPECT_LT(written.size(), 5000u);
  const std::size_t at = raw.find("{\r\n");
  ASSERT_NE(at, std::string::npos) << raw;
  const auto json = nlohmann::json::parse(raw.substr(at));
  EXPECT_EQ(json["outcome"], OutcomeName(RunOutcome::Stopped));
  EXPECT_EQ(json["stopped_files"].get<std::set<std::string>>(), written);
  EXPECT_EQ(json["converted"].size(), written.size());
  EXPECT_NE(raw.find(std::to_string(written.size()) + " per-user files were written"), std::string::npos)
      << raw;
  EXPECT_NE(raw.find("u10000.ini"), std::string::npos) << raw;
  for (const std::string& line : TerminalLines(raw)) EXPECT_EQ(line.find("^C"), std::string::npos) << raw;

  Ran rerun = Convert("--yes '" + stopped.root().string() + "'");
  EXPECT_EQ(rerun.code, 0) << rerun.out;
  Ran first = Convert("--yes '" + undisturbed.root().string() + "'");
  EXPECT_EQ(first.code, 0) << first.out;
  EXPECT_TRUE(stopped.Snapshot() == undisturbed.Snapshot());
}

// A run of 250 users on a terminal counts them as it goes and says which phase it is in: the
// revert reads every user before it asks, and switches only after the answer. The count is
// cleared once the phase is over, and a question left by Ctrl+D leaves the cursor on a line of
// its own for what follows.
TEST(ProgressTest, TheCountSaysItsPhaseAndLeavesNothingBehind) {
  TempFolder dir;
  std::string settings;
  for (int i = 0; i < 250; ++i)
    settings += "[u" + std::to_string(1000 + i) + "]\r\nA=" + std::to_string(i) + "\r\n";
  dir.Write("KumoTaba.ini", settings);
  const std::string folder = dir.root().string();
  auto expect_no_count_left = [](const OnTerminal& ran) {
    for (const std::string& line : TerminalLines(ran.raw)) {
      EXPECT_EQ(line.find(" / 250"), std::string::npos) << line;
      EXPECT_EQ(line.find("Switching"), std::string::npos) << line;
    }
  };

  const OnTerminal converted = RunOnTerminal({"--yes", folder}, "");
  EXPECT_EQ(converted.code, 0) << converted.raw;
  const std::size_t written = converted.raw.find("Converting 250 / 250");
  EXPECT_NE(written, std::string::npos) << converted.raw;
  EXPECT_NE(converted.raw.find("Switching the settings file...", written), std::string::npos)
      << converted.raw;
  expect_no_count_left(converted);

  for (const std::string answer : {"\x04", "y\n"}) {  // Ctrl+D, then yes
    SCOPED_TRACE(answer);
    const OnTerminal reverted = RunOnTerminal({"--revert", folder}, answer);
    const std::size_t asked = reverted.raw.find("Continue? (y/N) ");
    ASSERT_NE(asked, std::string::npos) << reverted.raw;
    EXPECT_NE(reverted.raw.rfind("Reading 250 / 250", asked), std::string::npos) << reverted.raw;
    EXPECT_EQ(reverted.raw.rfind("Switching", asked), std::string::npos) << reverted.raw;
    expect_no_count_left(reverted);
    if (answer == "y\n") {
      EXPECT_EQ(reverted.code, 0) << reverted.raw;
      EXPECT_NE(reverted.raw.find("Switching the settings file...", asked), std::string::npos)
          << reverted.raw;
    } else {
      EXPECT_EQ(reverted.code, 4) << reverted.raw;
      const auto lines = TerminalLines(reverted.raw);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Cancelled. Nothing was changed."), lines.end())
          << reverted.raw;
    }
  }
}

// `text` from one encoding to another; nullopt where it does not decode.
std::optional<std::string> Recode(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  char* at = out.data();
  std::size_t left = text.size(), room = out.size();
  const bool ok = iconv(cd, &in, &left, &at, &room) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - room);
  return out;
}

// Under a locale whose encoding is not UTF-8, a terminal gets text in that encoding, the
// system's own texts among them; a pipe gets UTF-8, as a script reads it.
TEST(EncodingTest, ATerminalGetsTheLocalesEncodingAPipeUtf8) {
  TempFolder locales;
  const std::string locale = locales.Path("ja_JP.eucJP");
  (void)std::system(("localedef -i ja_JP -f EUC-JP '" + locale + "' >/dev/null 2>&1").c_str());
  if (!std::filesystem::exists(locale)) GTEST_SKIP() << "localedef cannot make ja_JP.eucJP here";
  const std::string missing = locales.Path("no-such-folder");
  const std::string said = "フォルダ \"" + missing + "\" を開けません: ";

  const OnTerminal shown =
      RunOnTerminal({missing}, "", {{"LOCPATH", locales.Path("")}, {"LC_ALL", "ja_JP.eucJP"}});
  EXPECT_EQ(shown.code, 2);
  const auto decoded = Recode(shown.raw, "EUC-JP", "UTF-8");
  ASSERT_TRUE(decoded) << shown.raw;
  EXPECT_NE(decoded->find(said), std::string::npos) << *decoded;
  EXPECT_EQ(decoded->find('?'), std::string::npos) << *decoded;  // the system's text converted too

  const Ran piped =
      Convert("--json '" + missing + "'", "LOCPATH='" + locales.Path("") + "' LC_ALL=ja_JP.eucJP ");
  EXPECT_EQ(piped.code, 2);
  EXPECT_NE(piped.out.find(said), std::string::npos) << piped.out;
  EXPECT_TRUE(Recode(piped.out, "UTF-8", "UTF-16LE")) << piped.out;
}

}  // namespace
}  // namespace q4t::testing
