/*
 * Carries profile text between a file's bytes, a working form and the ANSI code page. The leading
 * bytes pick an Encoding, which the caller keeps beside the decoded text and hands back for
 * encoding, since the text itself no longer shows it. Every file with a mark shares one working
 * form, UTF-8, so the conversions mostly ask only whether the encoding is Ansi. UTF-16 is the
 * bridge between UTF-8 and a code page.
 */
#include "profile/file_encoding.h"

#include <algorithm>

#include "platform/text.h"

namespace q4t::ini {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Expects the mark to be cut off already. An odd last byte is dropped by the halved size; the
// bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian.
std::u16string Utf16FromBytes(std::string_view bytes, bool big_endian) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = static_cast<char16_t>(big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  return out;
}

std::string BytesFromUtf16(std::u16string_view text, bool big_endian) {
  std::string out;
  out.reserve(2 * text.size() + 2);
  auto put = [&](char16_t c) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  };
  // The mark goes through the same byte swap as the text, so it comes out as FF FE or FE FF to
  // match the order.
  put(u'\uFEFF');
  for (char16_t c : text) put(c);
  return out;
}

}  // namespace

bool LooksLikeUtf8WithoutMark(std::string_view bytes) {
  if (EncodingOf(bytes) != Encoding::Ansi) return false;
  const std::size_t first =
      std::find_if(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; }) -
      bytes.begin();
  // ASCII bytes are valid UTF-8 on their own, so only the tail from the first high byte is
  // checked. Pure ASCII or empty input leaves `first` at the size and answers false.
  return first < bytes.size() && IsUtf8(bytes.substr(first));
}

Encoding EncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return Encoding::Utf8;
  if (bytes.starts_with("\xFF\xFE")) return Encoding::Utf16Le;
  if (bytes.starts_with("\xFE\xFF")) return Encoding::Utf16Be;
  return Encoding::Ansi;
}

CodePage WorkingCodePage(Encoding encoding, const CodePage& ansi) {
  return encoding == Encoding::Ansi ? ansi : CodePage::Utf8();
}

WorkingText DecodeFile(std::string bytes) {
  const Encoding encoding = EncodingOf(bytes);
  switch (encoding) {
    case Encoding::Ansi: return {encoding, std::move(bytes)};
    case Encoding::Utf8: bytes.erase(0, kUtf8Mark.size()); return {encoding, std::move(bytes)};
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: break;
  }
  // Both UTF-16 marks are two bytes long. `wide` owns its characters, so `bytes` can be released
  // before the next conversion.
  std::u16string wide = Utf16FromBytes(std::string_view(bytes).substr(2), encoding == Encoding::Utf16Be);
  bytes = std::string();  // the UTF-8 copy is built next; do not hold both
  return {encoding, Utf16ToUtf8(wide)};
}

std::string EncodeFile(std::string text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Ansi: return text;
    case Encoding::Utf8: return text.insert(0, kUtf8Mark);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      std::u16string wide = Utf8ToUtf16(text, /*lenient=*/true).value();
      return BytesFromUtf16(wide, encoding == Encoding::Utf16Be);
    }
  }
  return text;
}

std::string ToAnsi(std::string_view text, Encoding encoding, unsigned code_page) {
  if (encoding == Encoding::Ansi) return std::string(text);
  auto wide = Utf8ToUtf16(text, /*lenient=*/true);
  auto ansi = Utf16ToAnsi(*wide, code_page, /*lenient=*/true);
  return ansi ? std::move(*ansi) : std::string(text);
}

std::string FromAnsi(std::string_view ansi, Encoding encoding, unsigned code_page) {
  if (encoding == Encoding::Ansi) return std::string(ansi);
  auto wide = AnsiToUtf16(ansi, code_page, /*lenient=*/true);
  return wide ? Utf16ToUtf8(*wide) : std::string(ansi);
}

std::optional<std::string> Recode(std::string_view text, Encoding from, Encoding to, unsigned code_page) {
  const bool from_ansi = from == Encoding::Ansi, to_ansi = to == Encoding::Ansi;
  // Two files with marks both store UTF-8 here, so going from Utf8 to Utf16Le, say, is a plain
  // copy; only crossing between ANSI and UTF-8 converts.
  if (from_ansi == to_ansi) return std::string(text);
  if (from_ansi) {
    auto wide = AnsiToUtf16(text, code_page);
    if (!wide) return std::nullopt;
    return Utf16ToUtf8(*wide);
  }
  auto wide = Utf8ToUtf16(text);
  if (!wide) return std::nullopt;
  auto ansi = Utf16ToAnsi(*wide, code_page);
  // A best-fit mapping (another character that looks alike) is no mapping: it must read back.
  if (!ansi) return std::nullopt;
  auto back = AnsiToUtf16(*ansi, code_page);
  if (!back || *back != *wide) return std::nullopt;
  return std::move(*ansi);
}

}  // namespace q4t::ini
