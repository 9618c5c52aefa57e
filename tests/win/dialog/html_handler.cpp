/*
 * Points the .html extension at a test file type in the registry and undoes that on destruction.
 * The constructor saves the extension's earlier state before writing anything, and the destructor
 * uses it to choose what to restore. A move hands the duty to restore to the new object, so the
 * registry is put back once.
 */
#include "html_handler.h"

#include <utility>

#include "test_folder.h"

namespace dialog_test {
namespace {

constexpr wchar_t kExtension[] = L".html";
constexpr wchar_t kTestType[] = L"Q4T.TestPage";

// Yields nothing if the key or its default value is missing, is not a string, or does not fit the
// buffer.
std::optional<std::wstring> DefaultValue(const wchar_t* key) {
  wchar_t value[512];
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  HKEY handle = nullptr;
  if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The size is in bytes and includes the terminator: 12 characters take (12 + 1) * 2 = 26.
  const LSTATUS set =
      ::RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(handle);
  return set == ERROR_SUCCESS;
}

}  // namespace

HtmlHandler HtmlHandler::Recorder(const std::wstring& record) {
  // Both paths are quoted so that spaces do not split them; the shell replaces %1 with the file
  // being opened.
  return HtmlHandler(L"\"" + Wide(Q4T_OPEN_RECORDER) + L"\" \"" + record + L"\" \"%1\"");
}

HtmlHandler HtmlHandler::None() { return HtmlHandler(std::wstring()); }

HtmlHandler::HtmlHandler(const std::wstring& command) {
  HKEY existing = nullptr;
  // The key can exist without a default value, so the two facts are saved separately.
  former_key_ = ::RegOpenKeyExW(HKEY_CLASSES_ROOT, kExtension, 0, KEY_READ, &existing) == ERROR_SUCCESS;
  if (former_key_) ::RegCloseKey(existing);
  former_type_ = DefaultValue(kExtension);
  // Set before the first change, so a setup that fails halfway is still undone.
  restore_ = true;
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kTestType);
  ok_ = SetDefaultValue(kExtension, kTestType) &&
        (command.empty() ? SetDefaultValue(kTestType, L"Q4T test page (no program)")
                         : SetDefaultValue(std::wstring(kTestType) + L"\\shell\\open\\command", command));
}

HtmlHandler::HtmlHandler(HtmlHandler&& other) noexcept
    : ok_(other.ok_),
      restore_(std::exchange(other.restore_, false)),
      former_key_(other.former_key_),
      former_type_(std::move(other.former_type_)) {}

HtmlHandler::~HtmlHandler() {
  if (!restore_) return;
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kTestType);
  // No key before: remove it whole. A key with a type: write the type back. A key without one:
  // delete just the default value.
  if (!former_key_) {
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kExtension);
  } else if (former_type_) {
    SetDefaultValue(kExtension, *former_type_);
  } else {
    ::RegDeleteKeyValueW(HKEY_CLASSES_ROOT, kExtension, nullptr);
  }
}

}  // namespace dialog_test
