#include "conversion/messages.h"

#include "conversion/installation_names.h"
#include "conversion/message_parts.h"
#include "conversion/message_texts.h"
#include "conversion/outcome_terms.h"

namespace q4t {

using namespace message_parts;

namespace {

using enum MessageText;

std::string SingleUserKept(Language language) {
  return Say(language, MessageText::KeptSingleUser, {Quoted(kSettingsFileName)});
}

// "u001 : 理由" lines of the users not converted.
std::string SkippedLines(const SkippedUsers& skipped, unsigned code_page, Language language) {
  return LinesWhere(
      language, skipped,
      // A user without keys has nothing of theirs left behind.
      [](const SkippedUser& s) { return s.reason != SkipReason::NoKeys; },
      [&](const SkippedUser& s) {
        return UserForDisplay(s.user_id, code_page, language) + " : " + SkipReasonText(s.reason, language);
      });
}

// "u001 : 元 → 先 (理由)" lines of the copies not made. With its two paths such a line wraps
// to four or so in a box, so fewer of them fit than of the other lists: twenty pushed the
// confirmation's buttons off the screen.
constexpr std::size_t kCopyProblemsShown = 5;

std::string CopyProblemLines(const RunReport& report, unsigned code_page, Language language) {
  return Lines(
      language, report.copy_problems,
      [&](const CopyProblem& p) {
        std::string line = ForDisplay(p.user_id, code_page) + " : ";
        line +=
            p.source.empty() ? Say(language, NoFilePath, {kFilePathKey}) : ForDisplay(p.source, code_page);
        if (!p.target.empty()) line += " → " + ForDisplay(p.target, code_page);
        return line + " (" + CopyFailureText(p.reason, language) + ")";
      },
      kCopyProblemsShown);
}

std::string ErrorLines(const std::vector<Error>& errors, unsigned code_page, Language language) {
  return Lines(language, errors, [&](const Error& e) { return PathAndDetail(e, code_page); });
}

std::string UpdatedLines(const LateChange& late, unsigned code_page, Language language) {
  return Lines(language, late.updated,
               [&](const WrittenUser& u) { return ForDisplay(u.user_id, code_page); });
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

// What the run does with the per-user files there before it: the files a stopped run wrote are
// taken as they are; the others are merged into, and what of them stays is named.
std::string ExistingFilesText(const RunReport& plan, unsigned code_page, Language language) {
  std::string text;
  if (std::size_t adopted = AdoptedCount(plan); adopted > 0)
    text += Say(language, FinishingStopped, {std::to_string(adopted)});
  std::string merged = LinesWhere(
      language, plan.existing_files, [](const ExistingUserFile& f) { return !f.adopted; },
      [&](const ExistingUserFile& f) {
        const std::string surviving = SurvivingText(f, code_page);
        return ForDisplay(f.settings_file, code_page) + " : " +
               (surviving.empty() ? Say(language, NoneInList) : surviving);
      });
  if (!merged.empty()) text += Say(language, ExistingFiles, {merged});
  return text;
}

// A settings file that looks like UTF-8 but is read in the ANSI code page, as Windows reads it.
std::string LooksLikeUtf8Note(unsigned code_page, Language language) {
  return Say(language, LooksLikeUtf8, {Quoted(kSettingsFileName), kSettingsName, std::to_string(code_page)});
}

// What the final box says of a change another program made to the settings file during the
// switch: carried into the per-user files, or not checked.
std::string LateChangeText(const RunReport& report, unsigned code_page, Language language) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  if (!late.found) {
    if (late.errors.empty()) return {};
    return Say(language, LateChangeUnchecked,
               {backup, ErrorLines(late.errors, code_page, language), settings, kSettingsName});
  }
  std::string updated = UpdatedLines(late, code_page, language);
  std::string text = Say(
      language, LateChangeCarried,
      {settings, backup, updated.empty() ? Say(language, ListBullet) + Say(language, NoneInList) : updated});
  std::string skipped = SkippedLines(late.skipped, code_page, language);
  if (!skipped.empty()) text += Say(language, LateChangeSkipped, {backup, skipped});
  return text;
}

}  // namespace

Message EmptyListMessage(Language language) {
  return {MessageId::EmptyList, Say(language, NotConverted), BoxIcon::Error, BoxButtons::Ok};
}

Message ConfirmMessage(const RunReport& plan, unsigned code_page, Language language) {
  std::string text = Say(language, ConfirmTitle);
  if (plan.looks_like_utf8) text += "\n\n" + LooksLikeUtf8Note(code_page, language);
  std::string skipped = SkippedLines(plan.skipped, code_page, language);
  if (!skipped.empty()) text += Say(language, ConfirmSkipped, {Quoted(kBackupFileName), skipped});
  std::string copies = CopyProblemLines(plan, code_page, language);
  if (!copies.empty()) text += Say(language, ConfirmCopies, {copies});
  text += ExistingFilesText(plan, code_page, language);
  return {MessageId::Confirm, text, BoxIcon::Information, BoxButtons::OkCancel};
}

Message DoneMessage(const RunReport& report, unsigned code_page, Language language) {
  std::string text = Say(language, DoneTitle, {Quoted(kBackupFileName)});
  std::string skipped = SkippedLines(report.skipped, code_page, language);
  std::string copies = CopyProblemLines(report, code_page, language);
  if (!skipped.empty()) text += Say(language, DoneSkipped, {Quoted(kBackupFileName), skipped});
  if (!copies.empty()) text += Say(language, DoneCopies, {copies});
  // Only a flush after the switch can have failed here: the files are in place, but the
  // system did not confirm that they reached the disk.
  std::string unsure = ErrorLines(report.write_errors, code_page, language);
  if (!unsure.empty()) text += Say(language, DoneUnsure, {unsure});
  std::string late = LateChangeText(report, code_page, language);
  text += late;
  bool clean = skipped.empty() && copies.empty() && unsure.empty() && late.empty();
  return {MessageId::Done, text, clean ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok};
}

Message BackupExistsMessage(Language language) {
  return {MessageId::BackupExists,
          Say(language, MessageText::BackupExists, {Say(language, NotConverted), Quoted(kBackupFileName)}),
          BoxIcon::Error, BoxButtons::Ok};
}

Message SettingsChangedMessage(Language language) {
  return {MessageId::SettingsChanged,
          Say(language, MessageText::SettingsChanged,
              {Say(language, NotConverted), Quoted(kSettingsFileName), kSettingsName}),
          BoxIcon::Error, BoxButtons::Ok};
}

Message WriteFailedMessage(const RunReport& report, unsigned code_page, Language language,
                           bool nothing_written) {
  return {MessageId::WriteFailed,
          Say(language, nothing_written ? WriteFailedBefore : MessageText::WriteFailed,
              {Say(language, NotConverted), ErrorLines(report.write_errors, code_page, language),
               SingleUserKept(language)}),
          BoxIcon::Error, BoxButtons::Ok};
}

Message SwitchFailedMessage(const Error& error, unsigned code_page, Language language) {
  return {MessageId::SwitchFailed,
          Say(language, MessageText::SwitchFailed,
              {Say(language, NotConverted), Say(language, ListBullet) + PathAndDetail(error, code_page),
               SingleUserKept(language)}),
          BoxIcon::Error, BoxButtons::Ok};
}

Message CopyDataWarningMessage(Language language) {
  return {MessageId::CopyDataWarning, Say(language, MessageText::CopyDataWarning, {kUserDataExtension}),
          BoxIcon::Warning, BoxButtons::Ok};
}

// A run in which no user would get a settings file: switching would leave every user's
// settings in the backup only, so it is refused and every user is named with the reason.
Message NoUserToConvertMessage(const RunReport& plan, unsigned code_page, Language language) {
  std::string users = Lines(language, plan.skipped, [&](const SkippedUser& s) {
    return UserForDisplay(s.user_id, code_page, language) + " : " + SkipReasonText(s.reason, language);
  });
  return {MessageId::NoUserToConvert,
          Say(language, MessageText::NoUserToConvert,
              {Say(language, NotConverted), Quoted(kSettingsFileName), Quoted(kBackupFileName), users,
               SingleUserKept(language)}) +
              (plan.looks_like_utf8 ? "\n\n" + LooksLikeUtf8Note(code_page, language) : std::string()),
          BoxIcon::Error, BoxButtons::Ok};
}

Message LateChangeNotCarriedMessage(const RunReport& report, unsigned code_page, Language language) {
  const LateChange& late = report.late_change;
  const std::string settings = Quoted(kSettingsFileName), backup = Quoted(kBackupFileName);
  std::string text = Say(language, MessageText::LateChangeNotCarried,
                         {settings, backup, ErrorLines(late.errors, code_page, language)});
  std::string updated = UpdatedLines(late, code_page, language);
  if (!updated.empty()) text += Say(language, LateChangeNotCarriedUpdated, {updated});
  text += Say(language, LateChangeNotCarriedAdvice, {kSettingsName, backup, settings});
  return {MessageId::LateChangeNotCarried, text, BoxIcon::Error, BoxButtons::Ok};
}

// The settings file is untouched; the files written stay, for a rerun to take over or for the
// user to delete. Files that were there before the run are named apart: deleting them would lose
// what they held before.
Message StoppedMessage(const RunReport& report, unsigned code_page, Language language) {
  std::string text = Say(language, StoppedTitle, {SingleUserKept(language)});
  if (report.converted.empty())
    return {MessageId::Stopped, text + Say(language, StoppedNothingWritten), BoxIcon::Warning,
            BoxButtons::Ok};
  std::size_t copies = 0;
  for (const WrittenUser& u : report.converted) copies += u.data_file.empty() ? 0 : 1;
  std::string files = Lines(language, report.converted, [&](const WrittenUser& u) {
    if (u.data_file.empty()) return ForDisplay(u.settings_file, code_page);
    return ForDisplay(u.settings_file, code_page) + " , " + ForDisplay(u.data_file, code_page);
  });
  text += Say(language, StoppedWritten,
              {std::to_string(report.converted.size()),
               copies ? Say(language, StoppedCopies, {std::to_string(copies)}) : std::string(), files});
  if (!report.existed_before.empty())
    text += Say(language, StoppedExistedBefore,
                {Lines(language, report.existed_before,
                       [&](const std::string& path) { return ForDisplay(path, code_page); })});
  return {MessageId::Stopped, text, BoxIcon::Warning, BoxButtons::Ok};
}

std::string DryRunText(const RunReport& plan, unsigned code_page, Language language) {
  if (plan.outcome == RunOutcome::NoUserToConvert)
    return NoUserToConvertMessage(plan, code_page, language).text + "\n";
  auto shown = [code_page](const std::string& s) { return ForDisplay(s, code_page); };
  std::string text = Say(language, DryRunTitle);
  if (plan.looks_like_utf8) text += "  " + LooksLikeUtf8Note(code_page, language) + "\n";
  for (const WrittenUser& u : plan.converted) {
    text += "  " + shown(u.user_id) + " → " + shown(u.settings_file);
    if (!u.data_file.empty()) text += " , " + shown(u.data_file);
    text += "\n";
  }
  for (const SkippedUser& s : plan.skipped)
    text += Say(language, DryRunSkipped, {shown(s.user_id), SkipReasonText(s.reason, language)});
  for (const CopyProblem& p : plan.copy_problems)
    text +=
        Say(language, DryRunNoCopy, {shown(p.user_id), shown(p.source), CopyFailureText(p.reason, language)});
  if (std::size_t adopted = AdoptedCount(plan); adopted > 0)
    text += Say(language, DryRunAdopted, {std::to_string(adopted)});
  for (const ExistingUserFile& f : plan.existing_files)
    text += f.adopted ? Say(language, DryRunAdoptedFile, {shown(f.settings_file)})
                      : Say(language, DryRunExisting,
                            {shown(f.settings_file),
                             f.surviving.empty() ? Say(language, None) : SurvivingText(f, code_page)});
  return text + "  " + shown(plan.settings_path) + " → " + shown(plan.backup_path) + "\n";
}

}  // namespace q4t
