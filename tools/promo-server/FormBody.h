#pragma once
// Reads an application/x-www-form-urlencoded body: "a=1&b=two+words".
#include <map>
#include <string>
#include <string_view>

namespace promo {

// Undoes the escaping of one name or value ('+' is a space, %XX a byte). A broken
// escape is kept as it stands.
std::string formUnescape(std::string_view text);
// The fields of a form; for a name given twice the first one counts.
std::map<std::string, std::string> parseForm(std::string_view body);

}  // namespace promo
