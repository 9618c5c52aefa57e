// The command line's own texts, in Japanese and English: usage errors, the advice that follows
// a box (which file, what to do next), the question, progress words and --help. The boxes'
// own texts are the core's (conversion/message_texts.h, in both languages too) and are not
// repeated here.
#pragma once

#include <initializer_list>
#include <string>

#include "cli/language.h"

namespace q4t::cli {

enum class CliText {
  UsageHint,
  UnknownOption,
  MissingValue,
  BadOption,
  RevertWithCopyData,
  OneFolder,
  EmptyFolder,
  BadMap,
  MapFolderMissing,
  BadCodePage,
  Utf16CodePage,
  FolderMissing,
  NoSettingsFile,
  SettingsUnreadable,
  AlreadyMultiUser,
  NoUsers,
  PathTooLong,
  NoTerminal,
  BackupExists,
  FolderNotWritable,
  Cancelled,
  Stopped,
  StoppedNothingChanged,
  ConfirmFolder,
  Question,
  NoBackupToRevert,
  NotMultiUser,
  MarkerHoldsMore,
  BackupMultiUser,
  MapHint,
  OwnDataFile,
  Reading,
  Converting,
  Switching,
  ReadingUsers,
  Help,
};

// The text of `id` in `language`, with "{1}", "{2}", ... replaced by `args` in order, and
// "{2|one|many}" by the form for argument 2 (English counts: "1 user", "2 users").
std::string Say(Language language, CliText id, std::initializer_list<std::string> args = {});

}  // namespace q4t::cli
