// The Windows profile (INI) format, read and written by our own engine on every platform.
//
// Reading answers what GetPrivateProfileStringA / GetPrivateProfileIntA would answer for the
// same file: section names and key names in file order, the first of duplicate sections or
// keys winning, names compared ignoring case, white space around names and values trimmed, one
// pair of surrounding quotes stripped, comment lines and lines without '=' handled as Windows
// handles them, CR, LF and CRLF line ends, files with a UTF-16LE or UTF-8 byte-order mark
// answered in the ANSI code page. Nothing is ever cut: names, values and lists come back whole.
//
// Writing edits as WritePrivateProfileStringA does on Windows: a new section is appended as
// "[section]\r\nkey=value\r\n", a new key goes after the last entry of its section, an existing
// key's line becomes "key=value", and every other line keeps its bytes. A key is removed as
// WritePrivateProfileStringA(section, key, NULL) removes it: its line goes, nothing else moves.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"

namespace q4t {

class Profile {
 public:
  // Parses `bytes` (a whole file). Never fails: whatever Windows would skip is skipped.
  static Profile Parse(std::string bytes, const CodePage& code_page);
  // A profile with no content, for a file that does not exist yet.
  static Profile Empty(const CodePage& code_page);

  // Every "[name]" line, duplicates and "[]" included; lines before the first belong to none.
  std::vector<std::string> SectionNames() const;
  // Empty when the section is missing or has no keys. Duplicate keys are all listed, comment
  // lines (';') are not. The section name is taken as given, untrimmed, as the real function
  // takes it when it lists keys.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Whether KeyNames would list anything, without listing.
  bool HasKeys(std::string_view section) const;
  // Every key of the section with its value, in file order, as KeyNames and GetString would
  // answer them one by one; one pass over the section instead of a lookup per key.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  // The same entries handed to `visit` one at a time, as views valid only during the call: no
  // copy of the values is made for a file in the ANSI code page, so a section as large as
  // the file is not held twice.
  void VisitEntries(std::string_view section,
                    const std::function<void(std::string_view key, std::string_view value)>& visit) const;
  // The same entries as views that outlive the call: into this profile's own bytes for a file
  // in the ANSI code page (valid until the profile is changed), and into `converted`, which
  // holds what had to be converted, for a file with a byte-order mark.
  std::vector<std::pair<std::string_view, std::string_view>> EntryViews(
      std::string_view section, std::deque<std::string>& converted) const;
  bool HasSection(std::string_view section) const;
  // Value, GetString, GetInt and Set trim white space around the names they are given.
  // The value, or nullopt when the section or key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  // As GetPrivateProfileIntA: leading digits of the value, `def` when missing.
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // As WritePrivateProfileStringA(section, key, value).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // As WritePrivateProfileStringA(section, key, NULL), except that a key written more than once
  // in the section loses every line, so that no later duplicate is answered in its place.
  void RemoveKey(std::string_view section, std::string_view key);

  // The bytes this profile was parsed from, unchanged by later edits.
  std::string_view SourceBytes() const;

  // The file's bytes, in the encoding it was read in (ANSI, or UTF-16LE / UTF-8 with its BOM).
  std::string Serialize() const;

  Profile(Profile&&) noexcept;
  Profile& operator=(Profile&&) noexcept;
  ~Profile();

 private:
  struct Impl;
  explicit Profile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace q4t
