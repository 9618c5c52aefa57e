/*
 * Holds the wording of the messages in two languages and turns one entry into finished text. A
 * caller names a text and a language; Say picks the pattern from the constant table and FillIn
 * puts the arguments into its numbered places. The result is an ordinary string, so it can be the
 * argument of a further call: a list is built first, then handed to the sentence that introduces
 * it. Nothing is kept between calls, and the table is fixed at compile time. A new text needs its
 * enumerator and its row at the same position, or the build stops.
 */
#include "conversion/message_texts.h"

#include <cstddef>

#include "conversion/text_table.h"

namespace q4t {

namespace {

using Row = TextRow<MessageText>;

// A row per text, in the order of MessageText (which a static_assert checks). "{1}", "{2}", ...
// stand for what the message puts in: quoted file names, lists, other texts of this table. A
// list starts with its own line break, so a text ends with ":" where one follows. An English
// text that follows another in the same paragraph starts with its own space.
// clang-format off
constexpr Row kTexts[] = {
    {MessageText::ListBullet,
     "\n・",
     "\n- "},
    {MessageText::ListMore,
     "\n・ほか {1} 件",
     "\n- {1} more"},
    {MessageText::EmptyUserId,
     "(空)",
     "(empty)"},
    {MessageText::None,
     "なし",
     "none"},
    {MessageText::NoneInList,
     "(なし)",
     "(none)"},
    {MessageText::NoFilePath,
     "({1} なし)",
     "(no {1})"},

    {MessageText::NotConverted,
     "変換は実行できませんでした",
     "The conversion was not carried out"},
    {MessageText::KeptSingleUser,
     "{1}は元のままです。シングルユーザモードのまま使用できます。",
     "{1} is as it was: single-user mode goes on working."},
    {MessageText::FinishingStopped,
     "\n\n中断していた変換の続きを行います。ユーザごとの設定ファイル {1} 個は、この変換で書き込む内容と同じため、そのまま使います。",
     "\n\nThis run goes on with a stopped conversion. {1} per-user files already hold what it writes and are used as they are."},
    {MessageText::ExistingFiles,
     "\n\n次のユーザごとの設定ファイルは既にあります。ユーザの設定を書き込み、ファイルにだけある次のキーとセクションはそのまま残ります:{1}",
     "\n\nThese per-user files exist already. The user's settings are written into them, and these keys and sections, which only the file has, stay:{1}"},
    {MessageText::LooksLikeUtf8,
     "注意: {1}はUTF-8で書かれているように見えます。{2}と同じくコードページ{3}として読んでいるため、日本語などのユーザIDは別の文字になります。UTF-8として読むには、q4t-convert に --codepage 65001 を指定して実行してください。",
     "Note: {1} looks like UTF-8. It is read in code page {3}, as {2} reads it, so user IDs in Japanese or other non-ASCII characters become other characters. To read it as UTF-8, run q4t-convert with --codepage 65001."},
    {MessageText::LateChangeUnchecked,
     "\n\nただし、切り替えの後で{1}を確認できませんでした:{2}\n切り替えの間に{3}が変更されていた場合、その変更は{1}にだけあります。{4}を終了してから{1}を確認してください。",
     "\n\nBut {1} could not be checked after the switch:{2}\nIf {3} was changed during the switch, that change is only in {1}. Close {4}, then check {1}."},
    {MessageText::LateChangeCarried,
     "\n\n切り替えの間に{1}が変更されました。変更は{2}に入ったため、次のユーザの設定ファイルに反映しました:{3}",
     "\n\n{1} was changed during the switch. The change went into {2}, so it was carried into the settings files of these users:{3}"},
    {MessageText::LateChangeSkipped,
     "\n\n変更で追加または変更された次のユーザは変換しませんでした。設定は{1}に残っています:{2}",
     "\n\nThese users, added or changed by that change, were not converted. Their settings stay in {1}:{2}"},
    {MessageText::ConfirmTitle,
     "変換を開始します",
     "Ready to convert to multi-user mode"},
    {MessageText::ConfirmSkipped,
     "\n\n次のユーザは変換しません。設定は{1}に残ります:{2}",
     "\n\nThese users will not be converted. Their settings stay in {1}:{2}"},
    {MessageText::ConfirmCopies,
     "\n\n次のデータファイルは複製しません。これらのユーザは共有のデータファイルを引き続き使用します:{1}",
     "\n\nThese data files will not be copied. These users go on using the shared data file:{1}"},
    {MessageText::DoneTitle,
     "変換は終了しました\n\n以前の設定ファイルは{1}として保存しました",
     "The conversion is finished\n\nThe former settings file was kept as {1}."},
    {MessageText::DoneSkipped,
     "\n\n次のユーザは変換しませんでした。設定は{1}に残っています:{2}",
     "\n\nThese users were not converted. Their settings stay in {1}:{2}"},
    {MessageText::DoneCopies,
     "\n\n次のデータファイルは複製できませんでした。これらのユーザは共有のデータファイルを引き続き使用します:{1}",
     "\n\nThese data files could not be copied. These users go on using the shared data file:{1}"},
    {MessageText::DoneUnsure,
     "\n\nただし、ディスクへの書き込みを確認できませんでした:{1}",
     "\n\nBut the system did not confirm that these files reached the disk:{1}"},
    {MessageText::BackupExists,
     "{1}\n\n{2}が既に存在します。以前の変換のバックアップを失わないよう、何も変更していません。",
     "{1}\n\n{2} exists already. Nothing was changed, so that the backup of an earlier conversion is not lost."},
    {MessageText::SettingsChanged,
     "{1}\n\n変換中に{2}が変更されました。設定ファイルは切り替えていません。\n{3}を終了してから、もう一度実行してください。",
     "{1}\n\n{2} was changed during the conversion. The settings file was not switched.\nClose {3}, then run again."},
    {MessageText::WriteFailedBefore,
     "{1}\n\n次のファイルは書き込めません:{2}\n\n{3}\nユーザごとの設定ファイルはまだ何も書き込んでいません。原因を取り除いてから、もう一度実行してください。",
     "{1}\n\nThese files cannot be written:{2}\n\n{3}\nNo per-user file was written yet. Remove the cause, then run again."},
    {MessageText::WriteFailed,
     "{1}\n\n次のファイルを書き込めませんでした:{2}\n\n{3}\n書き込めたユーザごとの設定ファイルは残しています。原因を取り除いてから、もう一度実行してください。",
     "{1}\n\nThese files could not be written:{2}\n\n{3}\nThe per-user files that were written are left in place. Remove the cause, then run again."},
    {MessageText::SwitchFailed,
     "{1}\n\n設定ファイルを切り替えられませんでした:{2}\n\n{3}\n原因を取り除いてから、もう一度実行してください。",
     "{1}\n\nThe settings file could not be switched:{2}\n\n{3}\nRemove the cause, then run again."},
    {MessageText::CopyDataWarning,
     "既存のデータファイルを\"ユーザID.{1}\"としてユーザごとにコピーを作成します。\n元のファイルは削除せず残します。不要な場合は手動で削除してください。",
     "Each user gets a copy of the existing data file, named \"USERID.{1}\".\nThe original file is kept: delete it by hand if it is no longer needed."},
    {MessageText::NoUserToConvert,
     "{1}\n\n{2}に変換できるユーザがいません。切り替えると全員の設定が{3}にしか残らないため、何も変更していません:{4}\n\n{5}\nユーザIDと設定ファイルの文字コードを確認してから、もう一度実行してください。",
     "{1}\n\nNo user in {2} can be converted. Switching would leave everyone's settings in {3} only, so nothing was changed:{4}\n\n{5}\nCheck the user IDs and the encoding of the settings file, then run again."},
    {MessageText::LateChangeNotCarried,
     "変換は終了しましたが、変換中の変更を反映できませんでした\n\n切り替えの間に{1}が変更されました。その変更は{2}にだけあります。次のファイルを読み書きできませんでした:{3}",
     "The conversion is finished, but a change made during it was not carried over\n\n{1} was changed during the switch. That change is only in {2}. These files could not be read or written:{3}"},
    {MessageText::LateChangeNotCarriedUpdated,
     "\n\n次のユーザの設定ファイルには反映しました:{1}",
     "\n\nIt was carried into the settings files of these users:{1}"},
    {MessageText::LateChangeNotCarriedAdvice,
     "\n\n{1}を起動せずに、原因を取り除いてから、{2}を{3}に戻して (今の{3}はマルチユーザモードの印だけを持つファイルです。置き換えてください)、もう一度変換してください。ユーザごとの設定ファイルには{2}の内容が反映されます。",
     "\n\nWithout starting {1}, remove the cause, put {2} back as {3} (the present {3} holds only the multi-user marker: replace it), and convert again. The per-user files then take in what {2} holds."},
    {MessageText::StoppedTitle,
     "変換を中止しました\n\n設定ファイルは切り替えていません。{1}",
     "The conversion was stopped\n\nThe settings file was not switched. {1}"},
    {MessageText::StoppedNothingWritten,
     "\n\nユーザごとの設定ファイルは何も書き込んでいません。",
     "\n\nNo per-user file was written."},
    {MessageText::StoppedCopies,
     "、データファイルの複製を {1} 件",
     " and {1} data copies"},
    {MessageText::StoppedWritten,
     "\n\nユーザごとの設定ファイルを {1} 件{2}書き込みました:{3}\n\n変換を完了するには、もう一度実行してください。書き込んだファイルはそのまま引き継ぎます。\n変換をやめる場合は、これらのファイルを削除してください。",
     "\n\n{1} per-user files{2} were written:{3}\n\nTo finish the conversion, run again: it takes these files over as they are.\nTo give the conversion up, delete these files."},
    {MessageText::StoppedExistedBefore,
     "ただし、次のファイルは以前からあったもので、変換の内容を書き加えました。削除しないでください:{1}",
     " But these files were there before, and the conversion added to them; do not delete them:{1}"},

    {MessageText::DryRunTitle,
     "変換の予定 (何も変更していません):\n",
     "The conversion's plan (nothing was changed):\n"},
    {MessageText::DryRunSkipped,
     "  変換しない: {1} ({2})\n",
     "  not converted: {1} ({2})\n"},
    {MessageText::DryRunNoCopy,
     "  複製しない: {1} : {2} ({3})\n",
     "  no data copy: {1} : {2} ({3})\n"},
    {MessageText::DryRunAdopted,
     "  中断していた変換の続き: {1} 個のファイルをそのまま使う\n",
     "  going on with a stopped conversion: {1} files used as they are\n"},
    {MessageText::DryRunAdoptedFile,
     "  そのまま使う: {1}\n",
     "  used as it is: {1}\n"},
    {MessageText::DryRunExisting,
     "  既にある: {1} (残るキー: {2})\n",
     "  exists already: {1} (keys that stay: {2})\n"},

    {MessageText::NotReverted,
     "切り戻しは実行できませんでした",
     "The revert was not carried out"},
    {MessageText::MoreLines,
     " (ほか{1}行)",
     " ({1} more lines)"},
    {MessageText::AddedPlan,
     "\n\nマルチユーザモードで追加されたユーザを加えます:{1}",
     "\n\nThese users, added in multi-user mode, will be added:{1}"},
    {MessageText::AddedDone,
     "\n\nマルチユーザモードで追加されたユーザを加えました:{1}",
     "\n\nThese users, added in multi-user mode, were added:{1}"},
    {MessageText::KeptPlan,
     "\n\n次のユーザは変換前の設定のままになります:{1}",
     "\n\nThese users will keep their settings from before the conversion:{1}"},
    {MessageText::KeptDone,
     "\n\n次のユーザは変換前の設定のままです:{1}",
     "\n\nThese users keep their settings from before the conversion:{1}"},
    {MessageText::LeftAlonePlan,
     "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みません:{1}",
     "\n\nThese files are not in the form of a per-user file, so they will not be taken in:{1}"},
    {MessageText::LeftAloneDone,
     "\n\n次のファイルはユーザごとの設定ファイルの形ではないため、取り込みませんでした:{1}",
     "\n\nThese files are not in the form of a per-user file, so they were not taken in:{1}"},
    {MessageText::DataCopies,
     "\n\n次のユーザはユーザごとのデータファイルを引き続き使用します:{1}",
     "\n\nThese users go on using their own data file:{1}"},
    {MessageText::NotCarriedPlan,
     "\n\n次の設定は{1}の文字コードで表せない文字を含むため、取り込まず、変換前の値のままにします:{2}",
     "\n\nThese settings hold characters that the encoding of {1} cannot hold, so they will not be taken in and keep their former values:{2}"},
    {MessageText::NotCarriedDone,
     "\n\n次の設定は{1}の文字コードで表せない文字を含むため、取り込まず、変換前の値のままにしました:{2}",
     "\n\nThese settings hold characters that the encoding of {1} cannot hold, so they were not taken in and keep their former values:{2}"},
    {MessageText::OutsidePlan,
     "\n\n次のユーザごとの設定ファイルにはユーザのセクションの外に内容があり、その内容は取り込みません:{1}",
     "\n\nThese per-user files hold content outside the user's section, which will not be taken in:{1}"},
    {MessageText::OutsideDone,
     "\n\n次のユーザごとの設定ファイルにはユーザのセクションの外に内容があり、その内容は取り込みませんでした:{1}",
     "\n\nThese per-user files hold content outside the user's section, which was not taken in:{1}"},
    {MessageText::Utf8Files,
     "\n\n注意: 次のユーザごとの設定ファイルはUTF-8で書かれているように見えます。{1}と同じくコードページ{2}として読んで取り込むため、日本語などの文字は別の文字になります:{3}",
     "\n\nNote: these per-user files look like UTF-8. They are read in code page {2}, as {1} reads them, so Japanese and other non-ASCII characters become other characters:{3}"},
    {MessageText::SetAsidePlan,
     "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更します:{1}",
     "\n\nThe per-user files taken in will be renamed, not deleted:{1}"},
    {MessageText::SetAsideDone,
     "\n\n取り込んだユーザごとの設定ファイルは、削除せず次の名前に変更しました:{1}",
     "\n\nThe per-user files taken in were renamed, not deleted:{1}"},
    {MessageText::StayingPlan,
     "\n\n次のファイルは新しい名前が長すぎるため、そのまま残します。次の変換では、この設定に変換前の設定が加わります:{1}",
     "\n\nThese files will stay as they are, since their new names would be too long. A later conversion adds the former settings to theirs:{1}"},
    {MessageText::StayingDone,
     "\n\n次のファイルは新しい名前が長すぎるため、そのまま残しました。次の変換では、この設定に変換前の設定が加わります:{1}",
     "\n\nThese files stayed as they were, since their new names would be too long. A later conversion adds the former settings to theirs:{1}"},

    {MessageText::RevertFinishing,
     "中断していた切り戻しを完了します\n\n{1}は既にシングルユーザモードです。変換前の設定ファイル{2}を{3}として保存します。{4}",
     "Ready to finish a stopped revert\n\n{1} is in single-user mode already. The former settings file {2} will be kept as {3}.{4}"},
    {MessageText::RevertConfirm,
     "切り戻しを開始します\n\n{1}をシングルユーザモードに戻し、各ユーザの現在の設定をユーザごとの設定ファイルから取り込みます。\n変換前の設定ファイル{2}は{3}として保存します。{4}",
     "Ready to go back to single-user mode\n\n{1} goes back to single-user mode, with each user's current settings taken from the per-user files.\nThe former settings file {2} will be kept as {3}.{4}"},
    {MessageText::Reverted,
     "切り戻しは終了しました\n\n変換前の設定ファイルは{1}として保存しました{2}\n\nユーザごとの設定ファイルとデータファイルは削除せず残しています。",
     "The revert is finished\n\nThe former settings file was kept as {1}.{2}\n\nThe per-user files and data files are left in place, not deleted."},
    {MessageText::RevertFinished,
     "中断していた切り戻しを完了しました\n\n変換前の設定ファイルは{1}として保存しました{2}",
     "The stopped revert is finished\n\nThe former settings file was kept as {1}.{2}"},
    {MessageText::NotMultiUser,
     "マルチユーザモードではありません。切り戻すものはありません",
     "Not in multi-user mode: there is nothing to revert"},
    {MessageText::MarkerHoldsMore,
     "{1}\n\n{2}にマルチユーザモードの印のほかに次の内容があります。切り戻すとこの内容の行き場がなくなるため、何も変更していません:{3}",
     "{1}\n\n{2} holds more than the multi-user marker. A revert would leave this content nowhere to go, so nothing was changed:{3}"},
    {MessageText::NoBackup,
     "{1}\n\n変換前の設定ファイル{2}がありません。何も変更していません。",
     "{1}\n\nThe former settings file {2} is missing. Nothing was changed."},
    {MessageText::BackupUnreadable,
     "{1}\n\n変換前の設定ファイル{2}を読み込めませんでした:{3}\n\n何も変更していません。",
     "{1}\n\nThe former settings file {2} could not be read:{3}\n\nNothing was changed."},
    {MessageText::BackupMultiUser,
     "{1}\n\n変換前の設定ファイル{2}もマルチユーザモードの設定です。シングルユーザモードに戻せないため、何も変更していません。",
     "{1}\n\nThe former settings file {2} is in multi-user mode too. There is no single-user file to go back to, so nothing was changed."},
    {MessageText::FilesChanged,
     "{1}\n\n切り戻し中に次のファイルが変更されました。設定ファイルは切り替えていません:{2}\n\n{3}を終了してから、もう一度実行してください。",
     "{1}\n\nThese files changed during the revert. The settings file was not switched:{2}\n\nClose {3}, then run again."},
    {MessageText::RevertFailedSwitched,
     "切り戻しは完了していません\n\n{1}はシングルユーザモードに戻りましたが、次の操作に失敗しました:{2}\n\n原因を取り除いてから、もう一度切り戻しを実行してください。取り込んだユーザごとの設定ファイルの名前の変更と、変換前の設定ファイル{3}の{4}としての保存を続けます。",
     "The revert is not finished\n\n{1} is back in single-user mode, but this failed:{2}\n\nRemove the cause, then run the revert again: it goes on renaming the per-user files taken in and keeping the former settings file {3} as {4}."},
    {MessageText::RevertFailed,
     "{1}\n\n次の操作に失敗しました:{2}\n\n{3}は元のままです。マルチユーザモードのまま使用できます。\n原因を取り除いてから、もう一度実行してください。",
     "{1}\n\nThis failed:{2}\n\n{3} is as it was: multi-user mode goes on working.\nRemove the cause, then run again."},
    {MessageText::RevertStopped,
     "切り戻しを中止しました\n\n{1}は元のままです。マルチユーザモードのまま使用できます。何も変更していません。\n切り戻すには、もう一度実行してください。",
     "The revert was stopped\n\n{1} is as it was: multi-user mode goes on working. Nothing was changed.\nTo revert, run again."},

    {MessageText::RevertDryRunTitle,
     "切り戻しの予定 (何も変更していません):\n",
     "The revert's plan (nothing was changed):\n"},
    {MessageText::RevertDryRunAdded,
     " (追加)",
     " (added)"},
    {MessageText::RevertDryRunUnchanged,
     " (変更なし)",
     " (unchanged)"},
    {MessageText::RevertDryRunKept,
     "  変換前のまま: {1} ({2})\n",
     "  keeps the former settings: {1} ({2})\n"},
    {MessageText::RevertDryRunLeftAlone,
     "  取り込まない: {1} ({2})\n",
     "  not taken in: {1} ({2})\n"},
    {MessageText::RevertDryRunDataFile,
     "  データファイル: {1} : {2}\n",
     "  own data file: {1} : {2}\n"},
    {MessageText::RevertDryRunNotCarried,
     "  取り込まない値: {1} : {2} ({3})\n",
     "  value not taken in: {1} : {2} ({3})\n"},
    {MessageText::RevertDryRunOutside,
     "  セクション外の内容: {1} ({2}行)\n",
     "  content outside the section: {1} ({2} lines)\n"},
    {MessageText::RevertDryRunUtf8,
     "  UTF-8らしいファイル: {1}\n",
     "  looks like UTF-8: {1}\n"},
    {MessageText::RevertDryRunStaying,
     "  そのまま残す: {1} (新しい名前が長すぎます)\n",
     "  stays as it is: {1} (the new name would be too long)\n"},
};
// clang-format on

static_assert(RowsFollow(kTexts, MessageText::RevertDryRunStaying));

}  // namespace

// Reads the pattern once from left to right and appends to a separate result. What an argument
// brings in goes straight to the result and is not scanned again, so a path that holds "{2}" comes
// out with those three characters intact. Replacing inside one string, argument after argument,
// would lose that. Arguments are found by number and not by position in the text, which lets the
// two languages use them in different orders: the Japanese LooksLikeUtf8 reads {1}, {2}, {3} and
// the English one {1}, {3}, {2}.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string> args) {
  // Captures by reference, which is sound because the lambda is used only inside this call, while
  // the caller's list is still alive. It returns a copy of the argument and uses nothing up, so a
  // pattern may name the same number several times, as LateChangeUnchecked does with {1}.
  auto arg = [&](char digit) -> std::string {
    // Places count from 1 and the list from 0: '1' gives 0 and '9' gives 8. Both uses below come
    // after the test for '1' to '9', so the subtraction cannot go negative and turn into a huge
    // unsigned number.
    const std::size_t n = static_cast<std::size_t>(digit - '1');
    // A number beyond the list gives an empty string, not an error: "{3}" with two arguments just
    // disappears from the text. A caller that passes too few arguments therefore shows a sentence
    // with a gap, and nothing else reports it. The bounds test has to come first, since reading
    // past the end of an initializer_list is undefined.
    return n < args.size() ? *(args.begin() + n) : std::string();
  };
  std::string out;
  // The index moves by one for a plain character. The two branches that recognise a place set it
  // to the closing brace themselves, and this increment then steps over that brace.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only tells that a brace and a digit from 1 to 9 stand here with at least one more character
    // after them; what that character is gets decided below. The length test comes before the
    // reads, so a pattern ending in "{1" is not read past its end: at index 0 with size 2, 0 + 2 <
    // 2 fails and both characters are copied as they are. It is written as an addition because
    // size() - 2 would wrap around for a pattern shorter than two characters. "{0}" is ordinary
    // text, and so is "{10}", whose third character is neither '}' nor '|'; nine arguments are
    // thus the most a pattern can name.
    const bool digit =
        pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9';
    if (digit && pattern[i + 2] == '}') {
      // An empty argument is fine here and leaves no trace. Some texts count on it: in
      // StoppedWritten, {2} directly follows the number, so that the mention of data copies can be
      // there or be left out.
      out += arg(pattern[i + 1]);
      // Moves to the closing brace, and the loop's increment goes past it. In "a{1}b" the place
      // starts at 1, this makes it 3, and the next round reads 'b' at 4.
      i += 2;
      continue;
    }
    // "{2|file was|files were}": the first form when argument 2 is 1, else the second.
    const std::size_t bar =
        digit && pattern[i + 2] == '|' ? pattern.find('|', i + 3) : std::string_view::npos;
    // The search starts at the second bar, so the first form ends at the next '|' and the second
    // at the next '}'. The first form therefore cannot contain '|', nor the second '}'. Without a
    // second bar there is nothing to search from, and "not found" is carried on as it is.
    const std::size_t end = bar == std::string_view::npos ? bar : pattern.find('}', bar);
    // Reached with a valid end only when both the second bar and the closing brace were found.
    // Otherwise the opening brace falls through to the plain copy below, and the characters after
    // it follow in later rounds, so an unfinished place shows up in the text as it was written.
    if (end != std::string_view::npos) {
      // Compares text, not numbers: only exactly "1" takes the first form, while "0", "01" and a
      // missing argument take the second. For "{2|file was|files were}" at index 0 the bar is at
      // 11 and the end at 22: the first form is 8 characters from 3, "file was", and the second 10
      // characters from 12, "files were". The chosen form is copied as it stands, so a place such
      // as "{3}" inside it would not be filled in.
      out += arg(pattern[i + 1]) == "1" ? pattern.substr(i + 3, bar - i - 3)
                                        : pattern.substr(bar + 1, end - bar - 1);
      // Jumps over both forms at once; otherwise the rest of the place would be copied into the
      // text as well.
      i = end;
      continue;
    }
    // Copies a single byte, not a whole character. This keeps the Japanese texts whole, because in
    // UTF-8 each byte of a multi-byte character is 0x80 or above and cannot be mistaken for a
    // brace, a bar or a digit.
    out += pattern[i];
  }
  return out;
}

// Every text goes through FillIn, also one without places, which comes back unchanged. The default
// empty list suits only those: a text with places called without arguments loses them silently.
// For a list of 25 items cut to 20, LinesWhere asks for ListMore with "5", and the English column
// gives a line break and "- 5 more".
std::string Say(Language language, MessageText id, std::initializer_list<std::string> args) {
  // The list is handed on without copying its strings; they belong to the caller's expression and
  // outlive this call. The returned string owns its text and does not depend on them.
  return FillIn(TextOf(kTexts, id, language), args);
}

}  // namespace q4t
