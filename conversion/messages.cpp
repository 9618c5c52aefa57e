#include "conversion/messages.h"

#include <cstddef>

#include "conversion/installation_names.h"
#include "platform/text.h"

namespace q4t {

namespace {

// One row per value of an enum, in the order of its values: the stable name and the text.
template <class Enum>
struct Term {
  Enum value;
  const char* name;
  const char* text;
};

template <class Enum, std::size_t N>
constexpr bool InValueOrder(const Term<Enum> (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].value) != i) return false;
  return true;
}

template <class Enum, std::size_t N>
const Term<Enum>& Row(const Term<Enum> (&table)[N], Enum value) {
  static constexpr Term<Enum> kUnknown{Enum{}, "", ""};
  const auto i = static_cast<std::size_t>(value);
  return i < N ? table[i] : kUnknown;
}

constexpr Term<SettingsState> kStates[] = {
    {SettingsState::NoSettingsFile, "no_settings_file", "設定は有りません"},
    {SettingsState::AlreadyMultiUser, "already_multi_user", "既にマルチユーザモードに設定されています"},
    {SettingsState::NoUsers, "no_users", "利用者は検出されませんでした"},
    {SettingsState::Ready, "ready", ""},
    {SettingsState::PathTooLong, "path_too_long", "設定ファイルのパスが長すぎます"},
};
static_assert(InValueOrder(kStates) &&
              std::size(kStates) == 1 + static_cast<std::size_t>(SettingsState::PathTooLong));

constexpr Term<SkipReason> kSkipReasons[] = {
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
static_assert(InValueOrder(kSkipReasons) &&
              std::size(kSkipReasons) == 1 + static_cast<std::size_t>(SkipReason::NoKeys));

constexpr Term<CopyFailure> kCopyFailures[] = {
    {CopyFailure::SourceMissing, "source_missing", "複製元のファイルがありません"},
    {CopyFailure::TargetExists, "target_exists", "複製先のファイルが既に存在します"},
    {CopyFailure::NoAccess, "no_access", "ファイルにアクセスできません"},
    {CopyFailure::PathTooLong, "path_too_long", "ファイルのパスが長すぎます"},
    {CopyFailure::Other, "other", "複製できませんでした"},
};
static_assert(InValueOrder(kCopyFailures) &&
              std::size(kCopyFailures) == 1 + static_cast<std::size_t>(CopyFailure::Other));

// How a run ended has no text of its own: its box says it.
constexpr Term<RunOutcome> kOutcomes[] = {
    {RunOutcome::Converted, "converted", ""},
    {RunOutcome::EmptyList, "empty_list", ""},
    {RunOutcome::Cancelled, "cancelled", ""},
    {RunOutcome::BackupExists, "backup_exists", ""},
    {RunOutcome::SettingsChanged, "settings_changed", ""},
    {RunOutcome::WriteFailed, "write_failed", ""},
    {RunOutcome::SwitchFailed, "switch_failed", ""},
    {RunOutcome::DryRun, "dry_run", ""},
};
static_assert(InValueOrder(kOutcomes) &&
              std::size(kOutcomes) == 1 + static_cast<std::size_t>(RunOutcome::DryRun));

// Names inside a text stand between double quotes.
std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

constexpr char kNotConverted[] = "変換は実行できませんでした";

std::string KeptSingleUser() {
  return Quoted(kSettingsFileName) + "は元のままです。シングルユーザモードのまま使用できます。";
}

std::string Show(const std::string& ansi, unsigned code_page) {
  return AnsiToUtf8ForDisplay(ansi, code_page);
}

// Lines of a list, cut to `limit` entries with the number of the rest, so a box stays on screen.
template <class Items, class Line>
std::string Lines(const Items& items, Line line, std::size_t limit = 20) {
  std::string out;
  std::size_t shown = 0, total = 0;
  for (const auto& item : items) {
    std::string text = line(item);
    if (text.empty()) continue;
    ++total;
    if (shown < limit) {
      out += "\n・" + text;
      ++shown;
    }
  }
  if (total > shown) out += "\n・ほか " + std::to_string(total - shown) + " 件";
  return out;
}

// "u001 : 理由" lines of the users not converted.
std::string SkippedLines(const RunReport& report, unsigned code_page) {
  return Lines(report.skipped, [&](const SkippedUser& s) -> std::string {
    if (s.reason == SkipReason::NoKeys) return {};  // nothing of theirs is left behind
    return (s.user_id.empty() ? std::string("(空)") : Show(s.user_id, code_page)) + " : " +
           SkipReasonText(s.reason);
  });
}

// "u001 : 元 → 先 (理由)" lines of the copies not made.
std::string CopyProblemLines(const RunReport& report, unsigned code_page) {
  return Lines(report.copy_problems, [&](const CopyProblem& p) {
    std::string line = Show(p.user_id, code_page) + " : ";
    line += p.source.empty() ? "(" + std::string(kFilePathKey) + " なし)" : Show(p.source, code_page);
    if (!p.target.empty()) line += " → " + Show(p.target, code_page);
    return line + " (" + CopyFailureText(p.reason) + ")";
  });
}

std::string PathAndDetail(const Error& error, unsigned code_page) {
  return Show(error.path, code_page) + (error.detail.empty() ? std::string() : " (" + error.detail + ")");
}

}  // namespace

const char* StatusText(SettingsState state) { return Row(kStates, state).text; }
const char* SkipReasonText(SkipReason reason) { return Row(kSkipReasons, reason).text; }
const char* CopyFailureText(CopyFailure reason) { return Row(kCopyFailures, reason).text; }

const char* StateName(SettingsState state) { return Row(kStates, state).name; }
const char* SkipReasonName(SkipReason reason) { return Row(kSkipReasons, reason).name; }
const char* CopyFailureName(CopyFailure reason) { return Row(kCopyFailures, reason).name; }
const char* OutcomeName(RunOutcome outcome) { return Row(kOutcomes, outcome).name; }

Message EmptyListMessage() { return {MessageId::EmptyList, kNotConverted, BoxIcon::Error, BoxButtons::Ok}; }

Message ConfirmMessage(const RunReport& plan, unsigned code_page) {
  std::string text = "変換を開始します";
  std::string skipped = SkippedLines(plan, code_page);
  if (!skipped.empty())
    text += "\n\n次のユーザは変換しません。設定は" + Quoted(kBackupFileName) + "に残ります:" + skipped;
  return {MessageId::Confirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message DoneMessage(const RunReport& report, unsigned code_page) {
  std::string text =
      "変換は終了しました\n\n以前の設定ファイルは" + Quoted(kBackupFileName) + "として保存しました";
  std::string skipped = SkippedLines(report, code_page);
  std::string copies = CopyProblemLines(report, code_page);
  if (!skipped.empty())
    text +=
        "\n\n次のユーザは変換しませんでした。設定は" + Quoted(kBackupFileName) + "に残っています:" + skipped;
  if (!copies.empty())
    text +=
        "\n\n次のデータファイルは複製できませんでした。これらのユーザは共有のデータファイルを引き続き使用しま"
        "す:" +
        copies;
  // Only a flush after the switch can have failed here: the files are in place, but the
  // system did not confirm that they reached the disk.
  std::string unsure =
      Lines(report.write_errors, [&](const Error& e) { return PathAndDetail(e, code_page); });
  if (!unsure.empty()) text += "\n\nただし、ディスクへの書き込みを確認できませんでした:" + unsure;
  bool clean = skipped.empty() && copies.empty() && unsure.empty();
  return {MessageId::Done, text, clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
}

Message BackupExistsMessage() {
  return {MessageId::BackupExists,
          std::string(kNotConverted) + "\n\n" + Quoted(kBackupFileName) +
              "が既に存在します。以前の変換のバックアップを失わないよう、何も変更していません。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SettingsChangedMessage() {
  return {MessageId::SettingsChanged,
          std::string(kNotConverted) + "\n\n変換中に" + Quoted(kSettingsFileName) +
              "が変更されました。設定ファイルは切り替えていません。\n" + kSettingsName +
              "を終了してから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message WriteFailedMessage(const RunReport& report, unsigned code_page) {
  std::string lines = Lines(report.write_errors, [&](const Error& e) { return PathAndDetail(e, code_page); });
  return {MessageId::WriteFailed,
          std::string(kNotConverted) + "\n\n次のファイルを書き込めませんでした:" + lines + "\n\n" +
              KeptSingleUser() + "\n書き込めたユーザごとの設定ファイルは残しています。" +
              "原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SwitchFailedMessage(const Error& error, unsigned code_page) {
  return {MessageId::SwitchFailed,
          std::string(kNotConverted) + "\n\n設定ファイルを切り替えられませんでした:\n・" +
              PathAndDetail(error, code_page) + "\n\n" + KeptSingleUser() +
              "\n原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message CopyDataWarningMessage() {
  return {MessageId::CopyDataWarning,
          "既存のデータファイルを\"ユーザID." + std::string(kUserDataExtension) +
              "\"としてユーザごとにコピーを作成します。\n"
              "元のファイルは削除せず残します。不要な場合は手動で削除してください。",
          BoxIcon::Warning, BoxButtons::Ok};
}

std::string DryRunText(const RunReport& plan, unsigned code_page) {
  auto show = [code_page](const std::string& s) { return Show(s, code_page); };
  std::string text = "変換の予定 (何も変更していません):\n";
  for (const WrittenUser& u : plan.converted) {
    text += "  " + show(u.user_id) + " → " + show(u.settings_file);
    if (!u.data_file.empty()) text += " , " + show(u.data_file);
    text += "\n";
  }
  for (const SkippedUser& s : plan.skipped)
    text += "  変換しない: " + show(s.user_id) + " (" + SkipReasonText(s.reason) + ")\n";
  for (const CopyProblem& p : plan.copy_problems)
    text += "  複製しない: " + show(p.user_id) + " : " + show(p.source) + " (" + CopyFailureText(p.reason) +
            ")\n";
  return text + "  " + show(plan.settings_path) + " → " + show(plan.backup_path) + "\n";
}

}  // namespace q4t
