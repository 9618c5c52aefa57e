/*
 * Compares a running dialog with its template, its font and its icon, and reports differences as
 * test expectations. DialogFont supplies text widths and the base units that turn template units
 * into pixels. The text check works on a DialogView already collected, while the layout, position
 * and caption checks query the window handle directly. The caption check goes down to pixels,
 * searching a screen capture for the program's icon. No state is kept from one check to the next.
 */
#include "text_fit.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "screen_capture.h"
#include "test_folder.h"

namespace dialog_test {
namespace {

// The font of the dialog template, selected into a memory DC; the system maps the face to the
// same font for us as for the dialog.
class DialogFont {
 public:
  DialogFont() : dc_(::CreateCompatibleDC(nullptr)) {
    LOGFONTW lf{};
    // 9 points at 72 to the inch: at 96 dpi this is 9 * 96 / 72 = 12 pixels. The minus sign asks
    // for character height rather than cell height.
    lf.lfHeight = -::MulDiv(9, ::GetDeviceCaps(dc_, LOGPIXELSY), 72);
    lf.lfCharSet = 1;  // DEFAULT_CHARSET, as the template says
    wcscpy_s(lf.lfFaceName, L"ＭＳ Ｐゴシック");
    font_ = ::CreateFontIndirectW(&lf);
    // The previous font is kept because a font must not be deleted while selected; the destructor
    // puts it back first.
    old_ = ::SelectObject(dc_, font_);
  }
  ~DialogFont() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(font_);
    ::DeleteDC(dc_);
  }
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  int Width(const std::wstring& text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // Dialog base units as the dialog manager derives them from a template's font.
  SIZE BaseUnits() const {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc_, &tm);
    const int all = Width(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it. A total of 338 gives 13, then 14 / 2 = 7.
    return {(all / 26 + 1) / 2, tm.tmHeight};
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// A push button draws its text inside its border; a check box after its box and a gap.
constexpr int kButtonMargin = 2 * 4;
constexpr int kCheckMargin = 13 + 6;

struct TemplateControl {
  int id;
  const char* name;
  RECT dlu;  // x, y, width, height
};

// The order of the rows matters: ExpectLayoutMatchesTemplate expects each control's window to come
// directly after that of the row before.
const TemplateControl kTemplate[] = {
    {IDOK, "convert", {7, 148, 156, 20}},
    {IDCANCEL, "exit", {7, 173, 156, 14}},
    {IDC_USER_LIST, "list", {7, 19, 156, 110}},
    {-1, "label", {7, 7, 68, 8}},
    {IDC_COPY_DATA, "copy data", {7, 133, 156, 10}},
    {IDC_REVERT, "revert", {7, 131, 156, 14}},
};

}  // namespace

// `rect.right` serves as the available width, so the view's rectangles must start at 0.
// Expectations rather than assertions let one run report all the texts that are too wide.
void ExpectTextsFit(const DialogView& view) {
  DialogFont font;
  EXPECT_LE(font.Width(view.label.text), view.label.rect.right) << "label: " << Utf8(view.label.text);
  EXPECT_LE(font.Width(view.copy_data.text) + kCheckMargin, view.copy_data.rect.right)
      << "check box: " << Utf8(view.copy_data.text);
  EXPECT_LE(font.Width(view.convert.text) + kButtonMargin, view.convert.rect.right)
      << "convert button: " << Utf8(view.convert.text);
  EXPECT_LE(font.Width(view.exit.text) + kButtonMargin, view.exit.rect.right) << "exit button";
  EXPECT_LE(font.Width(view.revert.text) + kButtonMargin, view.revert.rect.right)
      << "revert button: " << Utf8(view.revert.text);
  for (const std::wstring& user : view.users) {
    EXPECT_LE(font.Width(user), view.list.rect.right) << "list entry: " << Utf8(user);
  }
}

void ExpectLayoutMatchesTemplate(HWND dialog) {
  const SIZE units = DialogFont().BaseUnits();
  // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
  // With base units of 6 by 12, a button of 156 by 14 becomes 234 by 21 pixels.
  auto x = [&](LONG dlu) { return ::MulDiv(dlu, units.cx, 4); };
  auto y = [&](LONG dlu) { return ::MulDiv(dlu, units.cy, 8); };
  RECT client;
  ::GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, x(170));
  EXPECT_EQ(client.bottom, y(195));
  // Null for the first row: the first control must have no sibling before it.
  HWND previous = nullptr;
  for (const TemplateControl& c : kTemplate) {
    HWND control = ::GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr) << c.name;
    // Window rectangles are in screen coordinates; both corners are mapped into the client area,
    // where the template's positions are counted from.
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, x(c.dlu.left)) << c.name;
    EXPECT_EQ(r.top, y(c.dlu.top)) << c.name;
    EXPECT_EQ(r.right - r.left, x(c.dlu.right)) << c.name;
    EXPECT_EQ(r.bottom - r.top, y(c.dlu.bottom)) << c.name;
    // Template order is the order of the child windows, and so the tab order.
    EXPECT_EQ(::GetWindow(control, GW_HWNDPREV), previous) << c.name;
    previous = control;
  }
}

void ExpectCentredInWorkArea(HWND dialog) {
  RECT area, r;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  ::GetWindowRect(dialog, &r);
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  // One pixel of tolerance covers the halving of an odd remainder: 1920 - 255 leaves 1665, and
  // half of that is 832 or 833.
  EXPECT_NEAR(r.left, area.left + (area.right - area.left - w) / 2, 1);
  EXPECT_NEAR(r.top, area.top + (area.bottom - area.top - h) / 2, 1);
  // Centring alone does not prove this: a dialog larger than the work area could be centred and
  // still stick out on both sides.
  EXPECT_GE(r.left, area.left);
  EXPECT_GE(r.top, area.top);
  EXPECT_LE(r.right, area.right);
  EXPECT_LE(r.bottom, area.bottom);
}

void ExpectSmallIconInCaption(HWND dialog, const std::wstring& exe) {
  // Loaded as data, the program's resources can be read without running any of its code.
  HMODULE module =
      ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HICON icon = static_cast<HICON>(
      ::LoadImageW(module, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  ASSERT_NE(icon, nullptr);
  // Drawing on two backgrounds reveals transparency: an opaque red pixel is 0xFF0000 in both
  // images, while a transparent one is black in the first and white in the second.
  const Image on_black = DrawIconImage(icon, 16, 16, 0x000000);
  const Image on_white = DrawIconImage(icon, 16, 16, 0xFFFFFF);
  ::DestroyIcon(icon);
  ::FreeLibrary(module);

  RECT window, client;
  ::GetWindowRect(dialog, &window);
  ::GetClientRect(dialog, &client);
  ::MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // From the window's top edge to the top of the client area, so the frame is included. Both
  // rectangles are in screen coordinates by now.
  RECT caption{window.left, window.top, window.right, client.top};
  const Image strip = CaptureScreen(caption);
  // Only the icon's opaque pixels must match; the transparent ones show the caption.
  bool found = false;
  // The bounds keep the 16x16 square inside the strip; a strip lower than 16 pixels offers no
  // position and the check fails.
  for (int y = 0; !found && y + 16 <= strip.height; ++y) {
    for (int x = 0; !found && x + 16 <= strip.width; ++x) {
      bool same = true;
      // `i` runs through the icon row by row: 35 is row 2, column 3.
      for (int i = 0; same && i < 256; ++i) {
        if (on_black.pixels[i] != on_white.pixels[i]) continue;
        same = strip.pixels[(y + i / 16) * strip.width + x + i % 16] == on_black.pixels[i];
      }
      found = same;
    }
  }
  EXPECT_TRUE(found) << "the 16x16 icon does not appear in the caption";
}

// A real, invisible list box does the sorting, so the result follows the system's own comparison
// rules. Duplicates are kept.
std::vector<std::wstring> SortedLikeListBox(const std::vector<std::wstring>& entries) {
  HWND list = ::CreateWindowW(L"LISTBOX", L"", LBS_SORT | LBS_HASSTRINGS, 0, 0, 100, 100, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  for (const std::wstring& e : entries)
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  std::vector<std::wstring> sorted;
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The length leaves out the terminator that LB_GETTEXT also writes, hence one more character;
    // the resize then drops it.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    sorted.push_back(text);
  }
  ::DestroyWindow(list);
  return sorted;
}

}  // namespace dialog_test
