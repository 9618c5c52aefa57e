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
    case SkipReason::NotInCodePage: return "文字として読めないバイトを含みます";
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
  // Only a flush after the switch can have failed here: the files are in place, but the
  // system did not confirm that they reached the disk.
  std::string unsure = Lines(report.write_errors, 20, [&](const Error& e) {
    return Show(e.path, cp) + (e.detail.empty() ? std::string() : " (" + e.detail + ")");
  });
  if (!unsure.empty()) text += "\n\nただし、ディスクへの書き込みを確認できませんでした:" + unsure;
  bool clean = skipped.empty() && copies.empty() && unsure.empty();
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

}  // namespace q4t
