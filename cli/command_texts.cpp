/*
 * Holds the command line's messages in Japanese and English and builds the one asked for. A row is
 * a CliText value, then the Japanese text, then the English one; Say picks the row and the
 * language and puts the caller's arguments in the numbered places. Both texts of a row are filled
 * from the same arguments, so a number must mean the same thing in each, though the order in the
 * sentence may differ. The rows follow the order of CliText, with Help as the last, and the
 * static_assert after the table holds them to it. A new message therefore needs its row at the
 * matching place.
 */
#include "cli/command_texts.h"

#include "conversion/message_texts.h"
#include "conversion/text_table.h"

namespace q4t::cli {

namespace {

using Row = TextRow<CliText>;

// clang-format off
constexpr Row kTexts[] = {
    {CliText::UsageHint,
     "使い方は q4t-convert --help で確かめてください。",
     "See q4t-convert --help for the usage."},
    {CliText::UnknownOption,
     "q4t-convert: 不明なオプションです: {1}",
     "q4t-convert: unknown option: {1}"},
    {CliText::MissingValue,
     "q4t-convert: オプション {1} には値が必要です",
     "q4t-convert: option {1} needs a value"},
    {CliText::BadOption,
     "q4t-convert: オプションを読み取れません: {1}",
     "q4t-convert: cannot read the options: {1}"},
    {CliText::RevertWithCopyData,
     "q4t-convert: --revert と --copy-data は同時に指定できません",
     "q4t-convert: --revert takes no --copy-data"},
    {CliText::OneFolder,
     "q4t-convert: フォルダは一つだけ指定してください",
     "q4t-convert: give only one FOLDER"},
    {CliText::EmptyFolder,
     "q4t-convert: フォルダの指定が空です",
     "q4t-convert: FOLDER is empty"},
    {CliText::BadMap,
     "q4t-convert: --map は X:=DIR の形で指定してください: {1}",
     "q4t-convert: --map takes the form X:=DIR: {1}"},
    {CliText::MapFolderMissing,
     "q4t-convert: --map {1}: フォルダ \"{2}\" がありません。{1} の内容がある Linux のフォルダを指定してください。",
     "q4t-convert: --map {1}: there is no folder \"{2}\". Give the Linux folder that holds what {1} holds."},
    {CliText::BadCodePage,
     "q4t-convert: コードページ {1} は使えません。932 (Shift_JIS) や 65001 (UTF-8) など、このシステムが知っているコードページを指定してください。",
     "q4t-convert: code page {1} cannot be used. Give a code page this system knows, such as 932 (Shift_JIS) or 65001 (UTF-8)."},
    {CliText::Utf16CodePage,
     "q4t-convert: コードページ {1} (UTF-16) は指定できません。UTF-16 の KumoTaba.ini はバイト順マークで見分けて読みます。ファイルの写しを取ってから、バイト順マーク付きの UTF-16 (メモ帳の「UTF-16 LE」または「Unicode」) で保存し直し、--codepage を付けずにもう一度実行してください。",
     "q4t-convert: code page {1} (UTF-16) cannot be given: a UTF-16 KumoTaba.ini is recognised by its byte-order mark. Keep a copy of the file, save it as UTF-16 with a byte-order mark (Notepad: \"UTF-16 LE\" or \"Unicode\"), then run again without --codepage."},
    {CliText::FolderMissing,
     "フォルダ \"{1}\" を開けません: {2}\nフォルダの名前を確かめて、もう一度実行してください。何も変更していません。",
     "Cannot open the folder \"{1}\": {2}\nCheck the folder's name and run again. Nothing was changed."},
    {CliText::NoSettingsFile,
     "\"{1}\" がありません。KumoTaba.ini のあるフォルダを指定してください。",
     "There is no \"{1}\". Give the folder that holds KumoTaba.ini."},
    {CliText::SettingsUnreadable,
     "\"{1}\" を読めません: {2}\n読み取りの権限を確かめ、KumoTaba が開いていれば終了してから、もう一度実行してください。何も変更していません。",
     "Cannot read \"{1}\": {2}\nCheck that you may read it, close KumoTaba if it has the file open, and run again. Nothing was changed."},
    {CliText::AlreadyMultiUser,
     "\"{1}\" は既にマルチユーザモードです。シングルユーザモードに戻すには q4t-convert --revert を実行してください。",
     "\"{1}\" is in multi-user mode already. To go back to single-user mode, run q4t-convert --revert."},
    {CliText::NoUsers,
     "\"{1}\" にはユーザのセクションがありません。変換するものはありません。",
     "\"{1}\" has no user sections: there is nothing to convert."},
    {CliText::PathTooLong,
     "\"{1}\" のパスが長すぎます。短いパスのフォルダに移してから、もう一度実行してください。",
     "The path \"{1}\" is too long. Move the folder to a shorter path and run again."},
    {CliText::NoTerminal,
     "q4t-convert: 確認のための端末がありません。確認なしで実行するには --yes を指定してください。何も変更していません。",
     "q4t-convert: no terminal to confirm on. Give --yes to run without asking. Nothing was changed."},
    {CliText::BackupExists,
     "\"{1}\" の内容を確かめてから、名前を変えるか別の場所に移して、もう一度実行してください。",
     "Check \"{1}\", rename it or move it elsewhere, then run again."},
    {CliText::FolderNotWritable,
     "フォルダ \"{1}\" にファイルを作れません: {2}\n実行すると変換は書き込みの途中で止まります。フォルダへの書き込みの権限を確かめてから、もう一度実行してください。何も変更していません。",
     "Cannot create files in the folder \"{1}\": {2}\nA real run would stop at its first write. Check that you may write to the folder, then run again. Nothing was changed."},
    {CliText::Cancelled,
     "キャンセルしました。何も変更していません。",
     "Cancelled. Nothing was changed."},
    {CliText::Stopped,
     "中止しました。\"{1}\" は切り替えていません。ユーザごとの設定ファイル {2} 件を書き込みました。完了するには、もう一度 q4t-convert を実行してください (書き込んだファイルを引き継ぎます)。変換をやめる場合は、この実行で作成した {3} 件のファイルを削除してください (上の一覧。--json では \"stopped_files\" にすべて)。",
     "Stopped: \"{1}\" was not switched. {2} per-user {2|file was|files were} written. To finish, run q4t-convert again: it takes them over. To leave the folder as it was instead, delete the {3} {3|file|files} this run created (listed above; all of them under \"stopped_files\" with --json)."},
    {CliText::StoppedNothingChanged,
     "中止しました。何も変更していません。",
     "Stopped. Nothing was changed."},
    {CliText::ConfirmFolder,
     "フォルダ \"{1}\": {2} 人のユーザを変換します ({3} 人は変換しません)。",
     "Folder \"{1}\": {2} {2|user|users} to convert ({3} not converted)."},
    {CliText::Question,
     "続行しますか? (y/N) ",
     "Continue? (y/N) "},
    {CliText::NoBackupToRevert,
     "\"{1}\" がないため、戻す先がありません。変換前の設定ファイルをこの名前で置いてから、もう一度実行してください。",
     "There is no \"{1}\" to go back to. Put the former settings file under that name and run again."},
    {CliText::NotMultiUser,
     "\"{1}\" はシングルユーザモードです。変換するには --revert を付けずに実行してください。",
     "\"{1}\" is in single-user mode. To convert it, run without --revert."},
    {CliText::MarkerHoldsMore,
     "\"{1}\" を開いて上の行を確かめてください。必要な内容は別のファイルに写し、\"{1}\" には [Default] セクションの MU=1 だけを残してから、もう一度 q4t-convert --revert を実行してください。",
     "Open \"{1}\" and look at the lines above. Copy what you need of them to another file, leave only MU=1 in its [Default] section, then run q4t-convert --revert again."},
    {CliText::BackupMultiUser,
     "\"{1}\" は変換前の設定ファイルではありません。このファイルを別の名前に変え、変換前の設定ファイル (以前の切り戻しで保存された KumoTaba.ini.old.N や、手元の控えなど) をこの名前で置いてから、もう一度 q4t-convert --revert を実行してください。",
     "\"{1}\" is not the former settings file. Rename it, put the former settings file (a KumoTaba.ini.old.N an earlier revert kept, or a copy you made) under its name, then run q4t-convert --revert again."},
    {CliText::MapHint,
     "{1}: \"{2}\" は {3} 上のファイルです。{3} の内容がある Linux のフォルダを --map {4}=DIR で指定してください。",
     "{1}: \"{2}\" is on {3}. Give the Linux folder that holds what {3} holds with --map {4}=DIR."},
    {CliText::OwnDataFile,
     "{1}: データファイル \"{2}\" は既にこのユーザ専用のファイルです。複製しません。",
     "{1}: the data file \"{2}\" is already this user's own file: no copy is made."},
    {CliText::Reading,
     "\"{1}\" を読み込んでいます...",
     "Reading \"{1}\"..."},
    {CliText::Converting,
     "変換中",
     "Converting"},
    {CliText::Switching,
     "設定ファイルを切り替えています...",
     "Switching the settings file..."},
    {CliText::ReadingUsers,
     "読み込み中",
     "Reading"},
    {CliText::Help,
     "使い方: q4t-convert [--copy-data] [--dry-run] [-y] [--json] [--codepage N] [--map X:=DIR]... [FOLDER]\n"
     "        q4t-convert --revert [--dry-run] [-y] [--json] [--codepage N] [--map X:=DIR]... [FOLDER]\n"
     "\n"
     "FOLDER (既定: 現在のフォルダ) の KumoTaba.ini をマルチユーザモードに変換します。\n"
     "\n"
     "  --copy-data     ユーザごとにデータファイルの複製 (ユーザID.kvt) を作る\n"
     "  --revert        シングルユーザモードに戻す (何も削除しない)\n"
     "  --dry-run       予定と、実行すると止まる理由を表示する。何も変更しない\n"
     "  -y, --yes       確認しない\n"
     "  --json          結果を一つの JSON オブジェクトとして標準出力に書く\n"
     "  --codepage N    KumoTaba.ini のコードページ (既定: Windows では ANSI コードページ、ほかでは 932)\n"
     "  --map X:=DIR    X: (または \\\\server\\share) 以下の FilePath を DIR で探す (Linux)\n"
     "  -h, --help      この説明    --version  版\n"
     "\n"
     "終了コード: 0 変換した (--dry-run: 変換できる)、1 変換するものがない、2 使い方の誤り、\n"
     "3 中止した (メッセージ参照)、4 キャンセルした、5 変換したがデータファイルの複製を作れないユーザがいる\n"
     "(--dry-run: 作れない予定)、130 Ctrl+C で中止した (切り替えていません。もう一度実行すると完了します)。\n"
     "--revert も同じ。詳しくは man q4t-convert。\n"
     "英語で表示するには LANG=C を指定してください。\n",
     "Usage: q4t-convert [--copy-data] [--dry-run] [-y] [--json] [--codepage N] [--map X:=DIR]... [FOLDER]\n"
     "       q4t-convert --revert [--dry-run] [-y] [--json] [--codepage N] [--map X:=DIR]... [FOLDER]\n"
     "\n"
     "Converts KumoTaba.ini in FOLDER (default: the current folder) to multi-user mode.\n"
     "\n"
     "  --copy-data     give every user a private copy of the data file (USERID.kvt)\n"
     "  --revert        back to single-user mode (nothing is deleted)\n"
     "  --dry-run       show the plan, or why a run would stop; change nothing\n"
     "  -y, --yes       do not ask\n"
     "  --json          write the outcome as one JSON object on standard output\n"
     "  --codepage N    code page of KumoTaba.ini (default: the ANSI code page on Windows, 932 elsewhere)\n"
     "  --map X:=DIR    look for FilePath values under X: (or \\\\server\\share) in DIR (Linux)\n"
     "  -h, --help      this text    --version  the version\n"
     "\n"
     "Exit codes: 0 converted (--dry-run: possible), 1 nothing to convert, 2 usage error,\n"
     "3 stopped (see the message), 4 cancelled, 5 converted but some data copies not made\n"
     "(--dry-run: would not be made), 130 stopped by Ctrl+C (nothing switched; run again to\n"
     "finish); the same with --revert. See man q4t-convert.\n"
     "For Japanese, set LANG=ja_JP.UTF-8.\n"},
};
// clang-format on

static_assert(RowsFollow(kTexts, CliText::Help));

}  // namespace

// Places count from 1 in the order of `args`: ConfirmFolder with {"/k", "3", "1"} reads in English
// as: Folder "/k": 3 users to convert (1 not converted). Numbers have to be turned into strings by
// the caller. Since all arguments are strings, two of them exchanged still compile and give a
// wrong message, so check the order against the row. Pass as many as the highest number in the
// text, which is four for MapHint; Help has no places and takes none. The result is a new string
// that belongs to the caller.
std::string Say(Language language, CliText id, std::initializer_list<std::string> args) {
  return FillIn(TextOf(kTexts, id, language), args);
}

}  // namespace q4t::cli
