// What a front end (the dialog, the command line) supplies to the conversion run: the list of
// users in its display order, the copy-data choice, and message boxes. The run asks for each
// of them at the moment the dialog would, so both front ends behave the same way.
#pragma once

#include <string>

#include "conversion/language.h"

namespace q4t {

enum class BoxIcon { Information, Warning, Error };
enum class BoxButtons { Ok, OkCancel };  // OkCancel: OK is the default button
enum class Answer { Ok, Cancel };

// Which box this is, so a front end (or a test) can tell them apart without parsing text.
enum class MessageId {
  EmptyList,        // the list is empty
  Confirm,          // before converting (lists the users that will be skipped)
  Done,             // after converting (lists skipped users and copies not made)
  BackupExists,     // a backup from an earlier conversion is in the way: nothing done
  SettingsChanged,  // the settings file changed since it was read: nothing switched
  WriteFailed,      // per-user files could not be written: nothing switched
  SwitchFailed,     // the backup or the fresh settings file could not be put in place
  CopyDataWarning,  // the check box became checked
  NoUserToConvert,  // no user would get a settings file: refused, nothing touched
  RevertConfirm,    // before going back to single-user mode (what is kept, added, left alone)
  Reverted,         // back in single-user mode
  NothingToRevert,  // no settings file, or not in multi-user mode
  RevertRefused,    // the folder cannot be reverted as it is: nothing changed
  RevertStopped,    // files changed, or a file operation failed
  // Switched; a change made during the switch is only in the backup.
  LateChangeNotCarried,
  Stopped,  // a stop was requested: nothing switched (what was written, what to do)
};

// What a run is doing when it reports progress, so that a front end names it without guessing.
enum class ProgressPhase {
  Reading,    // each user's files read before the confirmation (a revert)
  Writing,    // each user's files written after it (a conversion)
  Switching,  // the flush and the switch: one call before them, with the last count
};

struct Message {
  MessageId id;
  std::string text;  // UTF-8; "\n" is a line break
  BoxIcon icon;
  BoxButtons buttons;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The number of list entries, asked again before every pass of the run.
  virtual int UserCount() = 0;
  // Entry `index` of the list, as the exact bytes of the user ID.
  virtual std::string UserAt(int index) = 0;
  // The language of the boxes' texts: the dialog's are Japanese; the command line follows the
  // user's setting.
  virtual Language TextLanguage() { return Language::Japanese; }
  // Whether the copy-data box is checked now; asked afresh for every user.
  virtual bool CopyDataChecked() = 0;
  // Shows a box owned by the dialog with the caption "Q4T" and returns the answer.
  virtual Answer Show(const Message& message) = 0;
  // Called after each user read or written, and once before the switch; the command line
  // shows a progress line, the dialog the text of its button.
  virtual void Progress(ProgressPhase /*phase*/, int /*done*/, int /*total*/) {}
  // Called before the confirmation with how many listed users will be converted and how many
  // not; the command line names them, the dialog's box is fixed.
  virtual void Planned(int /*to_convert*/, int /*not_converted*/) {}
  // Whether the user asked the run to stop (Ctrl+C on the command line). Asked between users
  // and before the switch, never after the switch has begun. The dialog cannot be closed during
  // a run, so it never asks.
  virtual bool StopRequested() { return false; }
};

}  // namespace q4t
