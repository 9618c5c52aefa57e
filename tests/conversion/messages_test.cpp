// Every text the conversion shows, pinned word for word in this one place. The other suites
// check which message was shown (its id) and why (the reasons in the report), not its words.
#include <gtest/gtest.h>

#include <type_traits>

#include "conversion/messages.h"
#include "conversion/outcome_terms.h"

namespace q4t {
namespace {

// Pins the names and Japanese texts of the conversion and revert reports by building report
// structs by hand and comparing the finished strings exactly. No disk, window or real run is
// involved: each test fills in the fields that choose a wording, passes the report to a message
// function, and checks the result. Reports hold IDs and paths as bytes of the code page passed
// along with them, while the expected texts hold the same names as readable characters, so the
// conversion between the two is checked as well. Boxes are also compared by id, icon and buttons;
// dry runs are plain text.
constexpr unsigned kJapanese = 932;
constexpr Language kInJapanese = Language::Japanese;

// One row of an enum's expected name and text.
template <class Enum>
struct Expected {
  Enum value;
  const char* name;
  const char* text;
};

// The two function parameters are wrapped in type_identity_t so that Enum is deduced from the rows
// alone. The functions passed in then only have to convert to the pointer types this gives, and a
// table paired with a function for another enum does not compile.
template <class Enum, std::size_t N>
void ExpectNamesAndTexts(const Expected<Enum> (&rows)[N], std::type_identity_t<const char* (*)(Enum)> name,
                         std::type_identity_t<const char* (*)(Enum, Language)> text) {
  for (const Expected<Enum>& row : rows) {
    SCOPED_TRACE(row.name);
    // EXPECT_STREQ compares characters, not pointers, and treats a null pointer as different from
    // an empty string. A value with nothing to say, such as SettingsState::Ready, must therefore
    // return "" and not null.
    EXPECT_STREQ(name(row.value), row.name);
    EXPECT_STREQ(text(row.value, kInJapanese), row.text);
  }
}

TEST(MessagesTest, NamesAndTextsOfEveryValue) {
  // One row for each state. A state added to the enum is pinned only once it has a row here, as
  // the loop visits rows and not enumerators. The same holds for the tables below.
  const Expected<SettingsState> states[] = {
      {SettingsState::NoSettingsFile, "no_settings_file", "設定は有りません"},
      {SettingsState::AlreadyMultiUser, "already_multi_user", "既にマルチユーザモードに設定されています"},
      {SettingsState::NoUsers, "no_users", "利用者は検出されませんでした"},
      {SettingsState::Ready, "ready", ""},
      {SettingsState::PathTooLong, "path_too_long", "設定ファイルのパスが長すぎます"},
  };
  ExpectNamesAndTexts(states, StateName, StatusText);
  // These texts also appear inside the boxes and dry runs further down, after the user's ID.
  // Changing the wording of DeviceName, for example, changes the expected strings of several other
  // tests too.
  const Expected<SkipReason> skips[] = {
      {SkipReason::Empty, "empty", "ユーザIDが空です"},
      {SkipReason::DotName, "dot_name", "ファイル名にできないユーザIDです"},
      {SkipReason::BadCharacter, "bad_character", "ファイル名に使えない文字を含みます"},
      {SkipReason::NotInCodePage, "not_in_code_page", "文字として読めないバイトを含みます"},
      {SkipReason::TrailingSpaceOrDot, "trailing_space_or_dot", "末尾が空白またはピリオドです"},
      {SkipReason::DeviceName, "device_name", "Windowsの予約名です"},
      {SkipReason::SettingsName, "settings_name", "設定ファイルと同じ名前になります"},
      {SkipReason::Duplicate, "duplicate", "大文字小文字だけが異なるユーザIDが先にあります"},
      {SkipReason::PathTooLong, "path_too_long", "ファイルのパスが長すぎます"},
      {SkipReason::NoKeys, "no_keys", "設定がありません"},
  };
  ExpectNamesAndTexts(skips, SkipReasonName, SkipReasonText);
  // SourceMissing and TargetExists are the two used by ReportWithProblems(), so their texts recur
  // in parentheses after the paths in the expected boxes.
  const Expected<CopyFailure> copies[] = {
      {CopyFailure::SourceMissing, "source_missing", "複製元のファイルがありません"},
      {CopyFailure::TargetExists, "target_exists", "複製先のファイルが既に存在します"},
      {CopyFailure::NoAccess, "no_access", "ファイルにアクセスできません"},
      {CopyFailure::PathTooLong, "path_too_long", "ファイルのパスが長すぎます"},
      {CopyFailure::SourceIsFolder, "source_is_folder", "複製元はフォルダです"},
      {CopyFailure::SettingsFile, "settings_file",
       "複製元は設定ファイルです。全員の設定を渡すことになるため複製しません"},
      {CopyFailure::Other, "other", "複製できませんでした"},
  };
  ExpectNamesAndTexts(copies, CopyFailureName, CopyFailureText);
}

// A report with one user of each kind the boxes name: skipped (an empty ID and a device name;
// a user without keys is not named, nothing of theirs is left behind) and two copies not made.
RunReport ReportWithProblems() {
  RunReport r;
  // The order matters, because the expected texts list users in the order of the report. The empty
  // ID shows how a name that would be invisible is written: "(空)" in a box, nothing at all in the
  // dry run.
  r.skipped = {{"", SkipReason::Empty}, {"CON", SkipReason::DeviceName}, {"none", SkipReason::NoKeys}};
  // The first row has both paths, so a box prints source, arrow and target. The second has
  // neither, and its ID is in code page 932 bytes: the box must print the ID as 山田 and put
  // "(FilePath なし)" where the paths would stand.
  r.copy_problems = {
      {"u001", "D:\\Data\\shared.kvt", "D:\\Data\\u001.kvt", CopyFailure::TargetExists, ""},
      {"\x8e\x52\x93\x63", "", "", CopyFailure::SourceMissing, ""},  // 山田, no FilePath
  };
  return r;
}

// One expected box, used for the conversion's own boxes and for those about a late change. The
// message is built while the table is initialised, so a report has to be completely filled in
// before the table that uses it.
struct MessageCase {
  const char* name;
  Message message;
  MessageId id;
  const char* text;
  BoxIcon icon;
  BoxButtons buttons;
};

// Covers the boxes of a conversion from the confirmation to each way it can end, with a clean
// report and with one that has something to list, since the lists change the text and sometimes
// the icon.
TEST(MessagesTest, Boxes) {
  const RunReport clean;
  const RunReport problems = ReportWithProblems();
  RunReport failed_writes;
  // The first error has a detail, which goes in parentheses after the path; the second has none,
  // so the parentheses must be gone too. The second path also ends its name in the byte 0x5C, the
  // second half of 表 in code page 932 but a backslash on its own. Code that handled the path byte
  // by byte would split the character. The numeric code, 5 here, does not appear in the text.
  failed_writes.write_errors = {
      Error{.kind = Error::Kind::Denied,
            .operation = "write",
            .path = "C:\\K\\u002.ini",
            .code = 5,
            .detail = "アクセスが拒否されました。"},
      Error{.kind = Error::Kind::Io, .operation = "write", .path = "C:\\K\\\x95\x5C.ini"}};  // 表.ini
  // A failed switch is one operation on one file, so its box takes a single Error and not a
  // report. Its path and detail are shown; the operation and the code are not.
  const Error switch_error{.kind = Error::Kind::Denied,
                           .operation = "rename",
                           .path = "C:\\K\\KumoTaba.ini",
                           .code = 32,
                           .detail = "使用中です。"};
  RunReport stopped;
  // Two settings files and one data copy: the second user has no data file, so the box must say 2
  // and 1 and print only one path on that user's line. The box lists paths, not user IDs.
  stopped.converted = {{"u001", "C:\\K\\u001.ini", "D:\\Data\\u001.kvt"},
                       {"山田", "C:\\K\\\x8e\x52\x93\x63.ini"}};
  // This file is also among the converted ones, so its path must appear twice: in the list of
  // written files and again in the list of files not to delete. The box advises deleting the
  // written files to give up the conversion, which here would also destroy settings the user had
  // before.
  stopped.existed_before = {"C:\\K\\\x8e\x52\x93\x63.ini"};  // 山田.ini

  // The same problems leave the confirmation at Information but turn the final box into a Warning.
  // In both, the user "none" is missing from the list. The two "write failed" rows use one report
  // and differ only in nothing_written, which changes the sentence above the list and the one
  // about per-user files already written.
  const MessageCase cases[] = {
      {"empty list", EmptyListMessage(kInJapanese), MessageId::EmptyList, "変換は実行できませんでした",
       BoxIcon::Error, BoxButtons::Ok},
      {"confirm", ConfirmMessage(clean, kJapanese, kInJapanese), MessageId::Confirm, "変換を開始します",
       BoxIcon::Information, BoxButtons::OkCancel},
      {"confirm with skipped users and copies not to be made",
       ConfirmMessage(problems, kJapanese, kInJapanese), MessageId::Confirm,
       "変換を開始します\n\n次のユーザは変換しません。設定は\"KumoTaba.ini.old\"に残ります:\n"
       "・(空) : ユーザIDが空です\n・CON : Windowsの予約名です"
       "\n\n次のデータファイルは複製しません。これらのユーザは共有のデータファイルを引き続き使用します:\n"
       "・u001 : D:\\Data\\shared.kvt → D:\\Data\\u001.kvt (複製先のファイルが既に存在します)\n"
       "・山田 : (FilePath なし) (複製元のファイルがありません)",
       BoxIcon::Information, BoxButtons::OkCancel},
      {"done", DoneMessage(clean, kJapanese, kInJapanese), MessageId::Done,
       "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました",
       BoxIcon::Information, BoxButtons::Ok},
      {"done with problems", DoneMessage(problems, kJapanese, kInJapanese), MessageId::Done,
       "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました"
       "\n\n次のユーザは変換しませんでした。設定は\"KumoTaba.ini.old\"に残っています:\n"
       "・(空) : ユーザIDが空です\n・CON : Windowsの予約名です"
       "\n\n次のデータファイルは複製できませんでした。これらのユーザは共有のデータファイルを引き続き使用しま"
       "す:\n"
       "・u001 : D:\\Data\\shared.kvt → D:\\Data\\u001.kvt (複製先のファイルが既に存在します)\n"
       "・山田 : (FilePath なし) (複製元のファイルがありません)",
       BoxIcon::Warning, BoxButtons::Ok},
      {"backup exists", BackupExistsMessage(kInJapanese), MessageId::BackupExists,
       "変換は実行できませんでした\n\n\"KumoTaba.ini.old\"が既に存在します。"
       "以前の変換のバックアップを失わないよう、何も変更していません。",
       BoxIcon::Error, BoxButtons::Ok},
      {"settings changed", SettingsChangedMessage(kInJapanese), MessageId::SettingsChanged,
       "変換は実行できませんでした\n\n変換中に\"KumoTaba."
       "ini\"が変更されました。設定ファイルは切り替えていません。\n"
       "KumoTabaを終了してから、もう一度実行してください。",
       BoxIcon::Error, BoxButtons::Ok},
      {"write failed", WriteFailedMessage(failed_writes, kJapanese, kInJapanese), MessageId::WriteFailed,
       "変換は実行できませんでした\n\n次のファイルを書き込めませんでした:\n"
       "・C:\\K\\u002.ini (アクセスが拒否されました。)\n・C:\\K\\表.ini\n\n"
       "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。\n"
       "書き込めたユーザごとの設定ファイルは残しています。原因を取り除いてから、もう一度実行してください。",
       BoxIcon::Error, BoxButtons::Ok},
      {"write failed before writing",
       WriteFailedMessage(failed_writes, kJapanese, kInJapanese, /*nothing_written=*/true),
       MessageId::WriteFailed,
       "変換は実行できませんでした\n\n次のファイルは書き込めません:\n"
       "・C:\\K\\u002.ini (アクセスが拒否されました。)\n・C:\\K\\表.ini\n\n"
       "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。\n"
       "ユーザごとの設定ファイルはまだ何も書き込んでいません。原因を取り除いてから、もう一度実行してください"
       "。",
       BoxIcon::Error, BoxButtons::Ok},
      {"switch failed", SwitchFailedMessage(switch_error, kJapanese, kInJapanese), MessageId::SwitchFailed,
       "変換は実行できませんでした\n\n設定ファイルを切り替えられませんでした:\n"
       "・C:\\K\\KumoTaba.ini (使用中です。)\n\n"
       "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。\n"
       "原因を取り除いてから、もう一度実行してください。",
       BoxIcon::Error, BoxButtons::Ok},
      {"stopped before any file", StoppedMessage(clean, kJapanese, kInJapanese), MessageId::Stopped,
       "変換を中止しました\n\n設定ファイルは切り替えていません。"
       "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。"
       "\n\nユーザごとの設定ファイルは何も書き込んでいません。",
       BoxIcon::Warning, BoxButtons::Ok},
      {"stopped", StoppedMessage(stopped, kJapanese, kInJapanese), MessageId::Stopped,
       "変換を中止しました\n\n設定ファイルは切り替えていません。"
       "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。"
       "\n\nユーザごとの設定ファイルを 2 件、データファイルの複製を 1 件書き込みました:\n"
       "・C:\\K\\u001.ini , D:\\Data\\u001.kvt\n・C:\\K\\山田.ini"
       "\n\n変換を完了するには、もう一度実行してください。書き込んだファイルはそのまま引き継ぎます。"
       "\n変換をやめる場合は、これらのファイルを削除してください。"
       "ただし、次のファイルは以前からあったもので、変換の内容を書き加えました。削除しないでください:\n"
       "・C:\\K\\山田.ini",
       BoxIcon::Warning, BoxButtons::Ok},
      {"copy data warning", CopyDataWarningMessage(kInJapanese), MessageId::CopyDataWarning,
       "既存のデータファイルを\"ユーザID.kvt\"としてユーザごとにコピーを作成します。\n"
       "元のファイルは削除せず残します。不要な場合は手動で削除してください。",
       BoxIcon::Warning, BoxButtons::Ok},
  };
  // The checks are EXPECT and not ASSERT, so one changed wording does not hide the others, and the
  // trace names the row that failed. Text is compared as a whole, line breaks included.
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message.id, c.id);
    EXPECT_EQ(c.message.text, c.text);
    EXPECT_EQ(c.message.icon, c.icon);
    EXPECT_EQ(c.message.buttons, c.buttons);
  }
}

// A change another program made to the settings file during the switch: carried into the
// per-user files, not carried, or not checked.
TEST(MessagesTest, LateChangeBoxes) {
  RunReport carried;
  carried.late_change.found = true;
  // Users are named here by ID and not by file, so the path x.ini must not show up in the text.
  // The second ID is in code page bytes and comes out as 山田.
  carried.late_change.updated = {{.user_id = "u001", .settings_file = "C:\\K\\u001.ini"},
                                 {.user_id = "\x8e\x52\x93\x63", .settings_file = "C:\\K\\x.ini"}};
  // The user without keys is left out of the box here too, so CON is the only line in the list of
  // users not converted.
  carried.late_change.skipped = {{"CON", SkipReason::DeviceName}, {"empty", SkipReason::NoKeys}};
  RunReport not_carried;
  not_carried.late_change.found = true;
  // One user was updated before another file failed. The box has to show both lists, because the
  // user needs to know which per-user files already hold the change.
  not_carried.late_change.updated = {{.user_id = "u001", .settings_file = "C:\\K\\u001.ini"}};
  not_carried.late_change.errors = {Error{.kind = Error::Kind::Io,
                                          .operation = "write",
                                          .path = "C:\\K\\late.ini",
                                          .code = 112,
                                          .detail = "ディスクに十分な空き領域がありません。"}};
  RunReport unchecked;
  // An error is recorded but found is not set: the backup could not be compared, so it is not
  // known whether there was a change. The text must stay conditional ("if it was changed") and the
  // conversion still counts as done.
  unchecked.late_change.errors = {
      Error{.kind = Error::Kind::Io, .operation = "compare", .path = "C:\\K\\KumoTaba.ini.old"}};
  RunReport nothing_carried;
  // A change was found but touched no user. The list of updated users is then empty and is written
  // as "(なし)", so the sentence that introduces it is not left without an ending.
  nothing_carried.late_change.found = true;

  const MessageCase cases[] = {
      {"carried", DoneMessage(carried, kJapanese, kInJapanese), MessageId::Done,
       "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました"
       "\n\n切り替えの間に\"KumoTaba.ini\"が変更されました。変更は\"KumoTaba.ini.old\"に入ったため、"
       "次のユーザの設定ファイルに反映しました:\n・u001\n・山田"
       "\n\n変更で追加または変更された次のユーザは変換しませんでした。"
       "設定は\"KumoTaba.ini.old\"に残っています:"
       "\n・CON : Windowsの予約名です",
       BoxIcon::Warning, BoxButtons::Ok},
      {"a change that holds no user's settings", DoneMessage(nothing_carried, kJapanese, kInJapanese),
       MessageId::Done,
       "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました"
       "\n\n切り替えの間に\"KumoTaba.ini\"が変更されました。変更は\"KumoTaba.ini.old\"に入ったため、"
       "次のユーザの設定ファイルに反映しました:\n・(なし)",
       BoxIcon::Warning, BoxButtons::Ok},
      {"not checked", DoneMessage(unchecked, kJapanese, kInJapanese), MessageId::Done,
       "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました"
       "\n\nただし、切り替えの後で\"KumoTaba.ini.old\"を確認できませんでした:\n・C:\\K\\KumoTaba.ini.old"
       "\n切り替えの間に\"KumoTaba.ini\"が変更されていた場合、その変更は\"KumoTaba.ini.old\"にだけあります。"
       "KumoTabaを終了してから\"KumoTaba.ini.old\"を確認してください。",
       BoxIcon::Warning, BoxButtons::Ok},
      {"not carried", LateChangeNotCarriedMessage(not_carried, kJapanese, kInJapanese),
       MessageId::LateChangeNotCarried,
       "変換は終了しましたが、変換中の変更を反映できませんでした\n\n切り替えの間に\"KumoTaba.ini\"が変更"
       "されました。その変更は\"KumoTaba.ini.old\"にだけあります。次のファイルを読み書きできませんでした:"
       "\n・C:\\K\\late.ini (ディスクに十分な空き領域がありません。)"
       "\n\n次のユーザの設定ファイルには反映しました:\n・u001"
       "\n\nKumoTabaを起動せずに、原因を取り除いてから、\"KumoTaba.ini.old\"を\"KumoTaba.ini\"に戻して"
       " (今の\"KumoTaba.ini\"はマルチユーザモードの印だけを持つファイルです。置き換えてください)、"
       "もう一度変換してください。ユーザごとの設定ファイルには\"KumoTaba.ini.old\"の内容が反映されます。",
       BoxIcon::Error, BoxButtons::Ok},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message.id, c.id);
    EXPECT_EQ(c.message.text, c.text);
    EXPECT_EQ(c.message.icon, c.icon);
    EXPECT_EQ(c.message.buttons, c.buttons);
  }
}

// A long list stays on screen: twenty lines of users, or five of copies (two paths each, a line
// wraps to several), then the number of the rest.
TEST(MessagesTest, LongListsAreCut) {
  RunReport r;
  // Users without keys take no line, and do not count among the rest either.
  for (int i = 0; i < 4; ++i) r.skipped.push_back({"empty" + std::to_string(i), SkipReason::NoKeys});
  // The IDs repeat from CON0 to CON9. Of the 23 users the first 20 are shown, the last being i =
  // 19, which is CON9, and 3 are left over. If the four users without keys took lines, the list
  // would end at CON5 instead.
  for (int i = 0; i < 23; ++i) r.skipped.push_back({"CON" + std::to_string(i % 10), SkipReason::DeviceName});
  // Eight copies against a limit of five: u0 to u4 are shown and 3 are left over.
  for (int i = 0; i < 8; ++i) {
    const std::string id = "u" + std::to_string(i);
    r.copy_problems.push_back(
        {id, "D:\\Data\\shared.kvt", "D:\\Data\\" + id + ".kvt", CopyFailure::SourceMissing, ""});
  }
  // The confirmation and the final box word their headings differently but must cut both lists at
  // the same points, so one set of checks serves for the two.
  for (const Message& message :
       {ConfirmMessage(r, kJapanese, kInJapanese), DoneMessage(r, kJapanese, kInJapanese)}) {
    const std::string& text = message.text;
    // CON9 occurs twice among the shown users, at i = 9 and i = 19, but only the second is
    // followed by the line with the rest. The blank line at the end shows that the list stops
    // there and the next paragraph begins.
    EXPECT_NE(text.find("\n・CON9 : Windowsの予約名です\n・ほか 3 件\n\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find(
            "\n・u4 : D:\\Data\\shared.kvt → D:\\Data\\u4.kvt (複製元のファイルがありません)\n・ほか 3 件"),
        std::string::npos)
        << text;
    // Counts the list lines of both lists together: 20 users and 5 copies, each list with one more
    // line for the rest, makes 21 + 6 = 27. The search goes on one byte after the last hit, so
    // each line is counted once.
    std::size_t lines = 0;
    for (std::size_t at = text.find("\n・"); at != std::string::npos; at = text.find("\n・", at + 1)) ++lines;
    EXPECT_EQ(lines, 21u + 6u) << text;
  }
  // Of the files a revert sets aside, those whose new name fits are one list, the others another.
  RevertReport revert;
  // The files below lie in the same folder as this path, and the box shows them by bare name, as
  // u121.ini and not with C:\K in front.
  revert.settings_path = "C:\\K\\KumoTaba.ini";
  for (int i = 0; i < 25; ++i) {
    const std::string file = "C:\\K\\u" + std::to_string(100 + i) + ".ini";
    // An empty aside means the new name would not fit. That is so for i = 9 and i = 19, giving
    // u109 and u119, and leaves 23 files that are renamed.
    revert.set_aside.push_back({.file = file, .aside = i % 10 == 9 ? "" : file + ".reverted"});
  }
  const std::string text = RevertConfirmMessage(revert, kJapanese, kInJapanese).text;
  // The 20 lines shown skip u109 and u119, so they run from u100 to u121 (22 files less 2). The
  // rest is u122, u123 and u124. Had the two files without a new name been counted in this list,
  // it would have ended at u119.
  EXPECT_NE(text.find("\n・u121.ini → u121.ini.reverted\n・ほか 3 件\n\n"), std::string::npos) << text;
  // The second list has its own heading and, with two entries, is not cut. The check after it
  // makes sure that a file without a new name is not shown with an arrow leading nowhere.
  EXPECT_NE(text.find("加わります:\n・u109.ini\n・u119.ini"), std::string::npos) << text;
  EXPECT_EQ(text.find("u119.ini →"), std::string::npos) << text;
}

// The dry run lists more than the boxes do: users without keys are included, and paths are given
// in full. For a copy not made it prints only the source, so the row without paths shows a blank
// there.
TEST(MessagesTest, DryRunText) {
  RunReport plan = ReportWithProblems();
  plan.settings_path = "C:\\K\\KumoTaba.ini";
  plan.backup_path = "C:\\K\\KumoTaba.ini.old";
  // The second user's ID, settings file and data file all contain 表, whose second byte equals a
  // backslash. It must survive as an ID of its own, after a real backslash and before an
  // extension.
  plan.converted = {
      {.user_id = "u001", .settings_file = "C:\\K\\u001.ini"},
      {.user_id = "\x95\x5C", .settings_file = "C:\\K\\\x95\x5C.ini", .data_file = "D:\\Data\\\x95\x5C.kvt"}};
  EXPECT_EQ(DryRunText(plan, kJapanese, kInJapanese),
            "変換の予定 (何も変更していません):\n"
            "  u001 → C:\\K\\u001.ini\n"
            "  表 → C:\\K\\表.ini , D:\\Data\\表.kvt\n"
            "  変換しない:  (ユーザIDが空です)\n"
            "  変換しない: CON (Windowsの予約名です)\n"
            "  変換しない: none (設定がありません)\n"
            "  複製しない: u001 : D:\\Data\\shared.kvt (複製先のファイルが既に存在します)\n"
            "  複製しない: 山田 :  (複製元のファイルがありません)\n"
            "  C:\\K\\KumoTaba.ini → C:\\K\\KumoTaba.ini.old\n");
}

// Per-user files there before the run: the confirmation and the dry run name each merged file
// with what stays of it (named up to five, the rest counted), and count the adopted ones.
TEST(MessagesTest, ExistingPerUserFiles) {
  RunReport plan;
  plan.settings_path = "C:\\K\\KumoTaba.ini";
  plan.backup_path = "C:\\K\\KumoTaba.ini.old";
  // Each row takes a different course. u001 is merged and keeps two names, u002 is adopted as it
  // is, u003 is merged with nothing of its own left, shown as "(なし)", and u004 has seven names, of
  // which five are shown, followed by "(+2)".
  plan.existing_files = {
      {.user_id = "u001", .settings_file = "C:\\K\\u001.ini", .surviving = {"Mine", "[x]"}},
      {.user_id = "u002", .settings_file = "C:\\K\\u002.ini", .adopted = true},
      {.user_id = "u003", .settings_file = "C:\\K\\u003.ini"},
      {.user_id = "u004",
       .settings_file = "C:\\K\\u004.ini",
       .surviving = {"a", "b", "c", "d", "e", "f", "g"}}};
  EXPECT_EQ(ConfirmMessage(plan, kJapanese, kInJapanese).text,
            "変換を開始します"
            "\n\n中断していた変換の続きを行います。ユーザごとの設定ファイル 1 "
            "個は、この変換で書き込む内容と同じため、"
            "そのまま使います。"
            "\n\n次のユーザごとの設定ファイルは既にあります。ユーザの設定を書き込み、ファイルにだけある次のキ"
            "ーとセクションは"
            "そのまま残ります:\n・C:\\K\\u001.ini : Mine, [x]\n・C:\\K\\u003.ini : (なし)\n"
            "・C:\\K\\u004.ini : a, b, c, d, e (+2)");
  // Unlike the confirmation, which only counts adopted files, the dry run also names them, so
  // u002.ini gets its own line. Files keep the order of the report, whether merged or adopted.
  EXPECT_EQ(DryRunText(plan, kJapanese, kInJapanese),
            "変換の予定 (何も変更していません):\n"
            "  中断していた変換の続き: 1 個のファイルをそのまま使う\n"
            "  既にある: C:\\K\\u001.ini (残るキー: Mine, [x])\n"
            "  そのまま使う: C:\\K\\u002.ini\n"
            "  既にある: C:\\K\\u003.ini (残るキー: なし)\n"
            "  既にある: C:\\K\\u004.ini (残るキー: a, b, c, d, e (+2))\n"
            "  C:\\K\\KumoTaba.ini → C:\\K\\KumoTaba.ini.old\n");
}

// A settings file that looks like UTF-8, read in the ANSI code page: the confirmation and the
// dry run say so, and how to read it as UTF-8.
TEST(MessagesTest, LooksLikeUtf8) {
  RunReport plan;
  plan.looks_like_utf8 = true;
  plan.settings_path = "C:\\K\\KumoTaba.ini";
  plan.backup_path = "C:\\K\\KumoTaba.ini.old";
  // Kept in one string because the same note must appear unchanged in three places: at the end of
  // the confirmation, as an indented line of the dry run, and at the end of the refusal. The code
  // page it names is the one in kJapanese.
  const std::string note =
      "注意: \"KumoTaba.ini\"はUTF-8で書かれているように見えます。KumoTabaと同じくコードページ932として読んで"
      "いるため、日本語などのユーザIDは別の文字になります。UTF-8として読むには、q4t-convert に --codepage "
      "65001 を指定して実行してください。";
  EXPECT_EQ(ConfirmMessage(plan, kJapanese, kInJapanese).text, "変換を開始します\n\n" + note);
  EXPECT_EQ(DryRunText(plan, kJapanese, kInJapanese),
            "変換の予定 (何も変更していません):\n  " + note +
                "\n  C:\\K\\KumoTaba.ini → C:\\K\\KumoTaba.ini.old\n");
  // The refusal has to carry the note as well, since a file read in the wrong code page may be the
  // reason why no ID is usable. Only the end of the text is compared here; its start is pinned by
  // the NoUserToConvert test. The text has to be at least as long as the note, or the subtraction
  // wraps around and substr throws.
  plan.outcome = RunOutcome::NoUserToConvert;
  EXPECT_EQ(NoUserToConvertMessage(plan, kJapanese, kInJapanese)
                .text.substr(NoUserToConvertMessage(plan, kJapanese, kInJapanese).text.size() - note.size()),
            note);
}

// The refusal of a run in which no user would get a settings file, as a box and as the dry
// run's text: every user is named, those without settings too.
TEST(MessagesTest, NoUserToConvert) {
  RunReport plan;
  // DryRunText() needs this outcome to print the refusal. An empty list of converted users is not
  // enough: the plan in LooksLikeUtf8 has none either and still prints as an ordinary plan until
  // its outcome is set.
  plan.outcome = RunOutcome::NoUserToConvert;
  // The same three users as in ReportWithProblems(), but here "none" is named too. When nobody can
  // be converted, the list has to explain every user, or a file whose users all lack keys would
  // give a refusal without a reason.
  plan.skipped = {{"", SkipReason::Empty}, {"CON", SkipReason::DeviceName}, {"none", SkipReason::NoKeys}};
  const char* expected =
      "変換は実行できませんでした\n\n\"KumoTaba.ini\"に変換できるユーザがいません。"
      "切り替えると全員の設定が\"KumoTaba.ini.old\"にしか残らないため、何も変更していません:\n"
      "・(空) : ユーザIDが空です\n・CON : Windowsの予約名です\n・none : 設定がありません\n\n"
      "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。\n"
      "ユーザIDと設定ファイルの文字コードを確認してから、もう一度実行してください。";
  const Message box = NoUserToConvertMessage(plan, kJapanese, kInJapanese);
  EXPECT_EQ(box.id, MessageId::NoUserToConvert);
  EXPECT_EQ(box.text, expected);
  EXPECT_EQ(box.icon, BoxIcon::Error);
  EXPECT_EQ(box.buttons, BoxButtons::Ok);
  // The dry run shows the text of the box itself, followed by a line break, in place of the plan
  // heading and the rename line.
  EXPECT_EQ(DryRunText(plan, kJapanese, kInJapanese), std::string(expected) + "\n");
}

// Going back to single-user mode.

TEST(MessagesTest, RevertNamesAndTexts) {
  const Expected<LeftAloneReason> left[] = {
      {LeftAloneReason::Unreadable, "unreadable", "読み込めません"},
      {LeftAloneReason::NotOneSection, "not_one_section", "セクションが一つではありません"},
      {LeftAloneReason::OtherName, "other_name", "セクション名がファイル名と異なります"},
      {LeftAloneReason::UnsafeId, "unsafe_id", "ユーザIDにできない名前です"},
      {LeftAloneReason::SameUserAgain, "same_user_again", "大文字小文字だけが異なるファイルが先にあります"},
      {LeftAloneReason::NoKeys, "no_keys", "設定がありません"},
  };
  ExpectNamesAndTexts(left, LeftAloneReasonName, LeftAloneReasonText);
  // Kept users cannot go through ExpectNamesAndTexts() because their text depends on two fields.
  // NotConverted alone gives a general sentence; with a skip reason, as in the last row, the text
  // of that skip reason takes its place.
  const std::pair<KeptUser, const char*> kept[] = {
      {{"u", KeptReason::NoUserFile, std::nullopt, ""}, "ユーザごとの設定ファイルがありません"},
      {{"u", KeptReason::Unreadable, std::nullopt, ""}, "ユーザごとの設定ファイルを読み込めません"},
      {{"u", KeptReason::NoSection, std::nullopt, ""},
       "ユーザごとの設定ファイルにこのユーザのセクションがありません"},
      {{"u", KeptReason::NotConverted, std::nullopt, ""}, "変換されていないユーザです"},
      {{"u", KeptReason::NotConverted, SkipReason::DeviceName, ""}, "Windowsの予約名です"},
  };
  for (const auto& [user, text] : kept) EXPECT_STREQ(KeptUserText(user, kInJapanese), text);
  // The name depends on the reason alone, so a user who was not converted is "not_converted"
  // whatever the skip reason says.
  EXPECT_STREQ(KeptReasonName(KeptReason::NoUserFile), "no_user_file");
  EXPECT_STREQ(KeptReasonName(KeptReason::NotConverted), "not_converted");
}

// A revert that names one of everything: a user added, users kept (a file missing, an ID never
// converted), a file left alone, a data copy carried back, a value not carried, a per-user
// file that looks like UTF-8, per-user files set aside and one whose new name would not fit.
RevertReport RevertWithLists() {
  RevertReport r;
  r.settings_path = "C:\\K\\KumoTaba.ini";
  r.backup_path = "C:\\K\\KumoTaba.ini.old";
  // Deliberately a different number from the .old.1 of the clean report in RevertBoxes, so the
  // expected texts show that the name is taken from the report and not fixed in the message.
  r.kept_backup_path = "C:\\K\\KumoTaba.ini.old.2";
  // The two flags say whether the user was added and whether the settings changed. In the dry run,
  // u002 (neither) is marked 変更なし, 山田 (added) is marked 追加, and u001 (changed only) has no mark.
  // The boxes name only the added user.
  r.reverted = {{"u001", "C:\\K\\u001.ini", false, true},
                {"u002", "C:\\K\\u002.ini", false, false},
                {"\x8e\x52\x93\x63", "C:\\K\\\x8e\x52\x93\x63.ini", true, true}};  // 山田, added
  r.kept = {{"tanaka", KeptReason::NoUserFile, std::nullopt, ""},
            {"CON", KeptReason::NotConverted, SkipReason::DeviceName, ""}};
  r.left_alone = {{"C:\\K\\desktop.ini", LeftAloneReason::OtherName, ""}};
  r.data_copies = {{"u001", "D:\\Data\\u001.kvt"}};
  r.not_carried = {{"u002", "Name", "C:\\K\\u002.ini"}};
  r.looks_like_utf8 = {"C:\\K\\u001.ini"};
  // Two lines are quoted and 3 more are only counted. The box shows the two and "ほか3行", while the
  // dry run gives the total, 2 + 3 = 5 lines.
  r.outside_section = {{"u002", "C:\\K\\u002.ini", {"PRE=1", "[Other]"}, 3}};
  // The three outcomes of a rename: the plain new name, a numbered one, and an empty string where
  // the name would be too long. The last file stays where it is, and the box warns that the next
  // conversion will merge into it.
  r.set_aside = {{"C:\\K\\u001.ini", "C:\\K\\u001.ini.reverted"},
                 {"C:\\K\\u002.ini", "C:\\K\\u002.ini.reverted.2"},
                 {"C:\\K\\\x8e\x52\x93\x63.ini", ""}};
  return r;
}

// Covers the confirmation and each outcome of a revert. The icon follows from what the user has to
// do: Information when nothing is left to do, Warning when there are lists to read or the run was
// stopped, Error when the revert was refused or failed.
TEST(MessagesTest, RevertBoxes) {
  RevertReport clean;
  clean.backup_path = "C:\\K\\KumoTaba.ini.old";
  clean.kept_backup_path = "C:\\K\\KumoTaba.ini.old.1";
  const RevertReport lists = RevertWithLists();
  // Takes the report by value, so each row gets a copy with its own outcome and the shared reports
  // stay as they are for the next row.
  auto with = [](RevertReport r, RevertOutcome outcome) {
    r.outcome = outcome;
    return r;
  };
  // The variants from here on are copies taken at the point of declaration, so a report must have
  // its shared fields set before another is copied from it. finishing_moves, for instance,
  // inherits the finishing flag this way.
  RevertReport finishing = clean;
  finishing.finishing = true;
  RevertReport finishing_moves = finishing;
  finishing_moves.settings_path = "C:\\K\\KumoTaba.ini";
  finishing_moves.set_aside = {{"C:\\K\\u001.ini", "C:\\K\\u001.ini.reverted"}};
  RevertReport extra = clean;
  extra.marker_extra = {"; note", "[u009]"};
  RevertReport changed = clean;
  changed.changed_files = {"C:\\K\\u001.ini"};
  RevertReport failed = clean;
  failed.error = Error{.kind = Error::Kind::Denied,
                       .operation = "rename",
                       .path = "C:\\K\\KumoTaba.ini",
                       .code = 32,
                       .detail = "使用中です。"};
  // A failure means opposite things before and after the switch. With switched unset, the box says
  // the settings file is as it was and still multi-user; with it set, the file is already
  // single-user, and running the revert again continues with the renames that are left.
  RevertReport failed_after = failed;
  failed_after.switched = true;
  failed_after.error->path = "C:\\K\\KumoTaba.ini.old";
  RevertReport unreadable = failed;
  unreadable.error->path = "C:\\K\\KumoTaba.ini.old";

  // The paragraphs of the confirmation, in the present tense, in the order in which they must
  // appear. The third file set aside is not in the list of renames but in the last paragraph,
  // because it has no new name.
  const std::string lists_before =
      "\n\nマルチユーザモードで追加されたユーザを加えます:\n・山田"
      "\n\n次のユーザは変換前の設定のままになります:\n・tanaka : ユーザごとの設定ファイルがありません\n"
      "・CON : Windowsの予約名です"
      "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みません:\n"
      "・C:\\K\\desktop.ini : セクション名がファイル名と異なります"
      "\n\n次のユーザはユーザごとのデータファイルを引き続き使用します:\n・u001 : D:\\Data\\u001.kvt"
      "\n\n次の設定は\"KumoTaba."
      "ini\"の文字コードで表せない文字を含むため、取り込まず、変換前の値のままにします:\n"
      "・u002 : Name (C:\\K\\u002.ini)"
      "\n\n次のユーザごとの設定ファイルにはユーザのセクションの外に内容があり、その内容は取り込みません:\n"
      "・C:\\K\\u002.ini : PRE=1 / [Other] (ほか3行)"
      "\n\n注意: 次のユーザごとの設定ファイルはUTF-8で書かれているように見えます。"
      "KumoTabaと同じくコードページ932として読んで取り込むため、日本語などの文字は別の文字になります:\n"
      "・C:\\K\\u001.ini"
      "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更します:\n"
      "・u001.ini → u001.ini.reverted\n・u002.ini → u002.ini.reverted.2"
      "\n\n次のファイルは新しい名前が長すぎるため、そのまま残します。"
      "次の変換では、この設定に変換前の設定が加わります:\n・山田.ini";
  // The same paragraphs after the revert, in the same order but with the actions in the past
  // tense. The paragraphs on data files and on UTF-8 are identical in both, so a change to either
  // has to be made twice.
  const std::string lists_after =
      "\n\nマルチユーザモードで追加されたユーザを加えました:\n・山田"
      "\n\n次のユーザは変換前の設定のままです:\n・tanaka : ユーザごとの設定ファイルがありません\n"
      "・CON : Windowsの予約名です"
      "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みませんでした:\n"
      "・C:\\K\\desktop.ini : セクション名がファイル名と異なります"
      "\n\n次のユーザはユーザごとのデータファイルを引き続き使用します:\n・u001 : D:\\Data\\u001.kvt"
      "\n\n次の設定は\"KumoTaba."
      "ini\"の文字コードで表せない文字を含むため、取り込まず、変換前の値のままにしました:\n"
      "・u002 : Name (C:\\K\\u002.ini)"
      "\n\n次のユーザごとの設定ファイルにはユーザのセクションの外に内容があり、その内容は取り込みませんでした"
      ":\n"
      "・C:\\K\\u002.ini : PRE=1 / [Other] (ほか3行)"
      "\n\n注意: 次のユーザごとの設定ファイルはUTF-8で書かれているように見えます。"
      "KumoTabaと同じくコードページ932として読んで取り込むため、日本語などの文字は別の文字になります:\n"
      "・C:\\K\\u001.ini"
      "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更しました:\n"
      "・u001.ini → u001.ini.reverted\n・u002.ini → u002.ini.reverted.2"
      "\n\n次のファイルは新しい名前が長すぎるため、そのまま残しました。"
      "次の変換では、この設定に変換前の設定が加わります:\n・山田.ini";
  // Stops just before the new name of the backup, because that is the first point where the two
  // confirmations differ: .old.1 for the clean report and .old.2 for the one with lists.
  const std::string confirm =
      "切り戻しを開始します\n\n\"KumoTaba.ini\"をシングルユーザモードに戻し、各ユーザの現在の設定を"
      "ユーザごとの設定ファイルから取り込みます。\n変換前の設定ファイル\"KumoTaba.ini.old\"は";
  const std::string refused = "切り戻しは実行できませんでした\n\n";

  // Like MessageCase, except that text is a std::string. Several rows join a shared beginning to
  // their own ending, and a pointer into such a temporary string would not outlive the
  // initialisation.
  struct Case {
    const char* name;
    Message message;
    MessageId id;
    std::string text;
    BoxIcon icon;
    BoxButtons buttons;
  };
  // A finished revert stays at Information even when it lists renamed files, whereas one with the
  // full lists becomes a Warning. Outcomes that found nothing to do share NothingToRevert, and
  // those that declined to start share RevertRefused. FilesChanged and Failed both use
  // RevertStopped, although before the switch they open with the same sentence as a refusal.
  const Case cases[] = {
      {"confirm", RevertConfirmMessage(clean, kJapanese, kInJapanese), MessageId::RevertConfirm,
       (confirm + "\"KumoTaba.ini.old.1\"として保存します。"), BoxIcon::Information, BoxButtons::OkCancel},
      {"confirm with lists", RevertConfirmMessage(lists, kJapanese, kInJapanese), MessageId::RevertConfirm,
       (confirm + "\"KumoTaba.ini.old.2\"として保存します。" + lists_before), BoxIcon::Information,
       BoxButtons::OkCancel},
      {"confirm finishing", RevertConfirmMessage(finishing, kJapanese, kInJapanese), MessageId::RevertConfirm,
       "中断していた切り戻しを完了します\n\n\"KumoTaba.ini\"は既にシングルユーザモードです。"
       "変換前の設定ファイル\"KumoTaba.ini.old\"を\"KumoTaba.ini.old.1\"として保存します。",
       BoxIcon::Information, BoxButtons::OkCancel},
      {"reverted", RevertOutcomeMessage(with(clean, RevertOutcome::Reverted), kJapanese, kInJapanese),
       MessageId::Reverted,
       "切り戻しは終了しました\n\n変換前の設定ファイルは\"KumoTaba.ini.old.1\"として保存しました"
       "\n\nユーザごとの設定ファイルとデータファイルは削除せず残しています。",
       BoxIcon::Information, BoxButtons::Ok},
      {"reverted with lists",
       RevertOutcomeMessage(with(lists, RevertOutcome::Reverted), kJapanese, kInJapanese),
       MessageId::Reverted,
       ("切り戻しは終了しました\n\n変換前の設定ファイルは\"KumoTaba.ini.old.2\"として保存しました" +
        lists_after + "\n\nユーザごとの設定ファイルとデータファイルは削除せず残しています。"),
       BoxIcon::Warning, BoxButtons::Ok},
      {"finished", RevertOutcomeMessage(with(clean, RevertOutcome::Finished), kJapanese, kInJapanese),
       MessageId::Reverted,
       "中断していた切り戻しを完了しました\n\n変換前の設定ファイルは\"KumoTaba.ini.old.1\"として保存しました",
       BoxIcon::Information, BoxButtons::Ok},
      {"finished, files set aside",
       RevertOutcomeMessage(with(finishing_moves, RevertOutcome::Finished), kJapanese, kInJapanese),
       MessageId::Reverted,
       "中断していた切り戻しを完了しました\n\n変換前の設定ファイルは\"KumoTaba.ini.old.1\"として保存しました"
       "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更しました:\n"
       "・u001.ini → u001.ini.reverted",
       BoxIcon::Information, BoxButtons::Ok},
      {"no settings file",
       RevertOutcomeMessage(with(clean, RevertOutcome::NoSettingsFile), kJapanese, kInJapanese),
       MessageId::NothingToRevert, "設定は有りません", BoxIcon::Information, BoxButtons::Ok},
      {"not multi-user",
       RevertOutcomeMessage(with(clean, RevertOutcome::NotMultiUser), kJapanese, kInJapanese),
       MessageId::NothingToRevert, "マルチユーザモードではありません。切り戻すものはありません",
       BoxIcon::Information, BoxButtons::Ok},
      {"marker holds more",
       RevertOutcomeMessage(with(extra, RevertOutcome::MarkerHoldsMore), kJapanese, kInJapanese),
       MessageId::RevertRefused,
       (refused +
        "\"KumoTaba."
        "ini\"にマルチユーザモードの印のほかに次の内容があります。切り戻すとこの内容の行き場がなくなる"
        "ため、何も変更していません:\n・; note\n・[u009]"),
       BoxIcon::Error, BoxButtons::Ok},
      {"no backup", RevertOutcomeMessage(with(clean, RevertOutcome::NoBackup), kJapanese, kInJapanese),
       MessageId::RevertRefused,
       (refused + "変換前の設定ファイル\"KumoTaba.ini.old\"がありません。何も変更していません。"),
       BoxIcon::Error, BoxButtons::Ok},
      {"backup unreadable",
       RevertOutcomeMessage(with(unreadable, RevertOutcome::BackupUnreadable), kJapanese, kInJapanese),
       MessageId::RevertRefused,
       (refused + "変換前の設定ファイル\"KumoTaba.ini.old\"を読み込めませんでした:\n"
                  "・C:\\K\\KumoTaba.ini.old (使用中です。)\n\n何も変更していません。"),
       BoxIcon::Error, BoxButtons::Ok},
      {"backup multi-user",
       RevertOutcomeMessage(with(clean, RevertOutcome::BackupMultiUser), kJapanese, kInJapanese),
       MessageId::RevertRefused,
       (refused + "変換前の設定ファイル\"KumoTaba.ini.old\"もマルチユーザモードの設定です。"
                  "シングルユーザモードに戻せないため、何も変更していません。"),
       BoxIcon::Error, BoxButtons::Ok},
      {"files changed",
       RevertOutcomeMessage(with(changed, RevertOutcome::FilesChanged), kJapanese, kInJapanese),
       MessageId::RevertStopped,
       (refused + "切り戻し中に次のファイルが変更されました。設定ファイルは切り替えていません:\n"
                  "・C:\\K\\u001.ini\n\nKumoTabaを終了してから、もう一度実行してください。"),
       BoxIcon::Error, BoxButtons::Ok},
      {"failed", RevertOutcomeMessage(with(failed, RevertOutcome::Failed), kJapanese, kInJapanese),
       MessageId::RevertStopped,
       (refused + "次の操作に失敗しました:\n・C:\\K\\KumoTaba.ini (使用中です。)\n\n"
                  "\"KumoTaba.ini\"は元のままです。マルチユーザモードのまま使用できます。\n"
                  "原因を取り除いてから、もう一度実行してください。"),
       BoxIcon::Error, BoxButtons::Ok},
      {"stopped", RevertOutcomeMessage(with(clean, RevertOutcome::Stopped), kJapanese, kInJapanese),
       MessageId::Stopped,
       "切り戻しを中止しました\n\n\"KumoTaba.ini\"は元のままです。マルチユーザモードのまま使用できます。"
       "何も変更していません。\n切り戻すには、もう一度実行してください。",
       BoxIcon::Warning, BoxButtons::Ok},
      {"failed after the switch",
       RevertOutcomeMessage(with(failed_after, RevertOutcome::Failed), kJapanese, kInJapanese),
       MessageId::RevertStopped,
       "切り戻しは完了していません\n\n\"KumoTaba.ini\"はシングルユーザモードに戻りましたが、"
       "次の操作に失敗しました:\n・C:\\K\\KumoTaba.ini.old (使用中です。)\n\n"
       "原因を取り除いてから、もう一度切り戻しを実行してください。"
       "取り込んだユーザごとの設定ファイルの名前の変更と、"
       "変換前の設定ファイル\"KumoTaba.ini.old\"の\"KumoTaba.ini.old.1\"としての保存を続けます。",
       BoxIcon::Error, BoxButtons::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message.id, c.id);
    EXPECT_EQ(c.message.text, c.text);
    EXPECT_EQ(c.message.icon, c.icon);
    EXPECT_EQ(c.message.buttons, c.buttons);
  }
}

TEST(MessagesTest, RevertDryRunText) {
  // Uses the report from the boxes, so both forms are checked against the same data. All three
  // reverted users have a line here, changed or not. The last two lines give the swap in order:
  // the settings file is rebuilt from the backup, and then the backup moves to its kept name.
  EXPECT_EQ(RevertDryRunText(RevertWithLists(), kJapanese, kInJapanese),
            "切り戻しの予定 (何も変更していません):\n"
            "  u001 ← C:\\K\\u001.ini\n"
            "  u002 ← C:\\K\\u002.ini (変更なし)\n"
            "  山田 ← C:\\K\\山田.ini (追加)\n"
            "  変換前のまま: tanaka (ユーザごとの設定ファイルがありません)\n"
            "  変換前のまま: CON (Windowsの予約名です)\n"
            "  取り込まない: C:\\K\\desktop.ini (セクション名がファイル名と異なります)\n"
            "  データファイル: u001 : D:\\Data\\u001.kvt\n"
            "  取り込まない値: u002 : Name (C:\\K\\u002.ini)\n"
            "  セクション外の内容: C:\\K\\u002.ini (5行)\n"
            "  UTF-8らしいファイル: C:\\K\\u001.ini\n"
            "  C:\\K\\u001.ini → C:\\K\\u001.ini.reverted\n"
            "  C:\\K\\u002.ini → C:\\K\\u002.ini.reverted.2\n"
            "  そのまま残す: C:\\K\\山田.ini (新しい名前が長すぎます)\n"
            "  C:\\K\\KumoTaba.ini ← C:\\K\\KumoTaba.ini.old\n"
            "  C:\\K\\KumoTaba.ini.old → C:\\K\\KumoTaba.ini.old.2\n");
}

}  // namespace
}  // namespace q4t
