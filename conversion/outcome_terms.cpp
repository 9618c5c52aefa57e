#include "conversion/outcome_terms.h"

#include <cstddef>
#include <iterator>

namespace q4t {

namespace {

// One table per enum: a row per value, in the order of the values (which a static_assert
// checks), with the stable name and the text.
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

// clang-format off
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
    {CopyFailure::SourceIsFolder, "source_is_folder", "複製元はフォルダです"},
    {CopyFailure::SettingsFile, "settings_file", "複製元は設定ファイルです。全員の設定を渡すことになるため複製しません"},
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
    {RunOutcome::Stopped, "stopped", ""},
};
static_assert(InValueOrder(kOutcomes) &&
              std::size(kOutcomes) == 1 + static_cast<std::size_t>(RunOutcome::Stopped));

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
    {RevertOutcome::Stopped, "stopped", ""},
};
static_assert(InValueOrder(kRevertOutcomes) &&
              std::size(kRevertOutcomes) == 1 + static_cast<std::size_t>(RevertOutcome::Stopped));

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

// clang-format on

}  // namespace

const char* StatusText(SettingsState state) { return Row(kStates, state).text; }
const char* SkipReasonText(SkipReason reason) { return Row(kSkipReasons, reason).text; }
const char* CopyFailureText(CopyFailure reason) { return Row(kCopyFailures, reason).text; }

const char* StateName(SettingsState state) { return Row(kStates, state).name; }
const char* SkipReasonName(SkipReason reason) { return Row(kSkipReasons, reason).name; }
const char* CopyFailureName(CopyFailure reason) { return Row(kCopyFailures, reason).name; }
const char* OutcomeName(RunOutcome outcome) { return Row(kOutcomes, outcome).name; }

const char* RevertOutcomeName(RevertOutcome outcome) { return Row(kRevertOutcomes, outcome).name; }
const char* KeptReasonName(KeptReason reason) { return Row(kKeptReasons, reason).name; }
const char* LeftAloneReasonName(LeftAloneReason reason) { return Row(kLeftAloneReasons, reason).name; }
const char* LeftAloneReasonText(LeftAloneReason reason) { return Row(kLeftAloneReasons, reason).text; }

const char* KeptUserText(const KeptUser& user) {
  if (user.reason == KeptReason::NotConverted && user.not_converted)
    return SkipReasonText(*user.not_converted);
  return Row(kKeptReasons, user.reason).text;
}

}  // namespace q4t
