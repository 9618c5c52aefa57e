// The installation every benchmark case works on: a single-user settings file of N users with
// 20 keys each, all pointing at one shared data file. Shared by the Linux benchmark and the
// Windows floor program, so both write byte for byte the same per-user files.
#pragma once

#include <string>

namespace q4t::bench {

constexpr int kKeys = 20;
// What FilePath names; the Linux benchmark maps "D:" to a local folder.
constexpr char kSharedDataPath[] = "D:\\Data\\shared.kvt";
constexpr std::size_t kDataFileSize = 4096;

inline std::string UserId(int i) {
  std::string id = "u";
  return id += std::to_string(100000 + i);
}

// The user's section, which is also exactly what the user's own settings file holds.
inline std::string UserSection(int i) {
  std::string s = "[";
  s += UserId(i) + "]\r\n";
  s += std::string("FilePath=") + kSharedDataPath + "\r\n";
  for (int k = 1; k < kKeys; ++k) s += "Key" + std::to_string(k) + "=value " + std::to_string(i * k) + "\r\n";
  return s;
}

// The per-user file when the user was given a copy of the data file.
inline std::string UserSectionWithCopy(int i) {
  std::string s = UserSection(i);
  const std::string shared = kSharedDataPath;
  const std::string own = "D:\\Data\\" + UserId(i) + ".kvt";
  return s.replace(s.find(shared), shared.size(), own);
}

// The user's per-user file some time after the conversion: the user changed one value
// and added a key, which a revert takes back into the single-user file.
inline std::string EditedUserFile(int i) {
  std::string s = UserSection(i);
  const std::string before = "Key1=value ", after = "Key1=changed ";
  s.replace(s.find(before), before.size(), after);
  return s += "Added=new " + std::to_string(i) + "\r\n";
}

inline std::string SettingsFile(int users) {
  std::string s = std::string("[Default]\r\nMU=0\r\nFilePath=") + kSharedDataPath + "\r\n";
  for (int k = 3; k <= kKeys; ++k) s += "Key" + std::to_string(k) + "=default\r\n";
  for (int i = 0; i < users; ++i) s += UserSection(i);
  return s;
}

// The same users listed with no keys at all: every one is skipped (nothing to write), so what a
// run holds per listed user is all there is to see.
inline std::string KeylessSettingsFile(int users) {
  std::string s = std::string("[Default]\r\nMU=0\r\nFilePath=") + kSharedDataPath + "\r\n";
  for (int i = 0; i < users; ++i) s += "[" + UserId(i) + "]\r\n";
  return s;
}

inline std::string DataFile() { return std::string(kDataFileSize, 'd'); }

}  // namespace q4t::bench
