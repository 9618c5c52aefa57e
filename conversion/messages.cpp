#include "conversion/messages.h"

#include "conversion/installation_names.h"
#include "conversion/message_parts.h"
#include "conversion/outcome_terms.h"

namespace q4t {

using namespace message_parts;

namespace {

constexpr char kNotConverted[] = "変換は実行できませんでした";

std::string KeptSingleUser() {
  return Quoted(kSettingsFileName) + "は元のままです。シングルユーザモードのまま使用できます。";
}

// "u001 : 理由" lines of the users not converted.
std::string SkippedLines(const SkippedUsers& skipped, unsigned code_page) {
  return LinesWhere(
      skipped,
      // A user without keys has nothing of theirs left behind.
      [](const SkippedUser& s) { return s.reason != SkipReason::NoKeys; },
      [&](const SkippedUser& s) {
        return UserForDisplay(s.user_id, code_page) + " : " + SkipReasonText(s.reason);
      });
}

// "u001 : 元 → 先 (理由)" lines of the copies not made. With its two paths such a line wraps
// to four or so in a box, so fewer of them fit than of the other lists: twenty pushed the
// confirmation's buttons off the screen.
constexpr std::size_t kCopyProblemsShown = 5;

std::string CopyProblemLines(const RunReport& report, unsigned code_page) {
  return Lines(
      report.copy_problems,
      [&](const CopyProblem& p) {
        std::string line = ForDisplay(p.user_id, code_page) + " : ";
        line +=
            p.source.empty() ? "(" + std::string(kFilePathKey) + " なし)" : ForDisplay(p.source, code_page);
        if (!p.target.empty()) line += " → " + ForDisplay(p.target, code_page);
        return line + " (" + CopyFailureText(p.reason) + ")";
      },
      kCopyProblemsShown);
}

std::string ErrorLines(const std::vector<Error>& errors, unsigned code_page) {
  return Lines(errors, [&](const Error& e) { return PathAndDetail(e, code_page); });
}

std::string UpdatedLines(const LateChange& late, unsigned code_page) {
  return Lines(late.updated, [&](const WrittenUser& u) { return ForDisplay(u.user_id, code_page); });
}

// At most this many of the keys that stay in a per-user file are named; the rest are counted.
constexpr std::size_t kSurvivingNamed = 5;

std::size_t AdoptedCount(const RunReport& plan) {
  std::size_t adopted = 0;
  for (const ExistingUserFile& f : plan.existing_files) adopted += f.adopted ? 1 : 0;
  return adopted;
}

// "B, C, [other] (+2)": what stays in a per-user file merged into.
std::string SurvivingText(const ExistingUserFile& f, unsigned code_page) {
  std::string text;
  for (std::size_t i = 0; i < f.surviving.size() && i < kSurvivingNamed; ++i)
    text += (i ? ", " : "") + ForDisplay(f.surviving[i], code_page);
  if (f.surviving.size() > kSurvivingNamed)
    text += " (+" + std::to_string(f.surviving.size() - kSurvivingNamed) + ")";
  return text;
}

// clang-format off

// What the run does with the per-user files there before it: the files a stopped run wrote are
// taken as they are; the others are merged into, and what of them stays is named.
std::string ExistingFilesText(const RunReport& plan, unsigned code_page) {
  std::string text;
  if (std::size_t adopted = AdoptedCount(plan); adopted > 0)
    text += "\n\n中断していた変換の続きを行います。" +
            std::string("ユーザごとの設定ファイル ") + std::to_string(adopted) + " 個は、" +
            "この変換で書き込む内容と同じため、そのまま使います。";
  std::string merged = LinesWhere(
      plan.existing_files, [](const ExistingUserFile& f) { return !f.adopted; },
      [&](const ExistingUserFile& f) {
        const std::string surviving = SurvivingText(f, code_page);
        return ForDisplay(f.settings_file, code_page) + " : " + (surviving.empty() ? "(なし)" : surviving);
      });
  if (!merged.empty())
    text += "\n\n次のユーザごとの設定ファイルは既にあります。" +
            std::string("ユーザの設定を書き込み、ファイルにだけある次のキーとセクションはそのまま残ります:") + merged;
  return text;
}

// A settings file that looks like UTF-8 but is read in the ANSI code page, as Windows reads it.
std::string LooksLikeUtf8Note(unsigned code_page) {
  return "注意: " + Quoted(kSettingsFileName) + "はUTF-8で書かれているように見えます。" +
         kSettingsName + "と同じくコードページ" + std::to_string(code_page) +
         "として読んでいるため、日本語などのユーザIDは別の文字になります。" +
         "UTF-8として読むには、q4t-convert に --codepage 65001 を指定して実行してください。";
}

// What the final box says of a change another program made to the settings file during the
// switch: carried into the per-user files, or not checked.
std::string LateChangeText(const RunReport& report, unsigned code_page) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  if (!late.found) {
    if (late.errors.empty()) return {};
    return "\n\nただし、切り替えの後で" + backup + "を確認できませんでした:" +
           ErrorLines(late.errors, code_page) +
           "\n切り替えの間に" + settings + "が変更されていた場合、その変更は" + backup + "にだけあります。" +
           kSettingsName + "を終了してから" + backup + "を確認してください。";
  }
  std::string text = "\n\n切り替えの間に" + settings + "が変更されました。" +
                     "変更は" + backup + "に入ったため、次のユーザの設定ファイルに反映しました:";
  std::string updated = UpdatedLines(late, code_page);
  text += updated.empty() ? "\n・(なし)" : updated;
  std::string skipped = SkippedLines(late.skipped, code_page);
  if (!skipped.empty())
    text += "\n\n変更で追加または変更された次のユーザは変換しませんでした。" +
            std::string("設定は") + backup + "に残っています:" + skipped;
  return text;
}

}  // namespace

Message EmptyListMessage() { return {MessageId::EmptyList, kNotConverted, BoxIcon::Error, BoxButtons::Ok}; }

Message ConfirmMessage(const RunReport& plan, unsigned code_page) {
  std::string text = "変換を開始します";
  if (plan.looks_like_utf8) text += "\n\n" + LooksLikeUtf8Note(code_page);
  std::string skipped = SkippedLines(plan.skipped, code_page);
  if (!skipped.empty())
    text += "\n\n次のユーザは変換しません。設定は" + Quoted(kBackupFileName) + "に残ります:" + skipped;
  std::string copies = CopyProblemLines(plan, code_page);
  if (!copies.empty())
    text += "\n\n次のデータファイルは複製しません。" +
            std::string("これらのユーザは共有のデータファイルを引き続き使用します:") + copies;
  text += ExistingFilesText(plan, code_page);
  return {MessageId::Confirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message DoneMessage(const RunReport& report, unsigned code_page) {
  std::string text = "変換は終了しました\n\n以前の設定ファイルは" + Quoted(kBackupFileName) + "として保存しました";
  std::string skipped = SkippedLines(report.skipped, code_page);
  std::string copies = CopyProblemLines(report, code_page);
  if (!skipped.empty())
    text += "\n\n次のユーザは変換しませんでした。設定は" + Quoted(kBackupFileName) + "に残っています:" + skipped;
  if (!copies.empty())
    text += "\n\n次のデータファイルは複製できませんでした。" +
            std::string("これらのユーザは共有のデータファイルを引き続き使用します:") + copies;
  // Only a flush after the switch can have failed here: the files are in place, but the
  // system did not confirm that they reached the disk.
  std::string unsure = ErrorLines(report.write_errors, code_page);
  if (!unsure.empty()) text += "\n\nただし、ディスクへの書き込みを確認できませんでした:" + unsure;
  std::string late = LateChangeText(report, code_page);
  text += late;
  bool clean = skipped.empty() && copies.empty() && unsure.empty() && late.empty();
  return {MessageId::Done, text, clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
}

Message BackupExistsMessage() {
  return {MessageId::BackupExists,
          std::string(kNotConverted) + "\n\n" +
              Quoted(kBackupFileName) + "が既に存在します。" +
              "以前の変換のバックアップを失わないよう、何も変更していません。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SettingsChangedMessage() {
  return {MessageId::SettingsChanged,
          std::string(kNotConverted) + "\n\n" +
              "変換中に" + Quoted(kSettingsFileName) + "が変更されました。設定ファイルは切り替えていません。\n" +
              kSettingsName + "を終了してから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message WriteFailedMessage(const RunReport& report, unsigned code_page, bool nothing_written) {
  return {MessageId::WriteFailed,
          std::string(kNotConverted) + "\n\n" +
              (nothing_written ? "次のファイルは書き込めません:" : "次のファイルを書き込めませんでした:") +
              ErrorLines(report.write_errors, code_page) + "\n\n" +
              KeptSingleUser() + "\n" +
              (nothing_written ? "ユーザごとの設定ファイルはまだ何も書き込んでいません。"
                               : "書き込めたユーザごとの設定ファイルは残しています。") +
              "原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message SwitchFailedMessage(const Error& error, unsigned code_page) {
  return {MessageId::SwitchFailed,
          std::string(kNotConverted) + "\n\n" +
              "設定ファイルを切り替えられませんでした:\n・" + PathAndDetail(error, code_page) + "\n\n" +
              KeptSingleUser() + "\n" +
              "原因を取り除いてから、もう一度実行してください。",
          BoxIcon::Error, BoxButtons::Ok};
}

Message CopyDataWarningMessage() {
  return {MessageId::CopyDataWarning,
          "既存のデータファイルを\"ユーザID." + std::string(kUserDataExtension) + "\"としてユーザごとにコピーを作成します。\n" +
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
    return UserForDisplay(s.user_id, code_page) + " : " + SkipReasonText(s.reason);
  });
  return {MessageId::NoUserToConvert,
          std::string(kNotConverted) + "\n\n" +
              Quoted(kSettingsFileName) + "に変換できるユーザがいません。" +
              "切り替えると全員の設定が" + Quoted(kBackupFileName) + "にしか残らないため、何も変更していません:" +
              users + "\n\n" +
              KeptSingleUser() + "\n" +
              "ユーザIDと設定ファイルの文字コードを確認してから、もう一度実行してください。" +
              (plan.looks_like_utf8 ? "\n\n" + LooksLikeUtf8Note(code_page) : std::string()),
          BoxIcon::Error, BoxButtons::Ok};
}

Message LateChangeNotCarriedMessage(const RunReport& report, unsigned code_page) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  std::string text = "変換は終了しましたが、変換中の変更を反映できませんでした\n\n" +
                     std::string("切り替えの間に") + settings + "が変更されました。" +
                     "その変更は" + backup + "にだけあります。" +
                     "次のファイルを読み書きできませんでした:" + ErrorLines(late.errors, code_page);
  std::string updated = UpdatedLines(late, code_page);
  if (!updated.empty()) text += "\n\n次のユーザの設定ファイルには反映しました:" + updated;
  text += "\n\n" + std::string(kSettingsName) + "を起動せずに、原因を取り除いてから、" +
          backup + "を" + settings + "に戻して (今の" + settings +
          "はマルチユーザモードの印だけを持つファイルです。置き換えてください)、もう一度変換してください。" +
          "ユーザごとの設定ファイルには" + backup + "の内容が反映されます。";
  return {MessageId::LateChangeNotCarried, text, BoxIcon::Error, BoxButtons::Ok};
}

// The settings file is untouched; the files written stay, for a rerun to take over or for the
// user to delete. Files that were there before the run are named apart: deleting them would lose
// what they held before.
Message StoppedMessage(const RunReport& report, unsigned code_page) {
  std::string text = "変換を中止しました\n\n" +
                     std::string("設定ファイルは切り替えていません。") + KeptSingleUser();
  if (report.converted.empty())
    return {MessageId::Stopped, text + "\n\nユーザごとの設定ファイルは何も書き込んでいません。",
            BoxIcon::Warning, BoxButtons::Ok};
  std::size_t copies = 0;
  for (const WrittenUser& u : report.converted) copies += u.data_file.empty() ? 0 : 1;
  std::string files = Lines(report.converted, [&](const WrittenUser& u) {
    if (u.data_file.empty()) return ForDisplay(u.settings_file, code_page);
    return ForDisplay(u.settings_file, code_page) + " , " + ForDisplay(u.data_file, code_page);
  });
  text += "\n\nユーザごとの設定ファイルを " + std::to_string(report.converted.size()) + " 件" +
          (copies ? "、データファイルの複製を " + std::to_string(copies) + " 件" : std::string()) +
          "書き込みました:" + files +
          "\n\n変換を完了するには、もう一度実行してください。書き込んだファイルはそのまま引き継ぎます。" +
          "\n変換をやめる場合は、これらのファイルを削除してください。";
  if (!report.existed_before.empty())
    text += "ただし、次のファイルは以前からあったもので、変換の内容を書き加えました。削除しないでください:" +
            Lines(report.existed_before, [&](const std::string& path) { return ForDisplay(path, code_page); });
  return {MessageId::Stopped, text, BoxIcon::Warning, BoxButtons::Ok};
}

// clang-format on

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
  if (std::size_t adopted = AdoptedCount(plan); adopted > 0)
    text += "  中断していた変換の続き: " + std::to_string(adopted) + " 個のファイルをそのまま使う\n";
  for (const ExistingUserFile& f : plan.existing_files)
    text += f.adopted ? "  そのまま使う: " + shown(f.settings_file) + "\n"
                      : "  既にある: " + shown(f.settings_file) + " (残るキー: " +
                            (f.surviving.empty() ? std::string("なし") : SurvivingText(f, code_page)) + ")\n";
  return text + "  " + shown(plan.settings_path) + " → " + shown(plan.backup_path) + "\n";
}

}  // namespace q4t
