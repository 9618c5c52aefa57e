// q4t-convert over the folders and answers a user meets: for each row, the exit code, the key
// words of the message in each language on the stream a script expects them on, no word of the
// other language, and, with --json, exactly one JSON object whose fields agree with the exit
// code and with the README's tables (the documented fields and the outcomes with their exit
// codes). The folder is unchanged unless the row converts or reverts it. The same table runs
// natively and, in the Windows build, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_outcomes.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace q4t::testing {
namespace {

using nlohmann::json;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The program under test, as this process can start it (a Unix path seen from Wine is on Z:).
std::string Program() {
  std::string path = Q4T_CONVERT;
  if (kWindows && path.starts_with("/")) {
    path = "Z:" + path;
    for (char& c : path)
      if (c == '/') c = '\\';
  }
  return path;
}

enum class Input { None, Yes, No };  // no terminal; a terminal answering y; answering n

struct Ran {
  int code = -1;
  std::string out, err;
};

// Runs q4t-convert with `args` (already quoted for the shell) in language `lang`; `as_nobody`
// runs it without root's right to read and write everything (POSIX, when we are root).
Ran RunConvert(const std::string& args, [[maybe_unused]] Input input, const std::string& lang,
               [[maybe_unused]] bool as_nobody, const TempFolder& io) {
  const std::string out = io.Path("out.txt"), err = io.Path("err.txt");
  std::string command = "\"" + Program() + "\" " + args + " >\"" + out + "\" 2>\"" + err + "\"";
#ifdef _WIN32
  _putenv_s("LC_ALL", lang.c_str());
  command = "\"" + command + " <NUL\"";  // cmd /c keeps the inner quotes when the whole is quoted
  const int status = std::system(command.c_str());
  const int code = status;
#else
  if (as_nobody && geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
  command = "env -u LC_MESSAGES -u LANG LC_ALL=" + lang + " " + command;
  if (input == Input::None) {
    command += " </dev/null";
  } else {
    // A terminal on standard input: `script` runs the command on a new one and types the answer.
    std::string quoted;
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command = std::string("printf '") + (input == Input::Yes ? "y" : "n") + "\\n' | script -qec '" + quoted +
              "' /dev/null >/dev/null";
  }
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return {code, ReadAll(out), ReadAll(err)};
}

// The README's two tables of the JSON object: its fields with type and mode, and the outcomes
// with exit code and mode.
struct Schema {
  struct Field {
    std::string type, mode;
  };
  std::map<std::string, Field> fields;
  std::map<std::string, std::pair<int, std::string>> outcomes;  // exit code, mode
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  std::getline(ss, cell, '|');
  while (std::getline(ss, cell, '|')) {
    cell.erase(0, cell.find_first_not_of(" `"));
    cell.erase(cell.find_last_not_of(" `") + 1);
    cells.push_back(cell);
  }
  return cells;
}

const Schema& ReadmeSchema() {
  static const Schema schema = [] {
    Schema s;
    std::ifstream in(std::string(Q4T_SOURCE_DIR) + "/README.md");
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
      if (line.starts_with("#### The JSON object"))
        inside = true;
      else if (inside && line.starts_with("#"))
        break;
      if (!inside || !line.starts_with("| `")) continue;
      auto c = Cells(line);
      if (c.size() < 3) continue;
      if (c[1].find_first_not_of("0123456789") == std::string::npos)
        s.outcomes[c[0]] = {std::stoi(c[1]), c[2]};
      else
        s.fields[c[0]] = {c[1], c[2]};
    }
    return s;
  }();
  return schema;
}

bool HasType(const json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "string or null") return value.is_string() || value.is_null();
  if (type == "integer") return value.is_number_integer();
  if (type == "boolean") return value.is_boolean();
  if (type == "array") return value.is_array();
  if (type == "object") return value.is_object();
  return false;
}

// Every field the README lists for the object's mode is there with its type, no other is, and
// the outcome is one the README lists for that mode with this exit code.
void ExpectAsDocumented(const json& j, int code) {
  const Schema& schema = ReadmeSchema();
  ASSERT_FALSE(schema.fields.empty());
  ASSERT_TRUE(j.contains("mode") && j["mode"].is_string()) << j.dump();
  const std::string mode = j["mode"];
  for (const auto& [name, field] : schema.fields) {
    if (field.mode != "both" && field.mode != mode) {
      EXPECT_FALSE(j.contains(name)) << name << " in " << mode;
      continue;
    }
    ASSERT_TRUE(j.contains(name)) << name;
    EXPECT_TRUE(HasType(j[name], field.type)) << name << ": " << j[name].dump();
  }
  for (const auto& [name, value] : j.items())
    EXPECT_TRUE(schema.fields.count(name)) << "undocumented " << name;
  EXPECT_EQ(j["exit_code"], code);
  auto outcome = schema.outcomes.find(j["outcome"].get<std::string>());
  ASSERT_NE(outcome, schema.outcomes.end()) << "undocumented outcome " << j["outcome"];
  EXPECT_EQ(outcome->second.first, code) << j["outcome"];
  EXPECT_TRUE(outcome->second.second == "both" || outcome->second.second == mode) << j["outcome"];
}

// Every outcome, the core's and the command line's own, has its name documented with the exit
// code it ends with, for the mode it ends (the command line's own, in either): the README's
// table is where names and codes are pinned, so a renamed value or another code breaks scripts
// only with the README.
TEST(CliTableTest, EveryOutcomeIsDocumentedWithItsExitCode) {
  const Schema& schema = ReadmeSchema();
  auto expect_documented = [&](cli::Ending ending, const char* mode) {
    auto outcome = schema.outcomes.find(ending.outcome);
    ASSERT_NE(outcome, schema.outcomes.end()) << "undocumented outcome " << ending.outcome;
    EXPECT_EQ(outcome->second.first, ending.exit_code) << ending.outcome;
    if (mode) {
      EXPECT_TRUE(outcome->second.second == "both" || outcome->second.second == mode) << ending.outcome;
    }
  };
  for (int i = 0; i <= static_cast<int>(RunOutcome::Stopped); ++i)
    expect_documented(cli::EndingOf(static_cast<RunOutcome>(i)), "convert");
  for (int i = 0; i <= static_cast<int>(RevertOutcome::Stopped); ++i)
    expect_documented(cli::EndingOf(static_cast<RevertOutcome>(i)), "revert");
  for (int i = 0; i <= static_cast<int>(cli::CommandOutcome::DryRunCopiesNotMade); ++i)
    expect_documented(cli::EndingOf(static_cast<cli::CommandOutcome>(i)), nullptr);
}

// What a folder holds before a row runs.
using Setup = std::function<void(const TempFolder&)>;

void Sample(const TempFolder& dir) {
  std::filesystem::copy(std::string(Q4T_SOURCE_DIR) + "/examples/sample", dir.root() / "f",
                        std::filesystem::copy_options::recursive);
}
void Converted(const TempFolder& dir) {
  Sample(dir);
  dir.Write("f/KumoTaba.ini.old", dir.Read("f/KumoTaba.ini"));
  dir.Write("f/KumoTaba.ini", "[Default]\r\nMU=1\r\n");
  dir.Write("f/u001.ini", "[u001]\r\nName=x\r\n");
}
void WithBackup(const TempFolder& dir) {
  Sample(dir);
  dir.Write("f/KumoTaba.ini.old", "[earlier]\r\nName=x\r\n");
}
void OneUser(const TempFolder& dir) { dir.Write("f/KumoTaba.ini", "[u1]\r\nA=1\r\n"); }
void Empty(const TempFolder& dir) { std::filesystem::create_directories(dir.root() / "f"); }
void Missing(const TempFolder&) {}
void AFile(const TempFolder& dir) { dir.Write("f", "not a folder"); }
void SettingsIsAFolder(const TempFolder& dir) {
  std::filesystem::create_directories(dir.root() / "f/KumoTaba.ini");
}
void SettingsDenied(const TempFolder& dir) {
  Sample(dir);
  std::filesystem::permissions(dir.root() / "f/KumoTaba.ini", std::filesystem::perms::none);
}
// Five users whose data file is on drive K: (K:\共有\データ.kvt, in code page 932).
void OnDriveK(const TempFolder& dir) {
  std::string ini;
  for (const char* id : {"u1", "u2", "u3", "u4", "u5"})
    ini += std::string("[") + id + "]\r\nFilePath=K:\\\x8b\xa4\x97\x4c\\\x83\x66\x81\x5b\x83\x5e.kvt\r\n";
  dir.Write("f/KumoTaba.ini", ini);
}

// The stream that carries a row's words without --json: standard output the plan and the
// result, standard error every refusal, failure, warning and question. With --json standard
// output holds the JSON object alone.
enum class On { Out, Err };

struct Row {
  const char* name;
  Setup setup;
  std::string args;  // "{F}" stands for the folder
  int code;
  On on;  // where the words are
  // Each in the output ("{F}": the folder's full path), under LC_ALL=ja_JP.UTF-8 and LC_ALL=C.
  std::vector<std::string> ja{};
  std::vector<std::string> en{};
  std::vector<std::string> absent{};  // none of these, in either language
  bool changes = false;               // the run may change the folder
  Input input = Input::None;
  bool as_nobody = false;  // needs a user without root's rights (POSIX)
  // On Windows, where every user may read: KumoTaba.ini held open by another program that
  // shares it with nobody stands in for the user without rights.
  bool in_use_on_windows = false;
  // The folder holds 10,000 files: a minute each time under Wine, for words that are the same
  // core's on both systems. Natively only.
  bool many_files = false;
};

std::string Replace(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  return s;
}

// The folder's full path as the program names it.
std::string FullFolder(const TempFolder& dir) {
  std::string path = (dir.root() / "f").string();
  if (kWindows)
    for (char& c : path)
      if (c == '/') c = '\\';
  return path;
}

// A settings file written in UTF-8, read in code page 932 by default.
void Utf8Sample(const TempFolder& dir) { dir.Write("f/KumoTaba.ini", "[u1]\r\nName=山田\r\n"); }
// No user that can become a file name.
void OnlyCon(const TempFolder& dir) { dir.Write("f/KumoTaba.ini", "[CON]\r\nA=1\r\n"); }
void MarkerHoldsMore(const TempFolder& dir) {
  Converted(dir);
  dir.Write("f/KumoTaba.ini", "[Default]\r\nMU=1\r\nExtra=1\r\n");
}
void FormerFileMultiUser(const TempFolder& dir) {
  Converted(dir);
  dir.Write("f/KumoTaba.ini.old", "[Default]\r\nMU=1\r\n");
}
// A folder where the first per-user file is to be written: nothing can be written there.
void PerUserNameTaken(const TempFolder& dir) {
  Sample(dir);
  std::filesystem::create_directories(dir.root() / "f/u001.ini");
}
// A settings file in UTF-16 holding a value (é) that the code page of u1's per-user file, there
// before the run and without a byte-order mark, cannot hold.
void ValueTheUserFileCannotHold(const TempFolder& dir) {
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("[u1]\r\nA=\xE9\r\n")) utf16 += std::string{c, '\0'};
  dir.Write("f/KumoTaba.ini", utf16);
  dir.Write("f/u1.ini", "[u1]\r\nB=1\r\n");
}
// A data file so deep that the name of its copy would not fit a path.
void DataFileTooDeep(const TempFolder& dir) {
  const std::string deep(kWindows ? 250 : 4100, 'd');
  dir.Write("f/KumoTaba.ini", "[u1]\r\nFilePath=C:\\" + deep + "\\shared.kvt\r\n");
}
// Every name the former file could be kept under is taken by another file.
void EveryKeptNameTaken(const TempFolder& dir) {
  Converted(dir);
  for (int n = 1; n <= 9999; ++n) dir.Write("f/KumoTaba.ini.old." + std::to_string(n), "x");
}
// The former file has a second name, the one it is to be kept under: renaming one name of a file
// over the other leaves both in place.
void FormerFileTwoNames(const TempFolder& dir) {
  Converted(dir);
  std::filesystem::create_hard_link(dir.root() / "f/KumoTaba.ini.old", dir.root() / "f/KumoTaba.ini.old.1");
}

std::vector<Row> Rows() {
  const std::string sep = kWindows ? "\\" : "/";
  const std::string settings = "\"{F}" + sep + "KumoTaba.ini\"",
                    backup = "\"{F}" + sep + "KumoTaba.ini.old\"";
  return {
      {"missing folder",
       Missing,
       "{F}",
       2,
       On::Err,
       {"フォルダ \"{F}\" を開けません", "何も変更していません"},
       {"Cannot open the folder \"{F}\"", "Nothing was changed"}},
      {"a file as folder",
       AFile,
       "{F}",
       2,
       On::Err,
       {"フォルダ \"{F}\" を開けません"},
       {"Cannot open the folder \"{F}\""}},
      {"settings file is a folder",
       SettingsIsAFolder,
       "--yes {F}",
       3,
       On::Err,
       {settings + " を読めません", "もう一度実行してください"},
       {"Cannot read " + settings, "run again"}},
      {"settings file unreadable",
       SettingsDenied,
       "--yes {F}",
       3,
       On::Err,
       {settings + " を読めません"},
       {"Cannot read " + settings},
       {"設定は有りません", "No settings file"},
       false,
       Input::None,
       true,
       true},
      {"empty folder",
       Empty,
       "--yes {F}",
       1,
       On::Err,
       {"設定は有りません", settings + " がありません"},
       {"No settings file", "There is no " + settings}},
      {"dry run, backup present",
       WithBackup,
       "--dry-run {F}",
       3,
       On::Err,
       {"\"KumoTaba.ini.old\"が既に存在します", "名前を変えるか別の場所に移して"},
       {"\"KumoTaba.ini.old\" exists already", "rename it or move it elsewhere"},
       {"変換の予定", "The conversion's plan"}},
      {"dry run, folder takes no files",
       Sample,
       "--dry-run {F}",
       3,
       On::Err,
       {"フォルダ \"{F}\" にファイルを作れません"},
       {"Cannot create files in the folder \"{F}\""},
       {"変換の予定", "The conversion's plan"},
       false,
       Input::None,
       true},
      {"dry run",
       Sample,
       "--dry-run --copy-data {F}",
       0,
       On::Out,
       {"変換の予定", "山田 → 山田.ini", "CON (Windowsの予約名です)"},
       {"The conversion's plan", "山田 → 山田.ini", "not converted: CON (a name Windows reserves)"}},
      {"dry run, settings file looks like UTF-8",
       Utf8Sample,
       "--dry-run {F}",
       0,
       On::Out,
       {"UTF-8で書かれているように見えます", "--codepage 65001"},
       {"looks like UTF-8", "--codepage 65001"}},
      {"backup present",
       WithBackup,
       "--yes {F}",
       3,
       On::Err,
       {"\"KumoTaba.ini.old\"が既に存在します", backup + " の内容を確かめてから"},
       {"\"KumoTaba.ini.old\" exists already", "Check " + backup}},
      {"no user to convert",
       OnlyCon,
       "--yes {F}",
       1,
       On::Err,
       {"変換できるユーザがいません", "CON : Windowsの予約名です"},
       {"No user in \"KumoTaba.ini\" can be converted", "CON : a name Windows reserves"}},
      {"per-user files cannot be written",
       PerUserNameTaken,
       "--yes {F}",
       3,
       On::Err,
       {"次のファイルは書き込めません", "u001.ini (同じ名前のフォルダがあります。別の場所に移してください)"},
       {"These files cannot be written", "u001.ini (a folder has this name; move it away)"}},
      {"a per-user file there before cannot hold a value",
       ValueTheUserFileCannotHold,
       "--yes {F}",
       3,
       On::Err,
       {"次のファイルを書き込めませんでした", "u1.ini (ファイルの文字コードではキー \"A\" の値を表せません)"},
       {"These files could not be written",
        "u1.ini (the file's encoding cannot hold the value of the key \"A\")"}},
      {"dry run, a data copy's path too long",
       DataFileTooDeep,
       "--dry-run --copy-data {F}",
       5,
       On::Out,
       {"複製しない: u1 : C:\\ddd", "(ファイルのパスが長すぎます)"},
       {"no data copy: u1 : C:\\ddd", "(the file's path would be too long)"}},
      {"second run",
       Converted,
       "--yes {F}",
       1,
       On::Err,
       {"既にマルチユーザモードに設定されています", "--revert"},
       {"Already in multi-user mode", "--revert"}},
      {"data file on an unmapped drive",
       OnDriveK,
       "--yes --copy-data {F}",
       5,
       On::Out,
       {"次のデータファイルは複製できませんでした", "K:\\共有\\データ.kvt"},
       {"These data files could not be copied",
        "K:\\共有\\データ.kvt → K:\\共有\\u1.kvt (the file to copy is missing)"},
       {},
       true},
      {"data file on an unmapped drive, the hint", OnDriveK, "--dry-run --copy-data {F}", 5, On::Err,
       kWindows  // where drives are the system's own, no hint
           ? std::vector<std::string>{}
           : std::vector<std::string>{"u1: \"K:\\共有\\データ.kvt\" は K: 上のファイルです", "--map K:=DIR"},
       kWindows ? std::vector<std::string>{}
                : std::vector<std::string>{"u1: \"K:\\共有\\データ.kvt\" is on K:", "--map K:=DIR"}},
      {"dry run, data file on an unmapped drive",
       OnDriveK,
       "--dry-run --copy-data {F}",
       5,
       On::Out,
       {"複製しない: u1 : K:\\共有\\データ.kvt (複製元のファイルがありません)"},
       {"no data copy: u1 : K:\\共有\\データ.kvt (the file to copy is missing)"}},
      {"map to a missing folder",
       Sample,
       "--map K:=/nonexistent-q4t {F}",
       2,
       On::Err,
       {"--map K:", "\"/nonexistent-q4t\" がありません"},
       {"--map K:", "there is no folder \"/nonexistent-q4t\""}},
      {"data file already the user's own",
       Sample,
       "--dry-run --copy-data {F}",
       0,
       On::Out,
       {"tanaka: データファイル \"data\\tanaka.kvt\" は既にこのユーザ専用のファイルです"},
       {"tanaka: the data file \"data\\tanaka.kvt\" is already this user's own file"}},
      {"answered no",
       Sample,
       "{F}",
       4,
       On::Err,
       {"フォルダ \"{F}\": 5 人のユーザを変換します (1 人は変換しません)", "続行しますか? (y/N)",
        "キャンセルしました。何も変更していません"},
       {"Folder \"{F}\": 5 users to convert (1 not converted)", "Continue? (y/N)",
        "Cancelled. Nothing was changed"},
       {},
       false,
       Input::No},
      {"answered yes",
       Sample,
       "{F}",
       0,
       On::Out,
       {"変換は終了しました"},
       {"The conversion is finished"},
       {},
       true,
       Input::Yes},
      {"one user",
       OneUser,
       "--yes {F}",
       0,
       On::Err,
       {"\": 1 人のユーザを変換します (0 人は変換しません)。"},
       {"\": 1 user to convert (0 not converted)."},
       {},
       true},
      {"no terminal",
       Sample,
       "{F}",
       2,
       On::Err,
       {"確認のための端末がありません", "--yes"},
       {"no terminal to confirm on", "--yes"}},
      {"-h",
       Sample,
       "-h",
       0,
       On::Out,
       {"使い方: q4t-convert", "--revert"},
       {"Usage: q4t-convert", "--revert"}},
      {"unknown option",
       Sample,
       "--bogus {F}",
       2,
       On::Err,
       {"不明なオプションです: --bogus", "q4t-convert --help"},
       {"unknown option: --bogus", "q4t-convert --help"},
       {"--copy-data"}},
      {"code page 0",
       Sample,
       "--codepage 0 {F}",
       2,
       On::Err,
       {"コードページ 0 は使えません", "932", "65001"},
       {"code page 0 cannot be used", "932", "65001"}},
      {"code page abc",
       Sample,
       "--codepage abc {F}",
       2,
       On::Err,
       {"コードページ abc は使えません"},
       {"code page abc cannot be used"}},
      {"code page 12345",
       Sample,
       "--codepage 12345 {F}",
       2,
       On::Err,
       {"コードページ 12345 は使えません"},
       {"code page 12345 cannot be used"}},
      {"code page of UTF-16",
       Sample,
       "--codepage 1201 {F}",
       2,
       On::Err,
       {"コードページ 1201 (UTF-16)", "バイト順マーク付き"},
       {"code page 1201 (UTF-16)", "byte-order mark"}},
      {"revert without terminal",
       Converted,
       "--revert {F}",
       2,
       On::Err,
       {"確認のための端末がありません"},
       {"no terminal to confirm on"}},
      {"revert of a single-user folder",
       Sample,
       "--revert --yes {F}",
       1,
       On::Err,
       {"マルチユーザモードではありません", "--revert を付けずに"},
       {"Not in multi-user mode", "run without --revert"}},
      {"revert answered no",
       Converted,
       "--revert {F}",
       4,
       On::Err,
       {"キャンセルしました"},
       {"Cancelled"},
       {},
       false,
       Input::No},
      {"revert dry run",
       Converted,
       "--revert --dry-run {F}",
       0,
       On::Out,
       {"切り戻しの予定", "u001 ← ", "変換前のまま: 山田 (ユーザごとの設定ファイルがありません)"},
       {"The revert's plan", "u001 ← ", "keeps the former settings: 山田 (no per-user file)"}},
      {"revert",
       Converted,
       "--revert --yes {F}",
       0,
       On::Out,
       {"切り戻しは終了しました"},
       {"The revert is finished"},
       {},
       true},
      {"revert, settings file unreadable",
       SettingsDenied,
       "--revert --yes {F}",
       3,
       On::Err,
       {settings + " を読めません"},
       {"Cannot read " + settings},
       {"設定は有りません", "No settings file"},
       false,
       Input::None,
       true,
       true},
      {"revert, marker file holds more",
       MarkerHoldsMore,
       "--revert --yes {F}",
       3,
       On::Err,
       {"マルチユーザモードの印のほかに", "Extra=1", settings + " を開いて", "q4t-convert --revert を実行"},
       {"holds more than the multi-user marker", "Extra=1", "Open " + settings,
        "run q4t-convert --revert again"}},
      {"revert, former file multi-user too",
       FormerFileMultiUser,
       "--revert --yes {F}",
       3,
       On::Err,
       {"もマルチユーザモードの設定です", backup + " は変換前の設定ファイルではありません",
        "q4t-convert --revert を実行"},
       {"is in multi-user mode too", backup + " is not the former settings file",
        "run q4t-convert --revert again"}},
      {"revert dry run, every name to keep the former file under taken",
       EveryKeptNameTaken,
       "--revert --dry-run {F}",
       3,
       On::Err,
       {"KumoTaba.ini.old.N (9999 までの番号の名前がすべて使われています",
        "不要なファイルを別の場所に移してください)"},
       {"KumoTaba.ini.old.N (every name up to 9999 is taken; move the files not needed away)"},
       {},
       false,
       Input::None,
       false,
       false,
       true},
      {"revert, the former file has a second name",
       FormerFileTwoNames,
       "--revert --yes {F}",
       3,
       On::Err,
       {"KumoTaba.ini.old (名前を変更した後もこの名前が残っています"},
       {"KumoTaba.ini.old (the name is still there after the rename"},
       {},
       true},
      {"revert dry run, folder takes no files",
       Converted,
       "--revert --dry-run {F}",
       3,
       On::Err,
       {"フォルダ \"{F}\" にファイルを作れません"},
       {"Cannot create files in the folder \"{F}\""},
       {},
       false,
       Input::None,
       true},
  };
}

// Shown as they are in either language: the sample's Japanese IDs and a FilePath in code page
// 932. (The system's own texts are data too: SystemTexts.)
const char* const kData[] = {"共有", "データ.kvt", "山田", "表示係"};

// The system's own texts for the failures the rows meet, asked of the same platform functions
// the program asks: a Windows in Japanese gives them in Japanese whatever the program's
// language.
const std::vector<std::string>& SystemTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> found;
    TempFolder t;
    t.Write("file", "x");
    std::filesystem::create_directories(t.root() / "dir");
    for (const char* name : {"missing", "file"})
      if (Status entered = ChangeDirectory(t.Path(name)); !entered) found.push_back(entered.error().detail);
    auto fs = OpenSystemFileSystem(FileSystemOptions{});
    for (const char* name : {"dir", kWindows ? "missing\\x" : "missing/x"})
      if (auto read = fs->ReadFile(t.Path(name)); !read) found.push_back(read.error().detail);
#ifdef _WIN32
    int held = -1;
    if (_sopen_s(&held, t.Path("file").c_str(), _O_RDONLY | _O_BINARY, _SH_DENYRW, _S_IREAD) == 0) {
      if (auto read = fs->ReadFile(t.Path("file")); !read) found.push_back(read.error().detail);
      _close(held);
    }
#else
    for (int code : {ENOENT, ENOTDIR, EISDIR, EACCES}) found.push_back(std::strerror(code));
#endif
    std::erase(found, std::string());
    return found;
  }();
  return texts;
}

std::string WithoutData(std::string said, const std::string& folder) {
  said = Replace(said, folder, "");
  // The system's texts first: a Japanese one may hold a word that is data too (共有).
  for (const std::string& text : SystemTexts()) said = Replace(said, text, "");
  for (const char* data : kData) said = Replace(said, data, "");
  return said;
}

// The first character of a Japanese script (kana, kanji, their punctuation, full-width forms)
// in UTF-8 `text`, or "".
std::string FirstJapanese(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      return text.substr(i, std::min<std::size_t>(60, text.size() - i));
    i += length;
  }
  return {};
}

// Three English words in a row ("Nothing was changed"), or "".
std::string FirstEnglish(const std::string& text) {
  static const std::regex sentence("[A-Za-z]{2,} [a-z]{2,} [a-z]{2,}");
  std::smatch found;
  return std::regex_search(text, found, sentence) ? found.str() : std::string();
}

TEST(CliTableTest, EveryRow) {
  ASSERT_FALSE(SystemTexts().empty());
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // No terminal to type into, no second user, and no minute to spare for 10,000 files, under Wine.
    if (kWindows && (row.input != Input::None || (row.as_nobody && !row.in_use_on_windows) || row.many_files))
      continue;
    for (const bool english : {false, true})
      for (const bool with_json : {false, true}) {
        SCOPED_TRACE(english ? "LC_ALL=C" : "LC_ALL=ja_JP.UTF-8");
        SCOPED_TRACE(with_json ? "--json" : "text");
        TempFolder dir, io;
        row.setup(dir);
        const std::string folder = FullFolder(dir);
        // Without root's rights (or as an ordinary user) the folder takes no new files.
        const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                               std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                               std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
        if (row.as_nobody) std::filesystem::permissions(dir.root() / "f", read_only);
        const auto before = dir.Snapshot();
        const std::string args =
            Replace(row.args, "{F}", "\"" + folder + "\"") + (with_json ? " --json" : "");
#ifdef _WIN32
        int held = -1;
        if (row.in_use_on_windows) {
          ASSERT_EQ(_sopen_s(&held, dir.Path("f/KumoTaba.ini").c_str(), _O_RDONLY | _O_BINARY, _SH_DENYRW,
                             _S_IREAD),
                    0);
        }
#endif
        const Ran ran = RunConvert(args, row.input, english ? "C" : "ja_JP.UTF-8", row.as_nobody, io);
#ifdef _WIN32
        if (held >= 0) _close(held);
#endif
        const std::string said = ran.out + ran.err;
        EXPECT_EQ(ran.code, row.code) << said;
        const std::string& stream = row.on == On::Out && !with_json ? ran.out : ran.err;
        for (const std::string& word : english ? row.en : row.ja)
          EXPECT_NE(stream.find(Replace(word, "{F}", folder)), std::string::npos) << word << "\nstdout:\n"
                                                                                  << ran.out << "\nstderr:\n"
                                                                                  << ran.err;
        for (const std::string& word : row.absent) EXPECT_EQ(said.find(word), std::string::npos) << word;
        // Every line in the one language, but what the folder holds, shown as it is.
        const std::string other =
            english ? FirstJapanese(WithoutData(said, folder)) : FirstEnglish(WithoutData(said, folder));
        EXPECT_EQ(other, "") << said;
        if (!row.changes && std::filesystem::exists(dir.root() / "f")) {
          EXPECT_EQ(dir.Snapshot(), before);
        }
        if (row.as_nobody) {  // so that the folder can be removed
          std::filesystem::permissions(dir.root() / "f", std::filesystem::perms::all);
          std::error_code ec;
          std::filesystem::permissions(dir.root() / "f/KumoTaba.ini", std::filesystem::perms::owner_all, ec);
        }
        if (!with_json) continue;
        const json j = json::parse(ran.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not one JSON object:\n" << ran.out;
        ExpectAsDocumented(j, ran.code);
        if (j["outcome"] == "settings_unreadable" && j["mode"] == "convert") {
          EXPECT_TRUE(j["state"].is_null()) << j["state"];  // not read, so not known
        }
        // Written list by list, it is laid out exactly as the whole object dumped at once.
        EXPECT_EQ(j.dump(2, ' ', false, json::error_handler_t::replace) + "\n", ran.out);
        if (j["outcome"] != "usage_error" &&
            row.args.find("{F}") != std::string::npos) {  // else no folder is named
          EXPECT_EQ(j["folder"], folder);
          EXPECT_EQ(j["settings_file"], folder + (kWindows ? "\\" : "/") + "KumoTaba.ini");
        }
        // Everything said is in the object, and on standard error, which carries it beside the
        // object: a run that exits other than 0 says why, a dry run shows its plan, -h the usage.
        if (ran.code != 0 || row.args.find("--dry-run") != std::string::npos || row.args == "-h") {
          EXPECT_FALSE(j["messages"].empty());
        }
        for (const json& message : j["messages"])
          EXPECT_NE(ran.err.find(message.get<std::string>()), std::string::npos) << message;
        if (j["outcome"] == "cancelled" || j["outcome"] == "no_terminal")
          for (const char* list : {"converted", "skipped", "reverted", "kept", "left_alone", "data_copies"})
            if (j.contains(list)) {
              EXPECT_TRUE(j[list].empty()) << list;
            }
      }
  }
}

// A sequence of runs a user can make, with what the user does between them.
struct Step {
  std::map<std::string, std::string> write;  // files written before the run, as a user would
  std::string args;                          // "{F}" stands for the folder
  int code;
};

struct Cycle {
  const char* name;
  std::map<std::string, std::string> before;  // the files of the folder
  std::vector<Step> steps;
  std::map<std::string, std::string> after;  // every file of the folder after the last run
  json last;  // fields of the last run's JSON object ("{F}/" in a string: the folder)
};

json InFolder(const json& value, const std::string& folder) {
  if (value.is_string()) return Replace(value.get<std::string>(), "{F}/", folder + (kWindows ? "\\" : "/"));
  if (value.is_primitive()) return value;
  json copy = value;
  for (auto& item : copy) item = InFolder(item, folder);
  return copy;
}

// Whatever the sequence, each user ends with the settings last left and no run brings back
// what was removed in the other mode.
TEST(CliTableTest, Cycles) {
  const Cycle cycles[] = {
      {"removed in single-user mode, converted again: nothing comes back",
       {{"KumoTaba.ini", "[u1]\r\nA=1\r\nB=2\r\n[u2]\r\nC=3\r\n"}},
       {{{}, "--yes {F}", 0},
        {{}, "--yes --revert {F}", 0},
        {{{"KumoTaba.ini", "[u1]\r\nA=1\r\n"}}, "--yes {F}", 0},
        {{}, "--yes --revert {F}", 0}},
       {{"KumoTaba.ini", "[u1]\r\nA=1\r\n"},
        {"KumoTaba.ini.old.1", "[u1]\r\nA=1\r\nB=2\r\n[u2]\r\nC=3\r\n"},
        {"KumoTaba.ini.old.2", "[u1]\r\nA=1\r\n"},
        {"u1.ini.reverted", "[u1]\r\nA=1\r\nB=2\r\n"},
        {"u2.ini.reverted", "[u2]\r\nC=3\r\n"},
        {"u1.ini.reverted.2", "[u1]\r\nA=1\r\n"}},
       {{"outcome", "reverted"},
        {"set_aside", {{{"file", "{F}/u1.ini"}, {"moved_to", "{F}/u1.ini.reverted.2"}}}},
        {"kept_backup_file", "{F}/KumoTaba.ini.old.2"}}},
      {"a per-user file from before any conversion: named, merged into",
       {{"KumoTaba.ini", "[u1]\r\nA=1\r\n"}, {"u1.ini", "[u1]\r\nMine=keep\r\n"}},
       {{{}, "--yes {F}", 0}},
       {{"KumoTaba.ini", "[Default]\r\nMU=1\r\n"},
        {"KumoTaba.ini.old", "[u1]\r\nA=1\r\n"},
        {"u1.ini", "[u1]\r\nMine=keep\r\nA=1\r\n"}},
       {{"outcome", "converted"},
        {"adopted_files", json(0)},
        {"existing_files",
         {{{"user", "u1"},
           {"settings_file", "{F}/u1.ini"},
           {"adopted", false},
           {"surviving_keys", {"Mine"}}}}}}},
  };
  for (const Cycle& c : cycles) {
    SCOPED_TRACE(c.name);
    TempFolder dir, io;
    Empty(dir);
    for (const auto& [name, bytes] : c.before) dir.Write("f/" + name, bytes);
    const std::string folder = FullFolder(dir);
    json last;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.args);
      for (const auto& [name, bytes] : step.write) dir.Write("f/" + name, bytes);
      const Ran ran = RunConvert(Replace(step.args, "{F}", "\"" + folder + "\"") + " --json", Input::None,
                                 "C", false, io);
      ASSERT_EQ(ran.code, step.code) << ran.out << ran.err;
      last = json::parse(ran.out, nullptr, false);
      ASSERT_FALSE(last.is_discarded()) << ran.out;
      ExpectAsDocumented(last, ran.code);
    }
    std::map<std::string, std::string> after;
    for (const auto& [name, bytes] : dir.Snapshot()) after[name.substr(2)] = bytes;  // without "f/"
    EXPECT_EQ(after, c.after);
    for (const auto& [field, value] : c.last.items())
      EXPECT_EQ(last[field], InFolder(value, folder)) << field;
  }
}

// The sample's tanaka, whose FilePath names tanaka.kvt already, is said to keep it.
TEST(CliTableTest, OwnDataFileInJson) {
  TempFolder dir, io;
  Sample(dir);
  const Ran ran =
      RunConvert("--dry-run --copy-data --json \"" + FullFolder(dir) + "\"", Input::None, "C", false, io);
  const json j = json::parse(ran.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << ran.out;
  bool found = false;
  for (const json& u : j["converted"])
    if (u["user"] == "tanaka") {
      found = true;
      EXPECT_EQ(u["own_data_file"], "data\\tanaka.kvt");
      EXPECT_FALSE(u.contains("data_file"));
    }
  EXPECT_TRUE(found) << ran.out;
}

// Every option --help names, and every exit code, is in the manual page.
TEST(CliTableTest, ManualPageCoversHelp) {
  TempFolder io;
  const Ran help = RunConvert("--help", Input::None, "C", false, io);
  ASSERT_EQ(help.code, 0);
  const std::string man = ReadAll(std::string(Q4T_SOURCE_DIR) + "/docs/man/q4t-convert.1");
  int options = 0;
  for (std::size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < help.out.size() &&
           (std::isalpha(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
      ++end;
    const std::string option = help.out.substr(at, end - at);
    if (option.size() < 3) continue;
    ++options;
    EXPECT_NE(man.find(Replace(option, "-", "\\-")), std::string::npos) << option;
  }
  EXPECT_GE(options, 9);
  for (const char* code : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", ".B 4\n", ".B 5\n"})
    EXPECT_NE(man.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace q4t::testing
