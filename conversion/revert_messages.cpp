// The boxes of going back to single-user mode (messages.h declares them with the conversion's).
#include "conversion/messages.h"

#include "conversion/installation_names.h"
#include "conversion/message_parts.h"
#include "conversion/outcome_terms.h"

namespace q4t {

using namespace message_parts;

namespace {

constexpr char kNotReverted[] = "切り戻しは実行できませんでした";

// "KumoTaba.ini.old.N", the name the backup is kept under, without its folder.
std::string KeptBackupName(const RevertReport& r) {
  return Quoted((kBackupFileName + r.kept_backup_path.substr(r.backup_path.size())).c_str());
}

// A file of the settings folder without its folder: every file set aside lies there.
std::string InFolderName(const RevertReport& r, const std::string& path, unsigned code_page) {
  const std::size_t folder = r.settings_path.size() - std::string_view(kSettingsFileName).size();
  return ForDisplay(path.size() > folder ? path.substr(folder) : path, code_page);
}

std::string WithDetail(std::string line, const std::string& detail) {
  return detail.empty() ? line : line + " (" + detail + ")";
}

// clang-format off

// What becomes of the per-user files read: moved aside, so that a later conversion starts from
// the single-user file alone, or kept where no longer name fits.
std::string SetAsideLists(const std::string& moved, const std::string& staying, bool done) {
  std::string text;
  if (!moved.empty())
    text += std::string(done ? "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更しました:"
                             : "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更します:") + moved;
  if (!staying.empty())
    text += std::string("\n\n次のファイルは新しい名前が長すぎるため、そのまま残") + (done ? "しました" : "します") +
            "。次の変換では、この設定に変換前の設定が加わります:" + staying;
  return text;
}

// The lists both the confirmation and the final box carry.
std::string RevertLists(const RevertReport& r, unsigned code_page, bool done) {
  std::string added = LinesWhere(
      r.reverted, [](const RevertedUser& u) { return u.added; },
      [&](const RevertedUser& u) { return ForDisplay(u.user_id, code_page); });
  std::string kept = Lines(r.kept, [&](const KeptUser& u) {
    return WithDetail(UserForDisplay(u.user_id, code_page) + " : " + KeptUserText(u), u.detail);
  });
  std::string left = Lines(r.left_alone, [&](const LeftAloneFile& f) {
    return WithDetail(ForDisplay(f.file, code_page) + " : " + LeftAloneReasonText(f.reason), f.detail);
  });
  std::string copies = Lines(r.data_copies, [&](const DataCopyUser& u) {
    return ForDisplay(u.user_id, code_page) + " : " + ForDisplay(u.file_path, code_page);
  });
  std::string not_carried = Lines(r.not_carried, [&](const NotCarriedKey& k) {
    return UserForDisplay(k.user_id, code_page) + " : " + ForDisplay(k.key, code_page) + " (" +
           ForDisplay(k.settings_file, code_page) + ")";
  });
  std::string outside = Lines(r.outside_section, [&](const OutsideContent& o) {
    std::string line = ForDisplay(o.settings_file, code_page) + " : ";
    for (std::size_t i = 0; i < o.lines.size(); ++i) line += (i ? " / " : "") + ForDisplay(o.lines[i], code_page);
    if (o.more) line += " (ほか" + std::to_string(o.more) + "行)";
    return line;
  });
  std::string utf8 = Lines(r.looks_like_utf8, [&](const std::string& file) { return ForDisplay(file, code_page); });
  std::string moved = LinesWhere(
      r.set_aside, [](const SetAsideFile& f) { return !f.aside.empty(); },
      [&](const SetAsideFile& f) {
        return InFolderName(r, f.file, code_page) + " → " + InFolderName(r, f.aside, code_page);
      });
  std::string staying = LinesWhere(
      r.set_aside, [](const SetAsideFile& f) { return f.aside.empty(); },
      [&](const SetAsideFile& f) { return InFolderName(r, f.file, code_page); });
  std::string text;
  if (!added.empty())
    text += std::string(done ? "\n\nマルチユーザモードで追加されたユーザを加えました:"
                             : "\n\nマルチユーザモードで追加されたユーザを加えます:") + added;
  if (!kept.empty())
    text += std::string(done ? "\n\n次のユーザは変換前の設定のままです:"
                             : "\n\n次のユーザは変換前の設定のままになります:") + kept;
  if (!left.empty())
    text += std::string(done ? "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みませんでした:"
                             : "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みません:") + left;
  if (!copies.empty()) text += "\n\n次のユーザはユーザごとのデータファイルを引き続き使用します:" + copies;
  if (!not_carried.empty())
    text += std::string("\n\n次の設定は") + Quoted(kSettingsFileName) + "の文字コードで表せない文字を含むため、" +
            (done ? "取り込まず、変換前の値のままにしました:" : "取り込まず、変換前の値のままにします:") + not_carried;
  if (!outside.empty())
    text += std::string("\n\n次のユーザごとの設定ファイルにはユーザのセクションの外に内容があり、") +
            (done ? "その内容は取り込みませんでした:" : "その内容は取り込みません:") + outside;
  if (!utf8.empty())
    text += "\n\n注意: 次のユーザごとの設定ファイルはUTF-8で書かれているように見えます。" +
            std::string(kSettingsName) + "と同じくコードページ" + std::to_string(code_page) +
            "として読んで取り込むため、日本語などの文字は別の文字になります:" + utf8;
  text += SetAsideLists(moved, staying, done);
  return text;
}

}  // namespace

Message RevertConfirmMessage(const RevertReport& plan, unsigned code_page) {
  std::string text;
  if (plan.finishing) {
    text = "中断していた切り戻しを完了します\n\n" +
           Quoted(kSettingsFileName) + "は既にシングルユーザモードです。" +
           "変換前の設定ファイル" + Quoted(kBackupFileName) + "を" + KeptBackupName(plan) + "として保存します。" +
           RevertLists(plan, code_page, false);
  } else {
    text = "切り戻しを開始します\n\n" +
           Quoted(kSettingsFileName) + "をシングルユーザモードに戻し、" +
           "各ユーザの現在の設定をユーザごとの設定ファイルから取り込みます。\n" +
           "変換前の設定ファイル" + Quoted(kBackupFileName) + "は" + KeptBackupName(plan) + "として保存します。" +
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
  const std::string backup = "変換前の設定ファイル" + Quoted(kBackupFileName);
  switch (r.outcome) {
    case RevertOutcome::Reverted: {
      bool clean = r.kept.empty() && r.left_alone.empty() && r.not_carried.empty() && r.looks_like_utf8.empty() &&
                   r.outside_section.empty();
      return {MessageId::Reverted,
              "切り戻しは終了しました\n\n" +
                  std::string("変換前の設定ファイルは") + KeptBackupName(r) + "として保存しました" +
                  RevertLists(r, code_page, true) + "\n\n" +
                  "ユーザごとの設定ファイルとデータファイルは削除せず残しています。",
              clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
    }
    case RevertOutcome::Finished:
      return {MessageId::Reverted,
              "中断していた切り戻しを完了しました\n\n" +
                  std::string("変換前の設定ファイルは") + KeptBackupName(r) + "として保存しました" +
                  RevertLists(r, code_page, true),
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NoSettingsFile:
      return {MessageId::NothingToRevert, StatusText(SettingsState::NoSettingsFile),
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NotMultiUser:
      return {MessageId::NothingToRevert, "マルチユーザモードではありません。切り戻すものはありません",
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::MarkerHoldsMore:
      return refused(Quoted(kSettingsFileName) + "にマルチユーザモードの印のほかに次の内容があります。" +
                     "切り戻すとこの内容の行き場がなくなるため、何も変更していません:" +
                     Lines(r.marker_extra, [&](const std::string& line) { return ForDisplay(line, code_page); }));
    case RevertOutcome::NoBackup:
      return refused(backup + "がありません。何も変更していません。");
    case RevertOutcome::BackupUnreadable:
      return refused(backup + "を読み込めませんでした:" + error + "\n\n何も変更していません。");
    case RevertOutcome::BackupMultiUser:
      return refused(backup + "もマルチユーザモードの設定です。" +
                     "シングルユーザモードに戻せないため、何も変更していません。");
    case RevertOutcome::FilesChanged:
      return {MessageId::RevertStopped,
              std::string(kNotReverted) + "\n\n" +
                  "切り戻し中に次のファイルが変更されました。設定ファイルは切り替えていません:" +
                  Lines(r.changed_files, [&](const std::string& path) { return ForDisplay(path, code_page); }) +
                  "\n\n" + kSettingsName + "を終了してから、もう一度実行してください。",
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Failed:
      if (r.switched)
        return {MessageId::RevertStopped,
                "切り戻しは完了していません\n\n" +
                    Quoted(kSettingsFileName) + "はシングルユーザモードに戻りましたが、" +
                    "次の操作に失敗しました:" + error + "\n\n" +
                    "原因を取り除いてから、もう一度切り戻しを実行してください。" +
                    "取り込んだユーザごとの設定ファイルの名前の変更と、" +
                    backup + "の" + KeptBackupName(r) + "としての保存を続けます。",
                BoxIcon::Error, BoxButtons::Ok};
      return {MessageId::RevertStopped,
              std::string(kNotReverted) + "\n\n" +
                  "次の操作に失敗しました:" + error + "\n\n" +
                  Quoted(kSettingsFileName) + "は元のままです。マルチユーザモードのまま使用できます。\n" +
                  "原因を取り除いてから、もう一度実行してください。",
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Stopped:
      return {MessageId::Stopped,
              "切り戻しを中止しました\n\n" +
                  Quoted(kSettingsFileName) + "は元のままです。マルチユーザモードのまま使用できます。" +
                  "何も変更していません。\n" +
                  "切り戻すには、もう一度実行してください。",
              BoxIcon::Warning, BoxButtons::Ok};
    case RevertOutcome::DryRun:
    case RevertOutcome::Cancelled: break;
  }
  return {MessageId::RevertStopped, "", BoxIcon::Information, BoxButtons::Ok};
}

// clang-format on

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
  for (const NotCarriedKey& k : plan.not_carried)
    text += "  取り込まない値: " + shown(k.user_id) + " : " + shown(k.key) + " (" + shown(k.settings_file) +
            ")\n";
  for (const OutsideContent& o : plan.outside_section)
    text += "  セクション外の内容: " + shown(o.settings_file) + " (" +
            std::to_string(o.lines.size() + o.more) + "行)\n";
  for (const std::string& file : plan.looks_like_utf8) text += "  UTF-8らしいファイル: " + shown(file) + "\n";
  for (const SetAsideFile& f : plan.set_aside)
    text += f.aside.empty() ? "  そのまま残す: " + shown(f.file) + " (新しい名前が長すぎます)\n"
                            : "  " + shown(f.file) + " → " + shown(f.aside) + "\n";
  if (!plan.finishing) text += "  " + shown(plan.settings_path) + " ← " + shown(plan.backup_path) + "\n";
  return text + "  " + shown(plan.backup_path) + " → " + shown(plan.kept_backup_path) + "\n";
}

}  // namespace q4t
