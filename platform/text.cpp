// The portable half of the text conversions: UTF-8, case folding, display helpers. The code
// page conversions themselves live in the backends (MultiByteToWideChar, iconv).
#include "platform/text.h"

namespace q4t {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Above U+FFFF a code point becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// ten bits give D83D and lower ten DE00. Callers pass only what DecodeUtf8 accepted, so no
// surrogate or value past U+10FFFF gets here.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char b0 = b(0);
  std::size_t n;
  char32_t min;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    c = b0 & 0x1F;
    // The smallest code point that needs this many bytes, for the overlong check after the loop.
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    c = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    c = b0 & 0x07;
    min = 0x10000;
  } else
    return 0;
  // Has to come before the loop, which reads the following bytes without a check of its own; a
  // sequence cut off by the end of the text is invalid.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(k) & 0x3F);
  }
  // Refuses overlong forms, values past the last code point and surrogates: C1 81 yields 0x41,
  // below the 0x80 that two bytes must reach.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// Works on single units, so surrogate halves come back unchanged and characters above U+FFFF are
// compared unfolded.
char16_t FoldChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c < 0x80) return c;
  // U+00F7 is the division sign; less 0x20 it would become the multiplication sign.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;  // Latin-1
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A pairs
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // Which of a pair is lower case changes along the block: the odd U+0101 folds to U+0100, but
    // the even U+013A to U+0139.
    bool odd_is_lower = (c < 0x138) || (c > 0x148 && c < 0x178);
    if (odd_is_lower) return (c & 1) ? c - 1 : c;
    return (c & 1) ? c : c - 1;
  }
  // U+03C2, the final sigma, stays itself: less 0x20 it would land on U+03A2, which is unassigned.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width Latin
  return c;
}

}  // namespace

Result<std::u16string> Utf8ToUtf16(std::string_view utf8, bool lenient) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    std::size_t n = DecodeUtf8(utf8, i, c);
    if (n == 0) {
      if (!lenient)
        return Error{
            .kind = Error::Kind::Encoding, .operation = "decode UTF-8", .cause = Error::Cause::NotUtf8};
      out += kReplacement;
      // Skips one byte only, so that decoding resumes at the next possible start: E3 81 at the end
      // of the text gives two U+FFFD.
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += n;
  }
  return out;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    std::size_t n = DecodeUtf8(bytes, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The ++i consumes the low half as well, or the next round would take it for a lone
      // surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // a lone surrogate has no UTF-8 form
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string AnsiToUtf8ForDisplay(std::string_view ansi, unsigned code_page) {
  auto wide = AnsiToUtf16(ansi, code_page, /*lenient=*/true);
  // Even lenient decoding fails where the code page has no converter; the bytes are then returned
  // as they are.
  if (!wide) return std::string(ansi);
  return Utf16ToUtf8(*wide);
}

std::u16string FoldCaseKey(std::string_view ansi, unsigned code_page) {
  std::u16string key;
  bool ascii = true;
  for (unsigned char b : ansi) ascii = ascii && b < 0x80;
  if (ascii) {
    key.assign(ansi.begin(), ansi.end());
  } else if (auto wide = AnsiToUtf16(ansi, code_page)) {
    key = std::move(*wide);
  } else {
    // Undecodable: the raw bytes, unfolded, since a trail byte may look like an ASCII letter.
    for (unsigned char b : ansi) key += static_cast<char16_t>(0xF700 + b);
    // Units from U+F700 to U+F7FF are in Unicode's private use area, which keeps such a key apart
    // from those of ordinary names.
    return key;
  }
  for (char16_t& c : key) c = FoldChar(c);
  return key;
}

}  // namespace q4t
