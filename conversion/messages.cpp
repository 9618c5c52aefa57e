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
    {RunOutcome::LateChangeNotCarried, "late_change_not_carried", ""},
    {RunOutcome::NoUserToConvert, "no_user_to_convert", ""},
};
static_assert(InValueOrder(kOutcomes) &&
              std::size(kOutcomes) == 1 + static_cast<std::size_t>(RunOutcome::NoUserToConvert));

// Names inside a text stand between double quotes.
std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

constexpr char kNotConverted[] = "変換は実行できませんでした";

std::string KeptSingleUser() {
  return Quoted(kSettingsFileName) + "は元のままです。シングルユーザモードのまま使用できます。";
}

std::string ForDisplay(const std::string& ansi, unsigned code_page) {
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
    return (s.user_id.empty() ? std::string("(空)") : ForDisplay(s.user_id, code_page)) + " : " +
           SkipReasonText(s.reason);
  });
}

// "u001 : 元 → 先 (理由)" lines of the copies not made.
std::string CopyProblemLines(const RunReport& report, unsigned code_page) {
  return Lines(report.copy_problems, [&](const CopyProblem& p) {
    std::string line = ForDisplay(p.user_id, code_page) + " : ";
    line += p.source.empty() ? "(" + std::string(kFilePathKey) + " なし)" : ForDisplay(p.source, code_page);
    if (!p.target.empty()) line += " → " + ForDisplay(p.target, code_page);
    return line + " (" + CopyFailureText(p.reason) + ")";
  });
}

std::string PathAndDetail(const Error& error, unsigned code_page) {
  return ForDisplay(error.path, code_page) + (error.detail.empty() ? std::string() : " (" + error.detail + ")");
}

// What the final box says of a change made to the settings file during the switch (below).
std::string LateChangeText(const RunReport& report, unsigned code_page);

// A settings file that looks like UTF-8 but is read in the ANSI code page, as Windows reads it.
std::string LooksLikeUtf8Note(unsigned code_page) {
  return "注意: " + Quoted(kSettingsFileName) + "はUTF-8で書かれているように見えます。" + kSettingsName +
         "と同じくコードページ" + std::to_string(code_page) +
         "として読んでいるため、日本語などのユーザIDは別の文字になります。UTF-8として読むには、q4t-convert "
         "に --codepage 65001 を指定して実行してください。";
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
  if (plan.looks_like_utf8) text += "\n\n" + LooksLikeUtf8Note(code_page);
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
  std::string late = LateChangeText(report, code_page);
  text += late;
  bool clean = skipped.empty() && copies.empty() && unsure.empty() && late.empty();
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

Message GuidePageMissingMessage(const std::string& page_path) {
  return {MessageId::GuidePageMissing,
          "ユーザガイドが見つかりません:\n・" + page_path +
              "\n\nこのファイルを Q4T の zip から取り出し、Q4T.exe と同じフォルダに置いてください。"
              "\n\nThe user guide is missing:\n" +
              page_path + "\n\nTake this file from the Q4T zip and put it beside Q4T.exe.",
          BoxIcon::Warning, BoxButtons::Ok};
}

Message GuidePageNotOpenedMessage(const std::string& page_path, const std::string& reason) {
  return {
      MessageId::GuidePageNotOpened,
      "ユーザガイドを開けませんでした:\n・" + page_path + " (" + reason +
          ")\n\nWeb ブラウザを起動し、このファイルを開いてください(ブラウザのウィンドウへドラッグするなど)。"
          "\n\nThe user guide could not be opened:\n" +
          page_path +
          "\n\nStart a web browser and open this file in it (drag it into the browser's window, for "
          "instance).",
      BoxIcon::Warning, BoxButtons::Ok};
}

// A run in which no user would get a settings file: switching would leave every user's
// settings in the backup only, so it is refused and every user is named with the reason.
Message NoUserToConvertMessage(const RunReport& plan, unsigned code_page) {
  std::string users = Lines(plan.skipped, [&](const SkippedUser& s) {
    return (s.user_id.empty() ? std::string("(空)") : ForDisplay(s.user_id, code_page)) + " : " +
           SkipReasonText(s.reason);
  });
  return {MessageId::NoUserToConvert,
          std::string(kNotConverted) + "\n\n" + Quoted(kSettingsFileName) +
              "に変換できるユーザがいません。切り替えると全員の設定が" + Quoted(kBackupFileName) +
              "にしか残らないため、何も変更していません:" + users + "\n\n" + KeptSingleUser() +
              "\nユーザIDと設定ファイルの文字コードを確認してから、もう一度実行してください。" +
              (plan.looks_like_utf8 ? "\n\n" + LooksLikeUtf8Note(code_page) : std::string()),
          BoxIcon::Error, BoxButtons::Ok};
}

std::string DryRunText(const RunReport& plan, unsigned code_page) {
  if (plan.outcome == RunOutcome::NoUserToConvert) return NoUserToConvertMessage(plan, code_page).text + "\n";
  auto shown = [code_page](const std::string& s) { return ForDisplay(s, code_page); };
  std::string text = "変換の予定 (何も変更していません):\n";
  if (plan.looks_like_utf8) text += "  " + LooksLikeUtf8Note(code_page) + "\n";
  for (const WrittenUser& u : plan.converted) {
    text += "  " + shown(u.user_id) + " → " + shown(u.settings_file);
    if (!u.data_file.empty()) text += " , " + shown(u.data_file);
    text += "\n";
  }
  for (const SkippedUser& s : plan.skipped)
    text += "  変換しない: " + shown(s.user_id) + " (" + SkipReasonText(s.reason) + ")\n";
  for (const CopyProblem& p : plan.copy_problems)
    text += "  複製しない: " + shown(p.user_id) + " : " + shown(p.source) + " (" + CopyFailureText(p.reason) +
            ")\n";
  return text + "  " + shown(plan.settings_path) + " → " + shown(plan.backup_path) + "\n";
}

// A change another program made to the settings file during the switch.

namespace {

std::string LateChangeText(const RunReport& report, unsigned code_page) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  std::string text;
  if (!late.found) {
    if (late.errors.empty()) return text;
    return "\n\nただし、切り替えの後で" + backup + "を確認できませんでした:" +
           Lines(late.errors, [&](const Error& e) { return PathAndDetail(e, code_page); }) +
           "\n切り替えの間に" + settings + "が変更されていた場合、その変更は" + backup + "にだけあります。" +
           kSettingsName + "を終了してから" + backup + "を確認してください。";
  }
  text = "\n\n切り替えの間に" + settings + "が変更されました。変更は" + backup +
         "に入ったため、次のユーザの設定ファイルに反映しました:";
  std::string updated = Lines(late.updated, [&](const WrittenUser& u) { return ForDisplay(u.user_id, code_page); });
  text += updated.empty() ? "\n・(なし)" : updated;
  std::string skipped = Lines(late.skipped, [&](const SkippedUser& s) -> std::string {
    if (s.reason == SkipReason::NoKeys) return {};
    return (s.user_id.empty() ? std::string("(空)") : ForDisplay(s.user_id, code_page)) + " : " +
           SkipReasonText(s.reason);
  });
  if (!skipped.empty())
    text += "\n\n変更で追加または変更された次のユーザは変換しませんでした。設定は" + backup +
            "に残っています:" + skipped;
  return text;
}

}  // namespace

Message LateChangeNotCarriedMessage(const RunReport& report, unsigned code_page) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  std::string text = "変換は終了しましたが、変換中の変更を反映できませんでした\n\n切り替えの間に" + settings +
                     "が変更されました。その変更は" + backup +
                     "にだけあります。次のファイルを読み書きできませんでした:" +
                     Lines(late.errors, [&](const Error& e) { return PathAndDetail(e, code_page); });
  std::string updated = Lines(late.updated, [&](const WrittenUser& u) { return ForDisplay(u.user_id, code_page); });
  if (!updated.empty()) text += "\n\n次のユーザの設定ファイルには反映しました:" + updated;
  text += "\n\n" + std::string(kSettingsName) + "を起動せずに、原因を取り除いてから、" + backup + "を" +
          settings + "に戻して (今の" + settings +
          "はマルチユーザモードの印だけを持つファイルです。置き換えてください)、もう一度変換してください。"
          "ユーザごとの設定ファイルには" +
          backup + "の内容が反映されます。";
  return {MessageId::LateChangeNotCarried, text, BoxIcon::Error, BoxButtons::Ok};
}

// Going back to single-user mode.

namespace {

// How a revert ended has no text of its own either: its box says it.
constexpr Term<RevertOutcome> kRevertOutcomes[] = {
    {RevertOutcome::Reverted, "reverted", ""},
    {RevertOutcome::Finished, "finished", ""},
    {RevertOutcome::DryRun, "dry_run", ""},
    {RevertOutcome::NoSettingsFile, "no_settings_file", ""},
    {RevertOutcome::NotMultiUser, "not_multi_user", ""},
    {RevertOutcome::MarkerHoldsMore, "marker_holds_more", ""},
    {RevertOutcome::NoBackup, "no_backup", ""},
    {RevertOutcome::BackupUnreadable, "backup_unreadable", ""},
    {RevertOutcome::BackupMultiUser, "backup_multi_user", ""},
    {RevertOutcome::Cancelled, "cancelled", ""},
    {RevertOutcome::FilesChanged, "files_changed", ""},
    {RevertOutcome::Failed, "failed", ""},
};
static_assert(InValueOrder(kRevertOutcomes) &&
              std::size(kRevertOutcomes) == 1 + static_cast<std::size_t>(RevertOutcome::Failed));

constexpr Term<KeptReason> kKeptReasons[] = {
    {KeptReason::NoUserFile, "no_user_file", "ユーザごとの設定ファイルがありません"},
    {KeptReason::Unreadable, "unreadable", "ユーザごとの設定ファイルを読み込めません"},
    {KeptReason::NoSection, "no_section", "ユーザごとの設定ファイルにこのユーザのセクションがありません"},
    {KeptReason::NotConverted, "not_converted", "変換されていないユーザです"},
};
static_assert(InValueOrder(kKeptReasons) &&
              std::size(kKeptReasons) == 1 + static_cast<std::size_t>(KeptReason::NotConverted));

constexpr Term<LeftAloneReason> kLeftAloneReasons[] = {
    {LeftAloneReason::Unreadable, "unreadable", "読み込めません"},
    {LeftAloneReason::NotOneSection, "not_one_section", "セクションが一つではありません"},
    {LeftAloneReason::OtherName, "other_name", "セクション名がファイル名と異なります"},
    {LeftAloneReason::UnsafeId, "unsafe_id", "ユーザIDにできない名前です"},
    {LeftAloneReason::SameUserAgain, "same_user_again", "大文字小文字だけが異なるファイルが先にあります"},
    {LeftAloneReason::NoKeys, "no_keys", "設定がありません"},
};
static_assert(InValueOrder(kLeftAloneReasons) &&
              std::size(kLeftAloneReasons) == 1 + static_cast<std::size_t>(LeftAloneReason::NoKeys));

constexpr char kNotReverted[] = "切り戻しは実行できませんでした";

// "KumoTaba.ini.old.N", the name the backup is kept under, without its folder.
std::string KeptBackupName(const RevertReport& r) {
  return Quoted((kBackupFileName + r.kept_backup_path.substr(r.backup_path.size())).c_str());
}

// The lists both the confirmation and the final box carry.
std::string RevertLists(const RevertReport& r, unsigned code_page, bool done) {
  std::string added = Lines(r.reverted, [&](const RevertedUser& u) {
    return u.added ? ForDisplay(u.user_id, code_page) : std::string();
  });
  std::string kept = Lines(r.kept, [&](const KeptUser& u) {
    return (u.user_id.empty() ? std::string("(空)") : ForDisplay(u.user_id, code_page)) + " : " + KeptUserText(u) +
           (u.detail.empty() ? "" : " (" + u.detail + ")");
  });
  std::string left = Lines(r.left_alone, [&](const LeftAloneFile& f) {
    return ForDisplay(f.file, code_page) + " : " + LeftAloneReasonText(f.reason) +
           (f.detail.empty() ? "" : " (" + f.detail + ")");
  });
  std::string copies = Lines(r.data_copies, [&](const DataCopyUser& u) {
    return ForDisplay(u.user_id, code_page) + " : " + ForDisplay(u.file_path, code_page);
  });
  std::string text;
  if (!added.empty())
    text += std::string(done ? "\n\nマルチユーザモードで追加されたユーザを加えました:"
                             : "\n\nマルチユーザモードで追加されたユーザを加えます:") +
            added;
  if (!kept.empty())
    text += std::string(done ? "\n\n次のユーザは変換前の設定のままです:"
                             : "\n\n次のユーザは変換前の設定のままになります:") +
            kept;
  if (!left.empty())
    text +=
        std::string(done ? "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みませんでした:"
                         : "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みません:") +
        left;
  if (!copies.empty()) text += "\n\n次のユーザはユーザごとのデータファイルを引き続き使用します:" + copies;
  return text;
}

}  // namespace

const char* RevertOutcomeName(RevertOutcome outcome) { return Row(kRevertOutcomes, outcome).name; }
const char* KeptReasonName(KeptReason reason) { return Row(kKeptReasons, reason).name; }
const char* LeftAloneReasonName(LeftAloneReason reason) { return Row(kLeftAloneReasons, reason).name; }
const char* LeftAloneReasonText(LeftAloneReason reason) { return Row(kLeftAloneReasons, reason).text; }

const char* KeptUserText(const KeptUser& user) {
  if (user.reason == KeptReason::NotConverted && user.not_converted)
    return SkipReasonText(*user.not_converted);
  return Row(kKeptReasons, user.reason).text;
}

Message RevertConfirmMessage(const RevertReport& plan, unsigned code_page) {
  std::string text;
  if (plan.finishing) {
    text = "中断していた切り戻しを完了します\n\n" + Quoted(kSettingsFileName) +
           "は既にシングルユーザモードです。変換前の設定ファイル" + Quoted(kBackupFileName) + "を" +
           KeptBackupName(plan) + "として保存します。";
  } else {
    text = "切り戻しを開始します\n\n" + Quoted(kSettingsFileName) +
           "をシングルユーザモードに戻し、各ユーザの現在の設定をユーザごとの設定ファイルから取り込みます。\n"
           "変換前の設定ファイル" +
           Quoted(kBackupFileName) + "は" + KeptBackupName(plan) + "として保存します。" +
           RevertLists(plan, code_page, false);
  }
  return {MessageId::RevertConfirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message RevertOutcomeMessage(const RevertReport& r, unsigned code_page) {
  auto refused = [](const std::string& why) {
    return Message{MessageId::RevertRefused, std::string(kNotReverted) + "\n\n" + why, BoxIcon::Error,
                   BoxButtons::Ok};
  };
  const std::string error = r.error ? "\n・" + PathAndDetail(*r.error, code_page) : std::string();
  switch (r.outcome) {
    case RevertOutcome::Reverted: {
      bool clean = r.kept.empty() && r.left_alone.empty();
      return {MessageId::Reverted,
              "切り戻しは終了しました\n\n変換前の設定ファイルは" + KeptBackupName(r) + "として保存しました" +
                  RevertLists(r, code_page, true) +
                  "\n\nユーザごとの設定ファイルとデータファイルは削除せず残しています。",
              clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
    }
    case RevertOutcome::Finished:
      return {MessageId::Reverted,
              "中断していた切り戻しを完了しました\n\n変換前の設定ファイルは" + KeptBackupName(r) +
                  "として保存しました",
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NoSettingsFile:
      return {MessageId::NothingToRevert, StatusText(SettingsState::NoSettingsFile), BoxIcon::Information,
              BoxButtons::Ok};
    case RevertOutcome::NotMultiUser:
      return {MessageId::NothingToRevert, "マルチユーザモードではありません。切り戻すものはありません",
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::MarkerHoldsMore:
      return refused(
          Quoted(kSettingsFileName) +
          "にマルチユーザモードの印のほかに次の内容があります。切り戻すとこの内容の行き場がなくなる"
          "ため、何も変更していません:" +
          Lines(r.marker_extra, [&](const std::string& line) { return ForDisplay(line, code_page); }));
    case RevertOutcome::NoBackup:
      return refused("変換前の設定ファイル" + Quoted(kBackupFileName) +
                     "がありません。何も変更していません。");
    case RevertOutcome::BackupUnreadable:
      return refused("変換前の設定ファイル" + Quoted(kBackupFileName) + "を読み込めませんでした:" + error +
                     "\n\n何も変更していません。");
    case RevertOutcome::BackupMultiUser:
      return refused(
          "変換前の設定ファイル" + Quoted(kBackupFileName) +
          "もマルチユーザモードの設定です。シングルユーザモードに戻せないため、何も変更していません。");
    case RevertOutcome::FilesChanged:
      return {MessageId::RevertStopped,
              std::string(kNotReverted) +
                  "\n\n切り戻し中に次のファイルが変更されました。設定ファイルは切り替えていません:" +
                  Lines(r.changed_files, [&](const std::string& path) { return ForDisplay(path, code_page); }) +
                  "\n\n" + kSettingsName + "を終了してから、もう一度実行してください。",
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Failed:
      if (r.switched)
        return {MessageId::RevertStopped,
                "切り戻しは完了していません\n\n" + Quoted(kSettingsFileName) +
                    "はシングルユーザモードに戻りましたが、変換前の設定ファイル" + Quoted(kBackupFileName) +
                    "を" + KeptBackupName(r) + "として保存できませんでした:" + error +
                    "\n\n原因を取り除いてから、もう一度切り戻しを実行してください。",
                BoxIcon::Error, BoxButtons::Ok};
      return {MessageId::RevertStopped,
              std::string(kNotReverted) + "\n\n次の操作に失敗しました:" + error + "\n\n" +
                  Quoted(kSettingsFileName) +
                  "は元のままです。マルチユーザモードのまま使用できます。\n原因を取り除いてから、もう一度実行"
                  "してくだ"
                  "さい。",
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::DryRun:
    case RevertOutcome::Cancelled: break;
  }
  return {MessageId::RevertStopped, "", BoxIcon::Information, BoxButtons::Ok};
}

std::string RevertDryRunText(const RevertReport& plan, unsigned code_page) {
  auto shown = [code_page](const std::string& s) { return ForDisplay(s, code_page); };
  std::string text = "切り戻しの予定 (何も変更していません):\n";
  for (const RevertedUser& u : plan.reverted) {
    text += "  " + shown(u.user_id) + " ← " + shown(u.settings_file);
    if (u.added) text += " (追加)";
    if (!u.changed) text += " (変更なし)";
    text += "\n";
  }
  for (const KeptUser& u : plan.kept)
    text += "  変換前のまま: " + shown(u.user_id) + " (" + KeptUserText(u) + ")\n";
  for (const LeftAloneFile& f : plan.left_alone)
    text += "  取り込まない: " + shown(f.file) + " (" + LeftAloneReasonText(f.reason) + ")\n";
  for (const DataCopyUser& u : plan.data_copies)
    text += "  データファイル: " + shown(u.user_id) + " : " + shown(u.file_path) + "\n";
  if (!plan.finishing) text += "  " + shown(plan.settings_path) + " ← " + shown(plan.backup_path) + "\n";
  return text + "  " + shown(plan.backup_path) + " → " + shown(plan.kept_backup_path) + "\n";
}

}  // namespace q4t
