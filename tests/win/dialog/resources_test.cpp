// The resources of the built Q4T.exe, read back from the executable the way Windows reads
// them: dialog template 102 decoded field by field, icon group 128, the version block and
// the manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "installation.h"
#include "res/resource.h"
#include "test_folder.h"

namespace dialog_test {
// The numbers the resources are known by: the other dialog tests use the names.
static_assert(IDD_CONVERT_DIALOG == 102 && IDI_APP_ICON == 128 && IDC_USER_LIST == 1001 &&
              IDC_COPY_DATA == 1002 && IDC_REVERT == 1003);

namespace {

// The bytes of one resource of the program under test.
class ProgramResources {
 public:
  // Maps the executable for its resources without running its code. Check ok() before calling Get:
  // with a null module FindResourceW would search the test's own executable.
  ProgramResources()
      : module_(::LoadLibraryExW(ProgramUnderTest().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ProgramResources() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  bool ok() const { return module_ != nullptr; }
  std::optional<std::string> Get(LPCWSTR type, WORD id) const {
    HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module_, found);
    const char* data = static_cast<const char*>(::LockResource(loaded));
    if (data == nullptr) return std::nullopt;
    // The bytes are copied, so the result stays valid after the module is freed.
    return std::string(data, ::SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

// Sequential little-endian reading of a resource.
class Reader {
 public:
  // Keeps a reference only: the string has to outlive the Reader.
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  void Seek(std::size_t at) { at_ = at; }
  // Rounds up to a multiple of 4 counted from the start of the resource: 13 becomes 16, and 16
  // stays.
  void AlignTo4() { at_ = (at_ + 3) & ~static_cast<std::size_t>(3); }
  // Reads `size` bytes, at most 4, lowest first: 34 12 gives 0x1234. A read beyond the end returns
  // 0, leaves the position alone and clears ok() for good, so a caller can parse on and check once
  // afterwards.
  uint32_t Get(int size) {
    if (at_ + size > bytes_.size()) {
      ok_ = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += size;
    return v;
  }
  uint16_t Word() { return static_cast<uint16_t>(Get(2)); }
  uint32_t Dword() { return Get(4); }
  int16_t Short() { return static_cast<int16_t>(Get(2)); }
  std::wstring String() {
    std::wstring s;
    // A failed Word() also returns 0, so a string without a terminator ends the loop too, with
    // ok() false.
    while (ok_) {
      const wchar_t c = static_cast<wchar_t>(Word());
      if (c == 0) break;
      s.push_back(c);
    }
    return s;
  }
  // A field that is absent (0), an ordinal (0xFFFF n, shown as "#n") or a string.
  std::wstring StringOrOrdinal() {
    const uint16_t first = Word();
    if (first == 0) return {};
    if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
    // The word was already the first character of the string, so step back and let String() read
    // it again.
    at_ -= 2;
    return String();
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The predefined control classes, which a template may name by ordinal.
std::wstring ClassOf(const std::wstring& field) {
  static const std::map<std::wstring, std::wstring> ordinals = {
      {L"#128", L"BUTTON"},  {L"#129", L"EDIT"},      {L"#130", L"STATIC"},
      {L"#131", L"LISTBOX"}, {L"#132", L"SCROLLBAR"}, {L"#133", L"COMBOBOX"}};
  auto it = ordinals.find(field);
  if (it != ordinals.end()) return it->second;
  // Window class names ignore case, so a name spelled out is raised to the same form as the
  // table's values.
  std::wstring upper = field;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(::towupper(c));
  return upper;
}

// One control as stored in the template. The id is signed so that 0xFFFFFFFF, stored for a static
// text, reads as -1. The defaulted comparison covers every field, which lets the test compare
// whole lists.
struct TemplateItem {
  uint32_t help_id, ex_style, style;
  int16_t x, y, cx, cy;
  int32_t id;
  std::wstring cls, text;
  uint16_t extra;
  bool operator==(const TemplateItem&) const = default;
};

// gtest finds this operator and uses it to print the items when two lists differ; styles come out
// in hexadecimal, as they are easiest to check against the flags.
std::ostream& operator<<(std::ostream& os, const TemplateItem& i) {
  return os << "{id " << i.id << ", " << Utf8(i.cls) << " \"" << Utf8(i.text) << "\", style 0x" << std::hex
            << i.style << ", ex 0x" << i.ex_style << std::dec << ", " << i.x << "," << i.y << " " << i.cx
            << "x" << i.cy << ", help " << i.help_id << ", extra " << i.extra << "}";
}

// Each read moves the shared position, the ones inside EXPECT_EQ included, so the checks have to
// stay in the order of the stored fields. Dropping one would shift all that follow.
TEST(Resources, DialogTemplate102IsTheExtendedTemplateOfTheConversionDialog) {
  ProgramResources resources;
  ASSERT_TRUE(resources.ok());
  auto bytes = resources.Get(RT_DIALOG, IDD_CONVERT_DIALOG);
  ASSERT_TRUE(bytes.has_value());
  Reader r(*bytes);
  EXPECT_EQ(r.Word(), 1);             // version of the extended template
  EXPECT_EQ(r.Word(), 0xFFFF);        // its signature
  EXPECT_EQ(r.Dword(), 0u);           // help id
  EXPECT_EQ(r.Dword(), 0x00040000u);  // WS_EX_APPWINDOW
  const uint32_t style = r.Dword();
  EXPECT_EQ(style, 0x90C800C0u);  // WS_POPUP WS_VISIBLE WS_CAPTION WS_SYSMENU DS_MODALFRAME DS_SETFONT
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  const uint16_t count = r.Word();
  // The next four are x, y, width and height, in dialog units rather than pixels.
  EXPECT_EQ(r.Short(), 0);
  EXPECT_EQ(r.Short(), 0);
  EXPECT_EQ(r.Short(), 170);
  EXPECT_EQ(r.Short(), 195);
  EXPECT_EQ(r.StringOrOrdinal(), L"");  // no menu
  EXPECT_EQ(r.StringOrOrdinal(), L"");  // the standard dialog class
  EXPECT_EQ(Utf8(r.String()), "Q4T");
  // The font fields from here to the face name are present because the style contains DS_SETFONT.
  EXPECT_EQ(r.Word(), 9);   // points
  EXPECT_EQ(r.Word(), 0);   // weight
  EXPECT_EQ(r.Get(1), 0u);  // italic
  EXPECT_EQ(r.Get(1), 1u);  // character set
  EXPECT_EQ(Utf8(r.String()), "ＭＳ Ｐゴシック");

  std::vector<TemplateItem> items;
  for (uint16_t i = 0; i < count && r.ok(); ++i) {
    // Items start on 4-byte boundaries, while the strings before them may end on any even offset.
    r.AlignTo4();
    TemplateItem item{};
    item.help_id = r.Dword();
    item.ex_style = r.Dword();
    item.style = r.Dword();
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = static_cast<int32_t>(r.Dword());
    item.cls = ClassOf(r.StringOrOrdinal());
    item.text = r.StringOrOrdinal();
    item.extra = r.Word();
    // The creation data is stepped over, not compared; its length is kept in `extra`, and the
    // expected items all have 0.
    r.Seek(r.at() + item.extra);
    items.push_back(item);
  }
  // Has to come before the comparison: a template cut short yields zeros and a shorter list, which
  // would otherwise show up only as puzzling differences.
  ASSERT_TRUE(r.ok()) << "the template ends early";
  const uint32_t child = WS_CHILD | WS_VISIBLE;
  const std::vector<TemplateItem> expected = {
      {0, 0, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 148, 156, 20, IDOK, L"BUTTON", L"設定ファイルの変換",
       0},
      {0, 0, child | BS_PUSHBUTTON | WS_TABSTOP, 7, 173, 156, 14, IDCANCEL, L"BUTTON", L"終了", 0},
      {0, 0,
       child | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_NOSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       7, 19, 156, 110, IDC_USER_LIST, L"LISTBOX", L"", 0},
      {0, 0, child | SS_LEFT | WS_GROUP, 7, 7, 68, 8, -1, L"STATIC", L"現在利用中のユーザ : ", 0},
      {0, 0, child | BS_AUTOCHECKBOX | WS_TABSTOP, 7, 133, 156, 10, IDC_COPY_DATA, L"BUTTON",
       L"既存のデータファイルもユーザごとに複製", 0},
      // Hidden: the dialog shows it only where there is something to go back to.
      {0, 0, WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, 7, 131, 156, 14, IDC_REVERT, L"BUTTON",
       L"シングルユーザモードに戻す", 0},
  };
  // Order counts here as well as content, since the order of the items is the tab order of the
  // dialog.
  EXPECT_EQ(items, expected);
}

// Follows the group's directory to each image it names, so that the directory entry and the bitmap
// header behind it are both held to the same size and depth.
TEST(Resources, IconGroup128HoldsA32And16PixelImageIn16Colours) {
  ProgramResources resources;
  ASSERT_TRUE(resources.ok());
  auto group = resources.Get(RT_GROUP_ICON, IDI_APP_ICON);
  ASSERT_TRUE(group.has_value());
  Reader r(*group);
  EXPECT_EQ(r.Word(), 0);
  EXPECT_EQ(r.Word(), 1);  // icons, not cursors
  const uint16_t count = r.Word();
  // Keyed by width, so the final check does not depend on the order of the directory entries.
  std::map<int, int> sizes_to_bits;
  for (uint16_t i = 0; i < count && r.ok(); ++i) {
    const int width = static_cast<int>(r.Get(1)), height = static_cast<int>(r.Get(1));
    const int colours = static_cast<int>(r.Get(1));
    // A reserved byte, read only to move on to the planes.
    r.Get(1);
    r.Word();  // planes
    const int bits = r.Word();
    r.Dword();  // size
    // In a resource the entry ends with the 16-bit id of an RT_ICON resource, where an .ico file
    // has a 32-bit offset.
    const WORD id = r.Word();
    EXPECT_EQ(width, height);
    EXPECT_EQ(colours, 16) << width;
    EXPECT_EQ(bits, 4) << width;
    // The image itself: a device-independent bitmap of that size, colour and mask stacked.
    auto image = resources.Get(RT_ICON, id);
    ASSERT_TRUE(image.has_value()) << width;
    Reader dib(*image);
    EXPECT_EQ(dib.Dword(), 40u);
    EXPECT_EQ(static_cast<int>(dib.Dword()), width);
    // The header's height counts the colour rows and the mask rows together: a 32-pixel icon says
    // 64.
    EXPECT_EQ(static_cast<int>(dib.Dword()), 2 * height);
    EXPECT_EQ(dib.Word(), 1);
    EXPECT_EQ(dib.Word(), 4);
    // Rows are padded to 4 bytes. Width 16 gives (64 + 31) / 32 * 4 = 8 bytes of colour and (16 +
    // 31) / 32 * 4 = 4 bytes of mask.
    const std::size_t row = ((width * 4 + 31) / 32) * 4, mask_row = ((width + 31) / 32) * 4;
    // Header, 16 palette entries of 4 bytes, then the rows: 40 + 64 + 16 * 12 = 296 bytes for
    // width 16, and 40 + 64 + 32 * 20 = 744 for width 32.
    EXPECT_EQ(image->size(), 40 + 16 * 4 + height * (row + mask_row)) << width;
    sizes_to_bits[width] = bits;
  }
  EXPECT_EQ(sizes_to_bits, (std::map<int, int>{{16, 4}, {32, 4}}));
}

// A node of the version resource: key, value bytes and children.
struct VersionNode {
  std::wstring key;
  std::string value;
  bool text = false;
  std::vector<VersionNode> children;
};

// Reads the node at offset `at` and its children by recursion. Offsets count from the start of the
// whole resource, because the padding inside a node is aligned to that and not to the node.
VersionNode ReadVersionNode(const std::string& bytes, std::size_t at) {
  Reader r(bytes);
  r.Seek(at);
  VersionNode node;
  // The node's length covers its header, value and children, so `end` is the limit for the child
  // loop below.
  const std::size_t end = at + r.Word();
  const std::size_t value_length = r.Word();
  node.text = r.Word() == 1;
  node.key = r.String();
  r.AlignTo4();
  // A text value's length counts WCHARs, its terminator included; a binary one counts bytes.
  const std::size_t value_bytes = node.text ? value_length * 2 : value_length;
  node.value = bytes.substr(r.at(), std::min(value_bytes, bytes.size() - r.at()));
  r.Seek(r.at() + value_bytes);
  r.AlignTo4();
  while (r.at() < end && r.at() < bytes.size()) {
    const std::size_t child_at = r.at();
    // A second reader fetches the child's length without moving `r`; the length is needed to step
    // over the child once it has been read.
    Reader peek(bytes);
    peek.Seek(child_at);
    const std::size_t length = peek.Word();
    // With a length of 0 the loop would return to the same offset for ever.
    if (length == 0) break;
    node.children.push_back(ReadVersionNode(bytes, child_at));
    // A child's length leaves out the padding behind it, hence the alignment before the next one.
    r.Seek(child_at + length);
    r.AlignTo4();
  }
  return node;
}

// Two bytes make one wchar_t on Windows. Terminators are dropped so that an empty value compares
// equal to "".
std::wstring TextValue(const VersionNode& node) {
  std::wstring s(reinterpret_cast<const wchar_t*>(node.value.data()), node.value.size() / 2);
  while (!s.empty() && s.back() == L'\0') s.pop_back();
  return s;
}

TEST(Resources, VersionBlockCarriesEveryValue) {
  ProgramResources resources;
  ASSERT_TRUE(resources.ok());
  auto bytes = resources.Get(RT_VERSION, 1);
  ASSERT_TRUE(bytes.has_value());
  const VersionNode root = ReadVersionNode(*bytes, 0);
  EXPECT_EQ(Utf8(root.key), "VS_VERSION_INFO");
  // An ASSERT, because the memcpy below reads exactly this many bytes.
  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // Major and minor number share the first word pair, the other two the second: 0x00010000 and
  // 0x00000001 make 1.0.0.1.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00000001u);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed.dwFileSubtype, 0u);

  // Grouped by table key, then by entry name, so that a missing or additional table or entry fails
  // the comparison just as a wrong value does.
  std::map<std::string, std::map<std::string, std::string>> tables;
  std::vector<uint16_t> translation;
  for (const VersionNode& block : root.children) {
    if (block.key == L"StringFileInfo") {
      for (const VersionNode& table : block.children) {
        for (const VersionNode& entry : table.children)
          tables[Utf8(table.key)][Utf8(entry.key)] = Utf8(TextValue(entry));
      }
    } else if (block.key == L"VarFileInfo") {
      for (const VersionNode& var : block.children) {
        if (var.key != L"Translation") continue;
        // Joins byte pairs, low byte first: 11 04 becomes 0x0411. The values alternate between
        // language and code page.
        for (std::size_t i = 0; i + 1 < var.value.size(); i += 2)
          translation.push_back(static_cast<uint16_t>(static_cast<unsigned char>(var.value[i]) |
                                                      (static_cast<unsigned char>(var.value[i + 1]) << 8)));
      }
    }
  }
  const std::map<std::string, std::string> expected = {
      {"Comments", ""},
      {"CompanyName", ""},
      {"FileDescription", "Q4T MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
      {"FileVersion", "1, 0, 0, 1"},
      {"InternalName", "Q4T"},
      {"LegalTrademarks", ""},
      {"OriginalFilename", "Q4T.EXE"},
      {"PrivateBuild", ""},
      {"ProductName", "Q4T ｱﾌﾟﾘｹｰｼｮﾝ"},
      {"ProductVersion", "1, 0, 0, 1"},
      {"SpecialBuild", ""},
  };
  // The table's key spells the translation pair in hexadecimal, language first, so these two
  // checks have to change together.
  EXPECT_EQ(tables, (std::map<std::string, std::map<std::string, std::string>>{{"041104b0", expected}}));
  EXPECT_EQ(translation, (std::vector<uint16_t>{0x0411, 0x04B0}));

  // And the system's own reader finds the description under that translation.
  const std::wstring exe = ProgramUnderTest();
  DWORD ignored = 0;
  // The size is 0 if the system finds no version information, which leaves the buffer empty for
  // the ASSERT below.
  std::vector<char> info(::GetFileVersionInfoSizeW(exe.c_str(), &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  wchar_t* value = nullptr;
  UINT length = 0;
  // `value` is set to point into `info`, so it is valid only as long as that buffer.
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104b0\\FileDescription",
                               reinterpret_cast<void**>(&value), &length));
  EXPECT_EQ(Utf8(value), "Q4T MFC ｱﾌﾟﾘｹｰｼｮﾝ");
}

// asInvoker starts the program with the rights of its caller and without an elevation prompt. This
// is a plain text search, so the spacing, the quotes and `level` as the first attribute matter
// too.
TEST(Resources, ManifestAsksToRunAsTheInvokingUser) {
  ProgramResources resources;
  ASSERT_TRUE(resources.ok());
  auto manifest = resources.Get(RT_MANIFEST, 1);
  ASSERT_TRUE(manifest.has_value());
  EXPECT_NE(manifest->find("requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << *manifest;
}

}  // namespace
}  // namespace dialog_test
