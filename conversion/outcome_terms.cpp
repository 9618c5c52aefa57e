/*
 * Turns the values of the outcome enums into stable names and into short texts in Japanese or
 * English. Each enum has a constant table whose rows stand in value order, so Row finds an entry
 * by using the value as an index, without a search, and the static_asserts stop the build when a
 * table and its enum no longer line up. The name and text functions are thin lookups that hand out
 * pointers to string literals, which the caller must not free. ErrorDetail instead builds a new
 * string, filling a cause's template with the figures the Error carries or passing on the system's
 * own text. Nothing here changes at run time, so the functions can be called in any order.
 */
#include "conversion/outcome_terms.h"

#include <cstddef>
#include <iterator>

#include "conversion/message_texts.h"

namespace q4t {

namespace {

// One table per enum: a row per value, in the order of the values (which a static_assert
// checks), with the stable name and the text in Japanese and English.
template <class Enum>
struct Term {
  // Read by InValueOrder at compile time only; Row goes by position and does not look at it.
  Enum value;
  const char* name;
  const char* ja;
  const char* en;
  // Any language but Japanese gets the English text.
  const char* Text(Language language) const { return language == Language::Japanese ? ja : en; }
};

template <class Row, std::size_t N>
constexpr bool InValueOrder(const Row (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].value) != i) return false;
  return true;
}

// N is deduced from the table, so the bound tested is that table's own number of rows.
template <class Enum, std::size_t N>
const Term<Enum>& Row(const Term<Enum> (&table)[N], Enum value) {
  // Static because a reference to it is returned. Its strings are empty, not null, so callers can
  // append the result without a test.
  static constexpr Term<Enum> kUnknown{Enum{}, "", "", ""};
  const auto i = static_cast<std::size_t>(value);
  // A value outside the enum, made by a cast, gets the empty row instead of a read past the table;
  // a negative one becomes a huge index and ends there too.
  return i < N ? table[i] : kUnknown;
}

// clang-format off
constexpr Term<SettingsState> kStates[] = {
    {SettingsState::NoSettingsFile, "no_settings_file", "設定は有りません", "No settings file"},
    {SettingsState::AlreadyMultiUser, "already_multi_user", "既にマルチユーザモードに設定されています", "Already in multi-user mode"},
    {SettingsState::NoUsers, "no_users", "利用者は検出されませんでした", "No users were found"},
    {SettingsState::Ready, "ready", "", ""},
    {SettingsState::PathTooLong, "path_too_long", "設定ファイルのパスが長すぎます", "The settings file's path is too long"},
};
// PathTooLong is value 4, so five rows are required. A value added in the middle of the enum
// without its row breaks the order and fails the build. One added after the last must be named
// here in its place, since the size is measured against the enumerator written in this line; the
// same goes for the checks below.
static_assert(InValueOrder(kStates) &&
              std::size(kStates) == 1 + static_cast<std::size_t>(SettingsState::PathTooLong));

// The texts start in lower case because they follow a user ID in a list line, as in "CON : a name
// Windows reserves". KeptUserText uses them for the revert as well.
constexpr Term<SkipReason> kSkipReasons[] = {
    {SkipReason::Empty, "empty", "ユーザIDが空です", "the user ID is empty"},
    {SkipReason::DotName, "dot_name", "ファイル名にできないユーザIDです", "the user ID cannot be a file name"},
    {SkipReason::BadCharacter, "bad_character", "ファイル名に使えない文字を含みます", "holds a character that file names cannot hold"},
    {SkipReason::NotInCodePage, "not_in_code_page", "文字として読めないバイトを含みます", "holds bytes that are no character"},
    {SkipReason::TrailingSpaceOrDot, "trailing_space_or_dot", "末尾が空白またはピリオドです", "ends in a space or a period"},
    {SkipReason::DeviceName, "device_name", "Windowsの予約名です", "a name Windows reserves"},
    {SkipReason::SettingsName, "settings_name", "設定ファイルと同じ名前になります", "would take the settings file's name"},
    {SkipReason::Duplicate, "duplicate", "大文字小文字だけが異なるユーザIDが先にあります", "an earlier user ID differs only in letter case"},
    {SkipReason::PathTooLong, "path_too_long", "ファイルのパスが長すぎます", "the file's path would be too long"},
    {SkipReason::NoKeys, "no_keys", "設定がありません", "has no settings"},
};
static_assert(InValueOrder(kSkipReasons) &&
              std::size(kSkipReasons) == 1 + static_cast<std::size_t>(SkipReason::NoKeys));

// CopyProblemLines sets these in parentheses at the end of a line, after the paths, so they carry
// no closing period.
constexpr Term<CopyFailure> kCopyFailures[] = {
    {CopyFailure::SourceMissing, "source_missing", "複製元のファイルがありません", "the file to copy is missing"},
    {CopyFailure::TargetExists, "target_exists", "複製先のファイルが既に存在します", "the copy exists already"},
    {CopyFailure::NoAccess, "no_access", "ファイルにアクセスできません", "the file cannot be accessed"},
    {CopyFailure::PathTooLong, "path_too_long", "ファイルのパスが長すぎます", "the file's path would be too long"},
    {CopyFailure::SourceIsFolder, "source_is_folder", "複製元はフォルダです", "the file to copy is a folder"},
    {CopyFailure::SettingsFile, "settings_file", "複製元は設定ファイルです。全員の設定を渡すことになるため複製しません", "the file to copy is the settings file: a copy would hand everyone's settings over, so none is made"},
    {CopyFailure::Other, "other", "複製できませんでした", "the copy failed"},
};
static_assert(InValueOrder(kCopyFailures) &&
              std::size(kCopyFailures) == 1 + static_cast<std::size_t>(CopyFailure::Other));

// How a run ended has no text of its own: its box says it.
constexpr Term<RunOutcome> kOutcomes[] = {
    {RunOutcome::Converted, "converted", "", ""},
    {RunOutcome::EmptyList, "empty_list", "", ""},
    {RunOutcome::Cancelled, "cancelled", "", ""},
    {RunOutcome::BackupExists, "backup_exists", "", ""},
    {RunOutcome::SettingsChanged, "settings_changed", "", ""},
    {RunOutcome::WriteFailed, "write_failed", "", ""},
    {RunOutcome::SwitchFailed, "switch_failed", "", ""},
    {RunOutcome::DryRun, "dry_run", "", ""},
    {RunOutcome::LateChangeNotCarried, "late_change_not_carried", "", ""},
    {RunOutcome::NoUserToConvert, "no_user_to_convert", "", ""},
    {RunOutcome::Stopped, "stopped", "", ""},
};
// A name is unique only within its enum: "dry_run", "cancelled" and "stopped" stand in the
// revert's table too, so a reader of names must know which kind of run they came from.
static_assert(InValueOrder(kOutcomes) &&
              std::size(kOutcomes) == 1 + static_cast<std::size_t>(RunOutcome::Stopped));

// How a revert ended has no text of its own either: its box says it.
constexpr Term<RevertOutcome> kRevertOutcomes[] = {
    {RevertOutcome::Reverted, "reverted", "", ""},
    {RevertOutcome::Finished, "finished", "", ""},
    {RevertOutcome::DryRun, "dry_run", "", ""},
    {RevertOutcome::NoSettingsFile, "no_settings_file", "", ""},
    {RevertOutcome::NotMultiUser, "not_multi_user", "", ""},
    {RevertOutcome::MarkerHoldsMore, "marker_holds_more", "", ""},
    {RevertOutcome::NoBackup, "no_backup", "", ""},
    {RevertOutcome::BackupUnreadable, "backup_unreadable", "", ""},
    {RevertOutcome::BackupMultiUser, "backup_multi_user", "", ""},
    {RevertOutcome::Cancelled, "cancelled", "", ""},
    {RevertOutcome::FilesChanged, "files_changed", "", ""},
    {RevertOutcome::Failed, "failed", "", ""},
    {RevertOutcome::Stopped, "stopped", "", ""},
};
static_assert(InValueOrder(kRevertOutcomes) &&
              std::size(kRevertOutcomes) == 1 + static_cast<std::size_t>(RevertOutcome::Stopped));

// The text of NotConverted is the general one, shown only when the KeptUser does not say why the
// ID was skipped.
constexpr Term<KeptReason> kKeptReasons[] = {
    {KeptReason::NoUserFile, "no_user_file", "ユーザごとの設定ファイルがありません", "no per-user file"},
    {KeptReason::Unreadable, "unreadable", "ユーザごとの設定ファイルを読み込めません", "the per-user file cannot be read"},
    {KeptReason::NoSection, "no_section", "ユーザごとの設定ファイルにこのユーザのセクションがありません", "the per-user file has no section for this user"},
    {KeptReason::NotConverted, "not_converted", "変換されていないユーザです", "this user was not converted"},
};
static_assert(InValueOrder(kKeptReasons) &&
              std::size(kKeptReasons) == 1 + static_cast<std::size_t>(KeptReason::NotConverted));

// These describe a file, not a user, so even where a name equals one in kSkipReasons, as "no_keys"
// does, the two rows are separate and can be worded apart.
constexpr Term<LeftAloneReason> kLeftAloneReasons[] = {
    {LeftAloneReason::Unreadable, "unreadable", "読み込めません", "cannot be read"},
    {LeftAloneReason::NotOneSection, "not_one_section", "セクションが一つではありません", "holds not exactly one section"},
    {LeftAloneReason::OtherName, "other_name", "セクション名がファイル名と異なります", "its section's name differs from the file's"},
    {LeftAloneReason::UnsafeId, "unsafe_id", "ユーザIDにできない名前です", "its name cannot be a user ID"},
    {LeftAloneReason::SameUserAgain, "same_user_again", "大文字小文字だけが異なるファイルが先にあります", "an earlier file differs only in letter case"},
    {LeftAloneReason::NoKeys, "no_keys", "設定がありません", "has no settings"},
};
static_assert(InValueOrder(kLeftAloneReasons) &&
              std::size(kLeftAloneReasons) == 1 + static_cast<std::size_t>(LeftAloneReason::NoKeys));

// The causes of a failure that we found ourselves, where the system has no text: "{1}" is the
// figure needed, "{2}" the limit, "{3}" what the cause names (a key, a drive), "{4}" the code
// page. No name: the JSON report carries the text in its `detail`, as it carries the system's.
struct CauseWords {
  // Must keep this name, as InValueOrder reads it.
  Error::Cause value;
  const char* ja;
  const char* en;
};
// The System row is never shown, as ErrorDetail returns before reaching it; it holds index 0 so
// that the rows after it sit at their values. Placeholders go by number, not by position, so a
// template may leave some out: NoFreeName uses only "{2}", and FolderMissing none.
constexpr CauseWords kCauses[] = {
    {Error::Cause::System, "", ""},
    {Error::Cause::PathBytes, "パスに {1} バイト必要ですが、{2} バイトまでしか使えません", "the path needs {1} bytes, at most {2} are possible"},
    {Error::Cause::NameUtf8Bytes, "一時的な名前でファイル名に UTF-8 で {1} バイト必要ですが、{2} バイトまでしか使えません", "with the temporary name the file name needs {1} bytes of UTF-8, at most {2} are possible"},
    {Error::Cause::PathUtf8Bytes, "一時的な名前でパスに UTF-8 で {1} バイト必要ですが、{2} バイトまでしか使えません", "with the temporary name the path needs {1} bytes of UTF-8, at most {2} are possible"},
    {Error::Cause::NameUtf16Units, "一時的な名前でファイル名に UTF-16 で {1} 単位必要ですが、{2} 単位までしか使えません", "with the temporary name the file name needs {1} UTF-16 units, at most {2} are possible"},
    {Error::Cause::PathUtf16Units, "一時的な名前でパスに UTF-16 で {1} 単位必要ですが、{2} 単位までしか使えません", "with the temporary name the path needs {1} UTF-16 units, at most {2} are possible"},
    {Error::Cause::FolderInTheWay, "同じ名前のフォルダがあります。別の場所に移してください", "a folder has this name; move it away"},
    {Error::Cause::NoFreeName, "{2} までの番号の名前がすべて使われています。不要なファイルを別の場所に移してください", "every name up to {2} is taken; move the files not needed away"},
    {Error::Cause::NameStillTaken, "名前を変更した後もこの名前が残っています (保存先と同じファイルの別の名前であるときなど)", "the name is still there after the rename, as when it and the kept copy are two names of one file"},
    {Error::Cause::KeyNotEncodable, "ファイルの文字コードではキー \"{3}\" の値を表せません", "the file's encoding cannot hold the value of the key \"{3}\""},
    {Error::Cause::FolderMissing, "フォルダがありません", "the folder does not exist"},
    {Error::Cause::DriveNotMapped, "\"{3}\" に対応付けたローカルのフォルダがありません", "no local folder is mapped to \"{3}\""},
    {Error::Cause::NoDriveNotMapped, "ドライブのないパスは、Windows では各クライアントの現在のドライブ上のパスです。\"\\\" に対応付けたローカルのフォルダがありません", "a path without a drive is on each Windows client's current drive; no local folder is mapped to \"\\\""},
    {Error::Cause::CodePageUnsupported, "このシステムはコードページ {4} に対応していません", "code page {4} is not supported on this system"},
    {Error::Cause::NotInCodePage, "コードページ {4} の文字として読めないバイトを含みます", "holds bytes that are no text in code page {4}"},
    {Error::Cause::NoFormInCodePage, "コードページ {4} で表せない文字を含みます", "holds a character that code page {4} cannot hold"},
    {Error::Cause::NotUtf8, "UTF-8 として読めないバイトを含みます", "holds bytes that are no UTF-8"},
};
static_assert(InValueOrder(kCauses) &&
              std::size(kCauses) == 1 + static_cast<std::size_t>(Error::Cause::NotUtf8));

// clang-format on

}  // namespace

// Ready yields an empty string in both languages.
const char* StatusText(SettingsState state, Language language) { return Row(kStates, state).Text(language); }
const char* SkipReasonText(SkipReason reason, Language language) {
  return Row(kSkipReasons, reason).Text(language);
}
const char* CopyFailureText(CopyFailure reason, Language language) {
  return Row(kCopyFailures, reason).Text(language);
}

// The name functions take no language, so a report reads the same whichever language the front end
// uses. Rewording a text is harmless to readers of the report, while changing a name is not.
const char* StateName(SettingsState state) { return Row(kStates, state).name; }
const char* SkipReasonName(SkipReason reason) { return Row(kSkipReasons, reason).name; }
const char* CopyFailureName(CopyFailure reason) { return Row(kCopyFailures, reason).name; }
const char* OutcomeName(RunOutcome outcome) { return Row(kOutcomes, outcome).name; }

const char* RevertOutcomeName(RevertOutcome outcome) { return Row(kRevertOutcomes, outcome).name; }
const char* KeptReasonName(KeptReason reason) { return Row(kKeptReasons, reason).name; }
const char* LeftAloneReasonName(LeftAloneReason reason) { return Row(kLeftAloneReasons, reason).name; }
const char* LeftAloneReasonText(LeftAloneReason reason, Language language) {
  return Row(kLeftAloneReasons, reason).Text(language);
}

// Prefers the precise reason to the general one: for NotConverted with DeviceName in
// `not_converted` the English text is "a name Windows reserves", not "this user was not
// converted".
const char* KeptUserText(const KeptUser& user, Language language) {
  // The second test guards the dereference, since the optional may be empty even for NotConverted.
  // For the other reasons it is ignored.
  if (user.reason == KeptReason::NotConverted && user.not_converted)
    return SkipReasonText(*user.not_converted, language);
  return Row(kKeptReasons, user.reason).Text(language);
}

// For PathBytes with `needed` 300 and `limit` 250 the English result is "the path needs 300 bytes,
// at most 250 are possible".
std::string ErrorDetail(const Error& error, Language language) {
  const auto i = static_cast<std::size_t>(error.cause);
  // Must come before the table is indexed: it also catches a cause beyond the last row, which then
  // falls back to whatever `detail` holds.
  if (error.cause == Error::Cause::System || i >= std::size(kCauses)) return error.detail;
  const CauseWords& words = kCauses[i];
  // The order of this list is what gives the placeholders their meaning, "{1}" to "{4}", so a new
  // figure goes at the end. All four are passed whatever the cause, and the template picks those
  // it names.
  return FillIn(language == Language::Japanese ? words.ja : words.en,
                {std::to_string(error.needed), std::to_string(error.limit), error.subject,
                 std::to_string(error.code_page)});
}

std::string ErrorDetail(const std::optional<Error>& error, Language language) {
  // Dereferencing selects the overload for a plain Error, so this does not call itself.
  return error ? ErrorDetail(*error, language) : std::string();
}

}  // namespace q4t
