/*
 * Escaping helpers that each walk a byte string once, rewriting the bytes that a target syntax
 * treats specially: URLs, form encoding, CSV, HTML, RTF, mailto links, PHP strings, SQL literals
 * and JSON. Bytes are read as unsigned char so that high bytes compare correctly and index the hex
 * tables. The JSON functions and MailtoLink convert Windows-1252 to Unicode through the Cp1252
 * helpers. The one-line CSV functions chain down to WriteCsvOneLineInside, which writes into space
 * sized for the worst case.
 */
#include "platform/Escape.h"

#include "platform/Cp1252.h"
#include "platform/Text.h"

namespace tb {

std::string PercentEncode(const std::string& utf8, const std::string& keep) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // NUL is always encoded. Example: space 0x20 gives "%20", and byte 0xC2 gives "%C2" (0xC2 >> 4
    // = 12, 0xC2 & 0x0F = 2).
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || (c != 0 && keep.find(ch) != std::string::npos);
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string FormUrlEncoded(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       (c != 0 && std::string_view("!$'()*-.@_").find(ch) != std::string_view::npos);
    if (plain) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string CsvQuoted(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (const char c : text) {
    // Doubled, not backslashed: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string RtfEscape(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c > 127) {
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string MailtoLink(const std::string& address, const std::string& subject, const std::string& cc,
                       const std::string& body) {
  // The pound sign ("\xC2\xA3" in UTF-8) passes as itself; everything else is escaped.
  const auto escape = [](const std::string& ansi) {
    const std::string utf8 = Cp1252ToUtf8(ansi);
    std::string out;
    size_t from = 0;
    // Each pass encodes the piece before the next pound pair, appends the pair raw and moves from
    // past its two bytes; the tail is encoded on return.
    for (size_t pound; (pound = utf8.find("\xC2\xA3", from)) != std::string::npos; from = pound + 2)
      out += PercentEncode(utf8.substr(from, pound - from)) + "\xC2\xA3";
    return out + PercentEncode(utf8.substr(from));
  };
  std::string link = "mailto:" + escape(Trim(address));
  const std::pair<const char*, std::string> fields[] = {{"Subject=", Trim(subject)}, {"CC=", Trim(cc)}, {"Body=", body}};
  for (const auto& [name, value] : fields) {
    if (value.empty()) continue;
    // The escaped address never holds a literal "?", so the first non-empty field gets "?" and
    // later ones "&". Example: a@b with only the subject Hi there gives
    // mailto:a%40b?Subject=Hi%20there.
    link += (link.find('?') == std::string::npos ? "?" : "&") + std::string(name) + escape(value);
  }
  return link;
}

std::string PhpDoubleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '"' || c == '$') out += '\\';
    out += c;
  }
  return out;
}

std::string PhpSqlQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // PHP double quotes halve the four backslashes to two, and SQL reads those as one. PHP keeps
      // \' as it is, so SQL reads it as a quote.
      case '\\': out += "\\\\\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '$': out += "\\$"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// A control or non-ASCII Windows-1252 byte as JSON's "\uXXXX" of its code point.
void AppendJsonUnicode(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  const char32_t cp = Cp1252CodePoint(c);
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0x0F];
}

}  // namespace

char* WriteCsvOneLineInside(char* out, std::string_view text) {
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in != end) {
    const char c = *in++;
    if (c == '"') {
      *out++ = '"';
      *out++ = '"';
    } else if (c == '\r' && in != end && *in == '\n') {
      *out++ = '\xBB';
      // Only CR followed by LF is folded into the one marker byte, consuming both; a lone CR or LF
      // is copied.
      ++in;
    } else {
      *out++ = c;
    }
  }
  return out;
}

void AppendCsvQuotedOneLine(std::string& out, std::string_view text) {
  const size_t at = out.size();
  // Room for the worst case, every byte a doubled quote, plus both quotes. p is taken after the
  // resize, which may move the buffer.
  out.resize(at + 2 * text.size() + 2);
  char* p = out.data() + at;
  *p++ = '"';
  p = WriteCsvOneLineInside(p, text);
  *p++ = '"';
  // Shrinks to what was written: "a\r\nb" ends at at + 5.
  out.resize(static_cast<size_t>(p - out.data()));
}

std::string CsvQuotedOneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendCsvQuotedOneLine(out, text);
  return out;
}

std::string JsonStringText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      AppendJsonUnicode(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string SqlBackslashed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string PhpJsonQuoted(std::string_view text) {
  // Trimmed first, so surrounding spaces never reach the JSON.
  text = TrimView(text);
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\\\\\";
    } else if (c == '\'') {
      out += "\\'";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c < 0x20 || c >= 0x7F) {
      AppendJsonUnicode(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace tb
