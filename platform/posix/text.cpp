// Code page conversions through iconv. One converter per direction and code page is opened
// once and kept, since file names are converted for every file a run touches.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform/text.h"

namespace q4t {

namespace {

std::string IconvName(unsigned code_page) {
  switch (code_page) {
    case 65001: return "UTF-8";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default:
      if (code_page >= 28591 && code_page <= 28605) return "ISO-8859-" + std::to_string(code_page - 28590);
      return "CP" + std::to_string(code_page);
  }
}

// The converters opened so far, closed when the program ends, so that a leak check at exit
// finds every one of them released.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& [key, cd] : converters_)
      if (cd != kNone) iconv_close(cd);
  }
  iconv_t Get(unsigned code_page, bool to_utf16) {
    std::lock_guard lock(mutex_);
    auto [it, fresh] = converters_.try_emplace({code_page, to_utf16}, kNone);
    if (fresh) {
      const std::string name = IconvName(code_page);
      it->second = to_utf16 ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
    }
    return it->second;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  std::mutex mutex_;
  std::map<std::pair<unsigned, bool>, iconv_t> converters_;
};

iconv_t Converter(unsigned code_page, bool to_utf16) {
  static ConverterCache cache;
  return cache.Get(code_page, to_utf16);
}

Error Unsupported(unsigned code_page) {
  return Error{.kind = Error::Kind::Invalid,
               .operation = "code page",
               .cause = Error::Cause::CodePageUnsupported,
               .code_page = code_page};
}

// Runs iconv over `in`; on an unconvertible unit calls `bad(in_pos, out)` which returns how many
// input bytes to skip, or 0 to fail.
template <class Bad>
bool Run(iconv_t cd, const char* data, std::size_t size, std::string& out, std::size_t unit, Bad bad) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.clear();
  char buf[4096];
  char* in = const_cast<char*>(data);
  std::size_t in_left = size;
  while (in_left > 0) {
    char* o = buf;
    std::size_t o_left = sizeof buf;
    std::size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buf, o - buf);
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    std::size_t skip = bad(static_cast<std::size_t>(in - data), out);
    if (skip == 0) return false;
    skip = std::max(skip, unit);
    if (skip > in_left) skip = in_left;
    in += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

bool AllAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
bool AllAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

Result<std::u16string> ConvertToUtf16(std::string_view ansi, unsigned code_page, bool lenient);
Result<std::string> ConvertFromUtf16(std::u16string_view text, unsigned code_page, bool lenient);

// Whether `code_page` gives every byte below 0x80 the code unit of the same number, both ways,
// as the code pages of Windows do: then a name of such bytes alone, most file names a run
// touches, needs no converter. Asked of the converter itself, once per code page.
bool AsciiIsItself(unsigned code_page) {
  static std::mutex mutex;
  static std::map<unsigned, bool> known;
  std::lock_guard lock(mutex);
  auto [it, fresh] = known.try_emplace(code_page, false);
  if (fresh) {
    std::string bytes;
    std::u16string units;
    for (int b = 0; b < 0x80; ++b) {
      bytes += static_cast<char>(b);
      units += static_cast<char16_t>(b);
    }
    auto wide = ConvertToUtf16(bytes, code_page, false);
    auto narrow = ConvertFromUtf16(units, code_page, false);
    it->second = wide && *wide == units && narrow && *narrow == bytes;
  }
  return it->second;
}

}  // namespace

Result<std::u16string> AnsiToUtf16(std::string_view ansi, unsigned code_page, bool lenient) {
  if (AllAscii(ansi) && AsciiIsItself(code_page)) return std::u16string(ansi.begin(), ansi.end());
  return ConvertToUtf16(ansi, code_page, lenient);
}

Result<std::string> Utf16ToAnsi(std::u16string_view text, unsigned code_page, bool lenient) {
  if (AllAscii(text) && AsciiIsItself(code_page)) return std::string(text.begin(), text.end());
  return ConvertFromUtf16(text, code_page, lenient);
}

namespace {

Result<std::u16string> ConvertToUtf16(std::string_view ansi, unsigned code_page, bool lenient) {
  if (code_page == 65001) return Utf8ToUtf16(ansi, lenient);
  iconv_t cd = Converter(code_page, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Unsupported(code_page);
  std::string bytes;
  bool ok = Run(cd, ansi.data(), ansi.size(), bytes, 1, [&](std::size_t, std::string& out) -> std::size_t {
    if (!lenient) return 0;
    out += "\xFD\xFF";  // U+FFFD, little-endian
    return 1;
  });
  if (!ok)
    return Error{.kind = Error::Kind::Encoding,
                 .operation = "decode",
                 .path = std::string(ansi),
                 .cause = Error::Cause::NotInCodePage,
                 .code_page = code_page};
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

Result<std::string> ConvertFromUtf16(std::u16string_view text, unsigned code_page, bool lenient) {
  std::string le(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    le[2 * i] = static_cast<char>(text[i] & 0xFF);
    le[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  if (code_page == 65001) return Utf16ToUtf8(text);
  iconv_t cd = Converter(code_page, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Unsupported(code_page);
  std::string out;
  bool ok = Run(cd, le.data(), le.size(), out, 2, [&](std::size_t pos, std::string& o) -> std::size_t {
    if (!lenient) return 0;
    o += '?';
    unsigned hi = static_cast<unsigned char>(le[pos + 1]);
    return (hi >= 0xD8 && hi <= 0xDB) ? 4 : 2;  // a surrogate pair is one character
  });
  if (!ok)
    return Error{.kind = Error::Kind::Encoding,
                 .operation = "encode",
                 .cause = Error::Cause::NoFormInCodePage,
                 .code_page = code_page};
  return out;
}

}  // namespace

}  // namespace q4t
