/*
 * Builds the urlencoded body of a form by escaping each field byte by byte and joining the
 * results.
 */
#include "engine/web/WebForm.h"

namespace hd {

std::string WebForm::escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so bytes above 127 index kHex correctly: the UTF-8 pair C3 A9 becomes %C3%A9.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '*';
    if (plain) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WebForm::encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // The '=' written for each field means that even an empty first name is followed by '&'.
    if (!body.empty()) body += '&';
    body += escape(name);
    body += '=';
    body += escape(value);
  }
  return body;
}

}  // namespace hd
