#include "conversion/messages.h"

#include "platform/text.h"

namespace q4t {

namespace {

constexpr char kNotConverted[] = "変換は実行できませんでした";
constexpr char kKeptSingleUser[] = "\"KumoTaba.ini\"は元のままです。シングルユーザモードのまま使用できます。";

std::string Show(const std::string& ansi, unsigned cp) { return AnsiToUtf8ForDisplay(ansi, cp); }

// Lines of a list, cut to `limit` entries with the number of the rest, so a box stays on screen.
template <class Items, class Line>
std::string Lines(const Items& items, std::size_t limit, Line line) {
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

}  // namespace

const char* StatusText(SettingsState state) {
  switch (state) {
    case SettingsState::NoSettingsFile: return "設定は有りません";
    case SettingsState::AlreadyMultiUser: return "既にマルチユーザモードに設定されています";
    case SettingsState::NoUsers: return "利用者は検出されませんでした";
    case SettingsState::PathTooLong: return "設定ファイルのパスが長すぎます";
    case SettingsState::Ready: return "";
  }
  return "";
}

const char* SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::Empty: return "ユーザIDが空です";
    case SkipReason::DotName: return "ファイル名にできないユーザIDです";
    case SkipReason::BadCharacter: return "ファイル名に使えない文字を含みます";
    case SkipReason::TrailingSpaceOrDot: return "末尾が空白またはピリオドです";
    case SkipReason::DeviceName: return "Windowsの予約名です";
    case SkipReason::SettingsName: return "設定ファイルと同じ名前になります";
    case SkipReason::Duplicate: return "大文字小文字だけが異なるユーザIDが先にあります";
    case SkipReason::PathTooLong: return "ファイルのパスが長すぎます";
    case SkipReason::NoKeys: return "設定がありません";
  }
  return "";
}

const char* CopyFailureText(CopyFailure reason) {
  switch (reason) {
    case CopyFailure::SourceMissing: return "複製元のファイルがありません";
    case CopyFailure::TargetExists: return "複製先のファイルが既に存在します";
    case CopyFailure::NoAccess: return "ファイルにアクセスできません";
    case CopyFailure::PathTooLong: return "ファイルのパスが長すぎます";
    case CopyFailure::Other: return "複製できませんでした";
  }
  return "";
}

std::string SkippedLines(const RunReport& report, unsigned cp, std::size_t limit) {
  return Lines(report.skipped, limit, [&](const SkippedUser& s) -> std::string {
    if (s.reason == SkipReason::NoKeys) return {};  // nothing of theirs is left behind
    return (s.user_id.empty() ? std::string("(空)") : Show(s.user_id, cp)) + " : " + SkipReasonText(s.reason);
  });
}

std::string CopyProblemLines(const RunReport& report, unsigned cp, std::size_t limit) {
  return Lines(report.copy_problems, limit, [&](const CopyProblem& p) {
    std::string line = Show(p.user_id, cp) + " : ";
    line += p.source.empty() ? std::string("(FilePath なし)") : Show(p.source, cp);
    if (!p.target.empty()) line += " → " + Show(p.target, cp);
    return line + " (" + CopyFailureText(p.reason) + ")";
  });
}

Message EmptyListMessage() { return {MessageId::EmptyList, kNotConverted, BoxIcon::Error, BoxButtons::Ok}; }

Message ConfirmMessage(const RunReport& plan, unsigned cp) {
  std::string text = "変換を開始します";
  std::string skipped = SkippedLines(plan, cp);
  if (!skipped.empty())
    text += "\n\n次のユーザは変換しません。設定は\"KumoTaba.ini.old\"に残ります:" + skipped;
  return {MessageId::Confirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message DoneMessage(const RunReport& report, unsigned cp) {
  std::string text = "変換は終了しました\n\n以前の設定ファイルは\"KumoTaba.ini.old\"として保存しました";
  std::string skipped = SkippedLines(report, cp);
  std::string copies = CopyProblemLines(report, cp);
  if (!skipped.empty())
    text += "\n\n次のユーザは変換しませんでした。設定は\"KumoTaba.ini.old\"に残っています:" + skipped;
  if (!copies.empty())
    text +=
        "\n\n次のデータファイルは複製できませんでした。これらのユーザは共有のデータファイルを引き続き使用しま"
        "す:" +
        copies;
  bool clean = skipped.empty() && copies.empty();
  return {MessageId::Done, text, clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
}

Message BackupExistsMessage() {
  return {MessageId::BackupExists,
          std::string(kNotConverted) +
              "\n\n\"KumoTaba.ini.old\"が既に存在します。以前の変換のバックアップを失わないよう、"
              "何も変更していません。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SettingsChangedMessage() {
  return {MessageId::SettingsChanged,
          std::string(kNotConverted) +
              "\n\n変換中に\"KumoTaba.ini\"が変更されました。設定ファイルは切り替えていません。\n" +
              "KumoTabaを終了してから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message WriteFailedMessage(const RunReport& report, unsigned cp) {
  std::string lines = Lines(report.write_errors, 20, [&](const Error& e) {
    return Show(e.path, cp) + (e.detail.empty() ? std::string() : " (" + e.detail + ")");
  });
  return {MessageId::WriteFailed,
          std::string(kNotConverted) + "\n\n次のファイルを書き込めませんでした:" + lines + "\n\n" +
              kKeptSingleUser + "\n書き込めたユーザごとの設定ファイルは残しています。" +
              "原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SwitchFailedMessage(const Error& error, unsigned cp) {
  return {MessageId::SwitchFailed,
          std::string(kNotConverted) + "\n\n設定ファイルを切り替えられませんでした:\n・" +
              Show(error.path, cp) + (error.detail.empty() ? std::string() : " (" + error.detail + ")") +
              "\n\n" + kKeptSingleUser + "\n原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message CopyDataWarningMessage() {
  return {MessageId::CopyDataWarning,
          "既存のデータファイルを\"ユーザID.kvt\"としてユーザごとにコピーを作成します。\n"
          "元のファイルは削除せず残します。不要な場合は手動で削除してください。",
          BoxIcon::Warning, BoxButtons::Ok};
}

// Going back to single-user mode.

namespace {

constexpr char kNotReverted[] = "切り戻しは実行できませんでした";

// "KumoTaba.ini.old.N", the name the backup is kept under, without its folder.
std::string KeptName(const RevertReport& r) {
  return "\"" + std::string(kSettingsFileName) + ".old" + r.kept_backup_path.substr(r.backup_path.size()) +
         "\"";
}

std::string ErrorLine(const Error& e, unsigned cp) {
  return "\n・" + (e.path.empty() ? e.operation : Show(e.path, cp)) +
         (e.detail.empty() ? "" : " (" + e.detail + ")");
}

// The lists both the confirmation and the final box carry.
std::string RevertLists(const RevertReport& r, unsigned cp, bool done) {
  std::string text;
  std::string added = Lines(
      r.reverted, 20, [&](const RevertedUser& u) { return u.added ? Show(u.user_id, cp) : std::string(); });
  std::string kept = Lines(r.kept, 20, [&](const KeptUser& u) {
    return (u.user_id.empty() ? std::string("(空)") : Show(u.user_id, cp)) + " : " + KeptReasonText(u) +
           (u.detail.empty() ? "" : " (" + u.detail + ")");
  });
  std::string left = Lines(r.left_alone, 20, [&](const LeftAloneFile& f) {
    return Show(f.file, cp) + " : " + LeftAloneReasonText(f.reason) +
           (f.detail.empty() ? "" : " (" + f.detail + ")");
  });
  std::string copies = Lines(r.data_copies, 20, [&](const DataCopyUser& u) {
    return Show(u.user_id, cp) + " : " + Show(u.file_path, cp);
  });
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

const char* KeptReasonText(const KeptUser& user) {
  switch (user.reason) {
    case KeptReason::NoUserFile: return "ユーザごとの設定ファイルがありません";
    case KeptReason::Unreadable: return "ユーザごとの設定ファイルを読み込めません";
    case KeptReason::NoSection: return "ユーザごとの設定ファイルにこのユーザのセクションがありません";
    case KeptReason::NotConverted:
      return user.not_converted ? SkipReasonText(*user.not_converted) : "変換されていないユーザです";
  }
  return "";
}

const char* LeftAloneReasonText(LeftAloneReason reason) {
  switch (reason) {
    case LeftAloneReason::Unreadable: return "読み込めません";
    case LeftAloneReason::NotOneSection: return "セクションが一つではありません";
    case LeftAloneReason::OtherName: return "セクション名がファイル名と異なります";
    case LeftAloneReason::UnsafeId: return "ユーザIDにできない名前です";
    case LeftAloneReason::SameUserAgain: return "大文字小文字だけが異なるファイルが先にあります";
    case LeftAloneReason::NoKeys: return "設定がありません";
  }
  return "";
}

Message RevertConfirmMessage(const RevertReport& plan, unsigned cp) {
  std::string text;
  if (plan.finishing) {
    text =
        "中断していた切り戻しを完了します\n\n\"KumoTaba.ini\"は既にシングルユーザモードです。"
        "変換前の設定ファイル\"KumoTaba.ini.old\"を" +
        KeptName(plan) + "として保存します。";
  } else {
    text =
        "切り戻しを開始します\n\n\"KumoTaba.ini\"をシングルユーザモードに戻し、各ユーザの現在の設定を"
        "ユーザごとの設定ファイルから取り込みます。\n変換前の設定ファイル\"KumoTaba.ini.old\"は" +
        KeptName(plan) + "として保存します。" + RevertLists(plan, cp, false);
  }
  return {MessageId::RevertConfirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message RevertOutcomeMessage(const RevertReport& r, unsigned cp) {
  auto refused = [](std::string why) {
    return Message{MessageId::RevertRefused, std::string(kNotReverted) + "\n\n" + why, BoxIcon::Error,
                   BoxButtons::Ok};
  };
  switch (r.outcome) {
    case RevertOutcome::Reverted: {
      std::string lists = RevertLists(r, cp, true);
      bool clean = r.kept.empty() && r.left_alone.empty();
      return {MessageId::Reverted,
              "切り戻しは終了しました\n\n変換前の設定ファイルは" + KeptName(r) + "として保存しました" +
                  lists + "\n\nユーザごとの設定ファイルとデータファイルは削除せず残しています。",
              clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
    }
    case RevertOutcome::Finished:
      return {
          MessageId::Reverted,
          "中断していた切り戻しを完了しました\n\n変換前の設定ファイルは" + KeptName(r) + "として保存しました",
          BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NoSettingsFile:
      return {MessageId::NothingToRevert, StatusText(SettingsState::NoSettingsFile), BoxIcon::Information,
              BoxButtons::Ok};
    case RevertOutcome::NotMultiUser:
      return {MessageId::NothingToRevert, "マルチユーザモードではありません。切り戻すものはありません",
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::MarkerHoldsMore:
      return refused(
          "\"KumoTaba.ini\"にマルチユーザモードの印のほかに次の内容があります。切り戻すとこの内容の行き場が"
          "なくなるため、何も変更していません:" +
          Lines(r.marker_extra, 20, [&](const std::string& line) { return Show(line, cp); }));
    case RevertOutcome::NoBackup:
      return refused("変換前の設定ファイル\"KumoTaba.ini.old\"がありません。何も変更していません。");
    case RevertOutcome::BackupUnreadable:
      return refused("変換前の設定ファイル\"KumoTaba.ini.old\"を読み込めませんでした:" +
                     (r.error ? ErrorLine(*r.error, cp) : std::string()) + "\n\n何も変更していません。");
    case RevertOutcome::BackupMultiUser:
      return refused(
          "変換前の設定ファイル\"KumoTaba.ini.old\"もマルチユーザモードの設定です。シングルユーザモードに"
          "戻せないため、何も変更していません。");
    case RevertOutcome::FilesChanged:
      return {MessageId::RevertStopped,
              std::string(kNotReverted) +
                  "\n\n切り戻し中に次のファイルが変更されました。設定ファイルは切り替えていません:" +
                  Lines(r.changed_files, 20, [&](const std::string& path) { return Show(path, cp); }) +
                  "\n\nKumoTabaを終了してから、もう一度実行してください。",
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Failed: {
      std::string line = r.error ? ErrorLine(*r.error, cp) : std::string();
      if (r.switched)
        return {MessageId::RevertStopped,
                "切り戻しは完了していません\n\n\"KumoTaba.ini\"はシングルユーザモードに戻りましたが、"
                "変換前の設定ファイル\"KumoTaba.ini.old\"を" +
                    KeptName(r) + "として保存できませんでした:" + line +
                    "\n\n原因を取り除いてから、もう一度切り戻しを実行してください。",
                BoxIcon::Error, BoxButtons::Ok};
      return {MessageId::RevertStopped,
              std::string(kNotReverted) + "\n\n次の操作に失敗しました:" + line +
                  "\n\n\"KumoTaba.ini\"は元のままです。マルチユーザモードのまま使用できます。\n"
                  "原因を取り除いてから、もう一度実行してください。",
              BoxIcon::Error, BoxButtons::Ok};
    }
    case RevertOutcome::DryRun:
    case RevertOutcome::Cancelled: break;
  }
  return {MessageId::RevertStopped, "", BoxIcon::Information, BoxButtons::Ok};
}

}  // namespace q4t
