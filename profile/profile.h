// The Windows profile (INI) format, read and written by our own engine on every platform.
//
// Reading answers what GetPrivateProfileStringA / GetPrivateProfileIntA would answer for the
// same file: section names and key names in file order, the first of duplicate sections or
// keys winning, names compared ignoring case, white space around names and values trimmed, one
// pair of surrounding quotes stripped, comment lines handled as Windows handles them, a line
// without '=' a key with no value (found, answered as missing, hiding a later key of its name,
// never listed), CR, LF and CRLF line ends, files with a UTF-16LE or UTF-8 byte-order mark
// answered in the ANSI code page. Nothing is ever cut: names, values and lists come back whole.
//
// Writing edits as WritePrivateProfileStringA does on Windows: a new section is appended as
// "[section]\r\nkey=value\r\n", a new key goes after the last entry of its section, an existing
// key's line becomes "key=value" (a line without '=' of the key's name too), and every other
// line keeps its bytes. A key is removed as WritePrivateProfileStringA(section, key, NULL)
// removes it: its line goes, nothing else moves.
#pragma once

#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "profile/file_encoding.h"
#include "profile/numbering.h"

namespace q4t {

class Profile;

// A section's keys read in one pass, as KeyNames and GetString would answer them key by key:
// every listed key in file order (duplicates too, comment lines and lines without '=' not) with
// the value a lookup of its name answers ("" where it finds none). The views point into the
// profile's own bytes for a file in the ANSI code page, and into storage of this object for a
// file that had to be converted; they stay valid until the profile is changed.
class SectionEntries {
 public:
  using Entry = std::pair<std::string_view, std::string_view>;

  const std::vector<Entry>& list() const { return entries_; }
  // Open to changes, for a caller that builds a file from them. Find looks among the entries
  // as read: an entry the caller adds is not found, a value it replaces is answered replaced.
  std::vector<Entry>& list() { return entries_; }
  bool empty() const { return entries_.empty(); }

  // What profile.Value(section, key) answers, from the entries already read instead of a lookup
  // that reads the section's lines again. Answers that the entries cannot give (a comment's
  // name, a file with a byte-order mark) are asked of the profile.
  std::optional<std::string_view> Find(std::string_view key) const;
  // Whether Find answers from the entries alone (a file read as it is, the section's name as a
  // lookup takes it): then SameKey holds too.
  bool Indexed() const { return indexed_; }
  // Whether Find(name) answers the entry of that name itself for every listed name: no two
  // entries are one key, and every name is as a lookup takes it.
  bool EachNameOnce() const { return indexed_ && each_name_once_; }
  // Whether a lookup of every listed name finds a value: none is hidden by a bare key before it
  // (a line without '='), none cut at a NUL after white space goes unfound. False for a section
  // that Find answers by asking the profile; then ask Find.
  bool AllAnswered() const { return indexed_ && all_answered_; }
  // Whether a lookup takes the two names as one key (case of ASCII letters ignored, white space
  // at the ends trimmed). Only for an indexed section.
  bool SameKey(std::string_view a, std::string_view b) const;

 private:
  friend class Profile;
  SectionEntries(const Profile& profile, std::string_view section, const CodePage& code_page)
      : profile_(&profile), section_(section), code_page_(&code_page) {}
  void Index();
  // The entry Find answers for a name as a lookup takes it; only for an indexed section.
  std::optional<std::size_t> FindEntry(std::string_view name) const;

  const Profile* profile_;
  std::string section_;
  const CodePage* code_page_;  // the profile's, of the names in `entries_`
  bool stored_ = false;        // taken as the file stores them (Profile::Form::Stored)
  bool indexed_ = false;
  bool each_name_once_ = true;
  bool all_answered_ = true;
  bool holds_bare_ = false;  // the section holds a bare key (a line without '=')
  std::vector<Entry> entries_;
  // For a section found: the section, and for each entry its name's hash, the key a lookup of
  // its name finds (the first of that name, kNone for none) as the profile numbers them, and
  // whether that key has a value to answer (a bare key has none).
  struct Listed {
    std::uint64_t hash;
    std::uint32_t key;
    bool answered;
  };
  std::uint32_t walked_section_ = ini::kNone;
  std::vector<Listed> listed_;
  // For a long section: the entries by their names' hashes, sorted.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> by_hash_;
  // Lists, unlike deques, take no memory while empty, which they nearly always are; and like
  // them, they never move what they hold.
  std::forward_list<std::string> converted_;
  mutable std::forward_list<std::string> asked_;  // answers taken from the profile
};

class Profile {
 public:
  // Parses `bytes` (a whole file). Never fails: whatever Windows would skip is skipped.
  static Profile Parse(std::string bytes, const CodePage& code_page);
  // A profile with no content, for a file that does not exist yet.
  static Profile Empty(const CodePage& code_page);

  // Every "[name]" line, duplicates and "[]" included; lines before the first belong to none.
  std::vector<std::string> SectionNames() const;
  // Empty when the section is missing or has no keys. Duplicate keys are all listed, comment
  // lines (';') and lines without '=' are not. The section name is taken as given, untrimmed, as the real
  // function takes it when it lists keys.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Whether KeyNames would list anything, without listing.
  bool HasKeys(std::string_view section) const;
  // How a caller takes names and values: in the ANSI code page, where a character the code page
  // lacks becomes '?' as the A functions answer it, or as the file stores them (its own bytes,
  // UTF-8 for a file with a byte-order mark), which loses nothing.
  enum class Form { Ansi, Stored };
  // The section's keys with their values, walked once (see SectionEntries). The section is
  // named in the ANSI code page either way.
  SectionEntries Section(std::string_view section, Form form = Form::Ansi) const;
  // The same entries copied, for a caller that keeps them past the next edit.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  bool HasSection(std::string_view section) const;
  // Value, GetString, GetInt and Set trim white space around the names they are given.
  // The value, or nullopt when the section or key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  // As GetPrivateProfileIntA: leading digits of the value, `def` when missing.
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // As WritePrivateProfileStringA(section, key, value).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // The same with the section, key and value as the file stores them (Form::Stored): a file
  // with a byte-order mark takes every character it can hold, not only the code page's.
  void SetStored(std::string_view section, std::string_view key, std::string_view value);
  // Set(section, key, value) for the section that `walked` holds, walked from this profile: the
  // key is looked for among the entries walked instead of in the section's lines again. Edits
  // made since the walk are taken into account, so the answer is Set's in every case.
  void Set(const SectionEntries& walked, std::string_view key, std::string_view value);
  // As WritePrivateProfileStringA(section, key, NULL), except that a key written more than once
  // in the section loses every line, so that no later duplicate is answered in its place.
  void RemoveKey(std::string_view section, std::string_view key);
  // The same with the section and key as the file stores them (Form::Stored).
  void RemoveStoredKey(std::string_view section, std::string_view key);

  // The lines of the file as read other than the header of the first section `section` and
  // that section's first line of the key `key`: what a file meant to hold that one key holds
  // besides it (comments, other keys and sections, text of any kind), blank lines left out.
  // The first `named` come back with white space at their ends trimmed, in the ANSI code page as
  // every name and value is (a character the code page lacks as the converter answers it); the
  // rest are counted. Read from the file as parsed: later edits do not count.
  struct OtherLines {
    std::vector<std::string> named;
    std::size_t more = 0;
  };
  OtherLines LinesBesides(std::string_view section, std::string_view key, std::size_t named) const;
  // The same for the lines outside the first section `section`: what a file meant to hold that
  // one section holds besides it (lines before the first header, other sections and their
  // lines, a later section of the same name), blank lines left out.
  OtherLines LinesOutside(std::string_view section, std::size_t named) const;

  // The ANSI code page that names and values are given and answered in.
  const CodePage& code_page() const;
  // The encoding the file was read in and is written in, and the code page of its stored text.
  ini::Encoding encoding() const;
  const CodePage& stored_code_page() const;

  // The bytes this profile was parsed from, unchanged by later edits.
  std::string_view SourceBytes() const;

  // How the lines an edit writes end: in CR LF as WritePrivateProfileStringA ends them, or as
  // the file's first line does (CR LF where it has no line break), so that a file written with
  // LF or CR alone does not end up with mixed line ends.
  enum class LineBreaks { Windows, File };
  // The file's bytes, in the encoding it was read in (ANSI, or UTF-16LE / UTF-8 with its BOM).
  std::string Serialize(LineBreaks breaks = LineBreaks::Windows) const;

  Profile(Profile&&) noexcept;
  Profile& operator=(Profile&&) noexcept;
  ~Profile();

 private:
  friend class SectionEntries;
  struct Impl;
  explicit Profile(std::unique_ptr<Impl> impl);
  // Value with the key as the file stores it, answered so too.
  std::optional<std::string> StoredValue(std::string_view section, std::string_view key) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace q4t
