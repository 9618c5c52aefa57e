// The boxes of going back to single-user mode (messages.h declares them with the conversion's).
#include "conversion/messages.h"

#include "conversion/installation_names.h"
#include "conversion/message_parts.h"
#include "conversion/message_texts.h"
#include "conversion/outcome_terms.h"

namespace q4t {

using namespace message_parts;

namespace {

using enum MessageText;

// "KumoTaba.ini.old.N", the name the backup is kept under, without its folder.
std::string KeptBackupName(const RevertReport& r) {
  // The kept path is the backup path with an ending added, so cutting off as many bytes as the
  // backup path has leaves that ending: with a kept path of the backup path plus ".2", substr
  // gives ".2", which is put behind the bare file name. The kept path must be at least as long as
  // the backup path, since substr throws when asked to start beyond the end.
  return Quoted((kBackupFileName + r.kept_backup_path.substr(r.backup_path.size())).c_str());
}

// A file of the settings folder without its folder: every file set aside lies there.
std::string InFolderName(const RevertReport& r, const std::string& path, unsigned code_page) {
  // The settings file's path less its own name leaves the folder with its separator, counted in
  // bytes: "D:\tb\" gives 6. The length is then cut from any other path of the same folder,
  // without searching for a separator.
  const std::size_t folder = r.settings_path.size() - std::string_view(kSettingsFileName).size();
  // A path no longer than the folder is shown whole, which also keeps substr from starting past
  // the end.
  return ForDisplay(path.size() > folder ? path.substr(folder) : path, code_page);
}

// An empty detail adds no parentheses, so callers can pass the error text of an entry without
// first asking whether it has any.
std::string WithDetail(std::string line, const std::string& detail) {
  return detail.empty() ? line : line + " (" + detail + ")";
}

// What becomes of the per-user files read: moved aside, so that a later conversion starts from
// the single-user file alone, or kept where no longer name fits.
std::string SetAsideLists(const std::string& moved, const std::string& staying, bool done,
                          Language language) {
  // Each sentence is added only when its list holds something, so with both lists empty the result
  // is empty and the box says nothing of files set aside.
  std::string text;
  if (!moved.empty()) text += Say(language, done ? SetAsideDone : SetAsidePlan, {moved});
  if (!staying.empty()) text += Say(language, done ? StayingDone : StayingPlan, {staying});
  return text;
}

// The lists both the confirmation and the final box carry.
std::string RevertLists(const RevertReport& r, unsigned code_page, bool done, Language language) {
  // Of the reverted users only those created in multi-user mode are named; the others came from
  // the backup and are what the user expects back.
  std::string added = LinesWhere(
      language, r.reverted, [](const RevertedUser& u) { return u.added; },
      [&](const RevertedUser& u) { return ForDisplay(u.user_id, code_page); });
  std::string kept = Lines(language, r.kept, [&](const KeptUser& u) {
    return WithDetail(UserForDisplay(u.user_id, code_page, language) + " : " + KeptUserText(u, language),
                      ErrorDetail(u.error, language));
  });
  std::string left = Lines(language, r.left_alone, [&](const LeftAloneFile& f) {
    return WithDetail(ForDisplay(f.file, code_page) + " : " + LeftAloneReasonText(f.reason, language),
                      ErrorDetail(f.error, language));
  });
  std::string copies = Lines(language, r.data_copies, [&](const DataCopyUser& u) {
    return ForDisplay(u.user_id, code_page) + " : " + ForDisplay(u.file_path, code_page);
  });
  std::string not_carried = Lines(language, r.not_carried, [&](const NotCarriedKey& k) {
    return UserForDisplay(k.user_id, code_page, language) + " : " + ForDisplay(k.key, code_page) + " (" +
           ForDisplay(k.settings_file, code_page) + ")";
  });
  // One line per file: the lines named in the report, parted by " / ", then the number of those
  // not named. With lines a and b and `more` at 3, it reads file : a / b, followed by the
  // MoreLines text for 3.
  std::string outside = Lines(language, r.outside_section, [&](const OutsideContent& o) {
    std::string line = ForDisplay(o.settings_file, code_page) + " : ";
    for (std::size_t i = 0; i < o.lines.size(); ++i)
      line += (i ? " / " : "") + ForDisplay(o.lines[i], code_page);
    if (o.more) line += Say(language, MoreLines, {std::to_string(o.more)});
    return line;
  });
  std::string utf8 = Lines(language, r.looks_like_utf8,
                           [&](const std::string& file) { return ForDisplay(file, code_page); });
  // An empty `aside` means that no new name could be made for the file. This filter and the one
  // for `staying` are exact opposites, so each file set aside or left in place lands in one of the
  // two lists; change them together.
  std::string moved = LinesWhere(
      language, r.set_aside, [](const SetAsideFile& f) { return !f.aside.empty(); },
      [&](const SetAsideFile& f) {
        return InFolderName(r, f.file, code_page) + " → " + InFolderName(r, f.aside, code_page);
      });
  std::string staying = LinesWhere(
      language, r.set_aside, [](const SetAsideFile& f) { return f.aside.empty(); },
      [&](const SetAsideFile& f) { return InFolderName(r, f.file, code_page); });
  // The order of the lists in the box is set here. Lists without entries leave out their heading
  // too, and `done` picks between the wording for what will happen and for what has happened.
  // DataCopies and Utf8Files have one wording for both.
  std::string text;
  if (!added.empty()) text += Say(language, done ? AddedDone : AddedPlan, {added});
  if (!kept.empty()) text += Say(language, done ? KeptDone : KeptPlan, {kept});
  if (!left.empty()) text += Say(language, done ? LeftAloneDone : LeftAlonePlan, {left});
  if (!copies.empty()) text += Say(language, DataCopies, {copies});
  if (!not_carried.empty())
    text += Say(language, done ? NotCarriedDone : NotCarriedPlan, {Quoted(kSettingsFileName), not_carried});
  if (!outside.empty()) text += Say(language, done ? OutsideDone : OutsidePlan, {outside});
  if (!utf8.empty()) text += Say(language, Utf8Files, {kSettingsName, std::to_string(code_page), utf8});
  text += SetAsideLists(moved, staying, done, language);
  return text;
}

}  // namespace

// Both texts are given the same four arguments in the same order, so a placeholder means the same
// in either. The lists are worded as a plan, since nothing has been changed when this is asked.
Message RevertConfirmMessage(const RevertReport& plan, unsigned code_page, Language language) {
  const std::string text = Say(language, plan.finishing ? RevertFinishing : RevertConfirm,
                               {Quoted(kSettingsFileName), Quoted(kBackupFileName), KeptBackupName(plan),
                                RevertLists(plan, code_page, false, language)});
  return {MessageId::RevertConfirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

// Turns the outcome into one box. The pieces that several cases share are built before the switch;
// a case then picks the text, the icon and the id by which a front end tells the boxes apart.
Message RevertOutcomeMessage(const RevertReport& r, unsigned code_page, Language language) {
  const std::string not_reverted = Say(language, NotReverted);
  auto refused = [&](const std::string& text) {
    return Message{MessageId::RevertRefused, text, BoxIcon::Error, BoxButtons::Ok};
  };
  // Without an error this stays empty, and the texts that take it as an argument simply show
  // nothing in its place.
  const std::string error =
      r.error ? Say(language, ListBullet) + PathAndDetail(*r.error, code_page, language) : std::string();
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  switch (r.outcome) {
    case RevertOutcome::Reverted: {
      // Any user kept, file left alone, key not carried, UTF-8 lookalike or content outside the
      // section turns the icon into a warning. Added users, data copies and files set aside do not
      // count: they are listed, but the icon stays Information.
      bool clean = r.kept.empty() && r.left_alone.empty() && r.not_carried.empty() &&
                   r.looks_like_utf8.empty() && r.outside_section.empty();
      return {MessageId::Reverted,
              Say(language, MessageText::Reverted,
                  {KeptBackupName(r), RevertLists(r, code_page, true, language)}),
              clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
    }
    // Shares its id with a full revert, so a front end handles both alike, but the icon does not
    // depend on the lists.
    case RevertOutcome::Finished:
      return {MessageId::Reverted,
              Say(language, RevertFinished, {KeptBackupName(r), RevertLists(r, code_page, true, language)}),
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NoSettingsFile:
      return {MessageId::NothingToRevert, StatusText(SettingsState::NoSettingsFile, language),
              BoxIcon::Information, BoxButtons::Ok};
    case RevertOutcome::NotMultiUser:
      return {MessageId::NothingToRevert, Say(language, MessageText::NotMultiUser), BoxIcon::Information,
              BoxButtons::Ok};
    case RevertOutcome::MarkerHoldsMore:
      return refused(
          Say(language, MessageText::MarkerHoldsMore,
              {not_reverted, settings, Lines(language, r.marker_extra, [&](const std::string& line) {
                 return ForDisplay(line, code_page);
               })}));
    case RevertOutcome::NoBackup: return refused(Say(language, NoBackup, {not_reverted, backup}));
    case RevertOutcome::BackupUnreadable:
      return refused(Say(language, MessageText::BackupUnreadable, {not_reverted, backup, error}));
    case RevertOutcome::BackupMultiUser:
      return refused(Say(language, MessageText::BackupMultiUser, {not_reverted, backup}));
    case RevertOutcome::FilesChanged:
      return {MessageId::RevertStopped,
              Say(language, MessageText::FilesChanged,
                  {not_reverted,
                   Lines(language, r.changed_files,
                         [&](const std::string& path) { return ForDisplay(path, code_page); }),
                   kSettingsName}),
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Failed:
      // After the switch the text can no longer open with "not reverted"; it names the backup and
      // its kept name instead, so the user can find both.
      if (r.switched)
        return {MessageId::RevertStopped,
                Say(language, RevertFailedSwitched, {settings, error, backup, KeptBackupName(r)}),
                BoxIcon::Error, BoxButtons::Ok};
      return {MessageId::RevertStopped, Say(language, RevertFailed, {not_reverted, error, settings}),
              BoxIcon::Error, BoxButtons::Ok};
    case RevertOutcome::Stopped:
      return {MessageId::Stopped, Say(language, MessageText::RevertStopped, {settings}), BoxIcon::Warning,
              BoxButtons::Ok};
    // Neither outcome has a box of its own, so both leave the switch for the empty message below.
    // They are listed rather than caught by a default label, which lets a compiler that checks
    // enum switches point out an outcome added later.
    case RevertOutcome::DryRun:
    case RevertOutcome::Cancelled: break;
  }
  return {MessageId::RevertStopped, "", BoxIcon::Information, BoxButtons::Ok};
}

// Plain text for a dry run, one entry after another in the plan's order. Unlike the boxes, it
// names every reverted user with the file the settings come from, and gives full paths.
std::string RevertDryRunText(const RevertReport& plan, unsigned code_page, Language language) {
  auto shown = [code_page](const std::string& s) { return ForDisplay(s, code_page); };
  std::string text = Say(language, RevertDryRunTitle);
  for (const RevertedUser& u : plan.reverted) {
    text += "  " + shown(u.user_id) + " ← " + shown(u.settings_file);
    if (u.added) text += Say(language, RevertDryRunAdded);
    // PlanOtherFile marks an added user as changed, so this remark and the one above do not meet
    // on one line.
    if (!u.changed) text += Say(language, RevertDryRunUnchanged);
    text += "\n";
  }
  for (const KeptUser& u : plan.kept)
    text += Say(language, RevertDryRunKept, {shown(u.user_id), KeptUserText(u, language)});
  for (const LeftAloneFile& f : plan.left_alone)
    text += Say(language, RevertDryRunLeftAlone, {shown(f.file), LeftAloneReasonText(f.reason, language)});
  for (const DataCopyUser& u : plan.data_copies)
    text += Say(language, RevertDryRunDataFile, {shown(u.user_id), shown(u.file_path)});
  for (const NotCarriedKey& k : plan.not_carried)
    text += Say(language, RevertDryRunNotCarried, {shown(k.user_id), shown(k.key), shown(k.settings_file)});
  // Only the number of lines is given here, those named plus those merely counted: 5 named and 3
  // more make 8.
  for (const OutsideContent& o : plan.outside_section)
    text +=
        Say(language, RevertDryRunOutside, {shown(o.settings_file), std::to_string(o.lines.size() + o.more)});
  for (const std::string& file : plan.looks_like_utf8) text += Say(language, RevertDryRunUtf8, {shown(file)});
  // The + signs bind tighter than the conditional, so the arrow line with its line break is built
  // whole for a file that has a new name.
  for (const SetAsideFile& f : plan.set_aside)
    text += f.aside.empty() ? Say(language, RevertDryRunStaying, {shown(f.file)})
                            : "  " + shown(f.file) + " → " + shown(f.aside) + "\n";
  // A plan that only finishes an earlier revert has no copy from the backup to the settings file
  // to show; the backup's move to its kept name is listed in both cases.
  if (!plan.finishing) text += "  " + shown(plan.settings_path) + " ← " + shown(plan.backup_path) + "\n";
  return text + "  " + shown(plan.backup_path) + " → " + shown(plan.kept_backup_path) + "\n";
}

}  // namespace q4t
