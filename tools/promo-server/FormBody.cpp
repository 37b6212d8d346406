/*
 * Decodes form bodies: parseForm cuts the raw text into pairs and passes each half to
 * formUnescape, which turns escapes into bytes.
 */
#include "FormBody.h"

namespace promo {

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string formUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // "%41" becomes 4 * 16 + 1 = 65, the letter A; "%4" at the end is too short and stays literal.
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::map<std::string, std::string> parseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  std::size_t begin = 0;
  // A missing '&' is clamped to the body's size, so begin ends one past it and stops the loop.
  while (begin <= body.size()) {
    const std::size_t end = std::min(body.find('&', begin), body.size());
    const std::string_view pair = body.substr(begin, end - begin);
    if (!pair.empty()) {
      // Splitting before unescaping keeps an escaped "%3D" inside its name or value; "a=b=c" gives
      // "b=c".
      const std::size_t eq = pair.find('=');
      const std::string name = formUnescape(pair.substr(0, eq));
      const std::string value = eq == std::string_view::npos ? std::string() : formUnescape(pair.substr(eq + 1));
      fields.emplace(name, value);
    }
    begin = end + 1;
  }
  return fields;
}

}  // namespace promo
