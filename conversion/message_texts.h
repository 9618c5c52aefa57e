// The texts the core's messages are made of (messages.cpp, revert_messages.cpp,
// message_parts.h), each in Japanese and English, in one table (message_texts.cpp). The
// dialog takes the Japanese column; the command line the user's language. The short texts of
// the outcomes have their own tables, in outcome_terms.cpp.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "conversion/language.h"

namespace q4t {

enum class MessageText {
  // Pieces of every list and name.
  ListBullet,
  ListMore,
  EmptyUserId,
  None,
  NoneInList,
  NoFilePath,
  // The conversion's boxes.
  NotConverted,
  KeptSingleUser,
  FinishingStopped,
  ExistingFiles,
  LooksLikeUtf8,
  LateChangeUnchecked,
  LateChangeCarried,
  LateChangeSkipped,
  ConfirmTitle,
  ConfirmSkipped,
  ConfirmCopies,
  DoneTitle,
  DoneSkipped,
  DoneCopies,
  DoneUnsure,
  BackupExists,
  SettingsChanged,
  WriteFailedBefore,
  WriteFailed,
  SwitchFailed,
  CopyDataWarning,
  NoUserToConvert,
  LateChangeNotCarried,
  LateChangeNotCarriedUpdated,
  LateChangeNotCarriedAdvice,
  StoppedTitle,
  StoppedNothingWritten,
  StoppedCopies,
  StoppedWritten,
  StoppedExistedBefore,
  // The conversion's dry run.
  DryRunTitle,
  DryRunSkipped,
  DryRunNoCopy,
  DryRunAdopted,
  DryRunAdoptedFile,
  DryRunExisting,
  // Going back: the lists of the confirmation (…Plan) and of the final box (…Done).
  NotReverted,
  MoreLines,
  AddedPlan,
  AddedDone,
  KeptPlan,
  KeptDone,
  LeftAlonePlan,
  LeftAloneDone,
  DataCopies,
  NotCarriedPlan,
  NotCarriedDone,
  OutsidePlan,
  OutsideDone,
  Utf8Files,
  SetAsidePlan,
  SetAsideDone,
  StayingPlan,
  StayingDone,
  // Going back: the boxes.
  RevertFinishing,
  RevertConfirm,
  Reverted,
  RevertFinished,
  NotMultiUser,
  MarkerHoldsMore,
  NoBackup,
  BackupUnreadable,
  BackupMultiUser,
  FilesChanged,
  RevertFailedSwitched,
  RevertFailed,
  RevertStopped,
  // Going back: the dry run.
  RevertDryRunTitle,
  RevertDryRunAdded,
  RevertDryRunUnchanged,
  RevertDryRunKept,
  RevertDryRunLeftAlone,
  RevertDryRunDataFile,
  RevertDryRunNotCarried,
  RevertDryRunOutside,
  RevertDryRunUtf8,
  RevertDryRunStaying,
};

// `pattern` with "{1}", "{2}", ... replaced by `args` in order, and "{2|one form|other form}"
// by the first form when argument 2 is "1", else the second (English counts). What an argument
// holds (an ID, a path) is put in as it is and never read for "{n}" itself.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string> args);

// The text of `id` in `language`, filled in with `args`.
std::string Say(Language language, MessageText id, std::initializer_list<std::string> args = {});

}  // namespace q4t
