/*
 * Splits a label's markup into runs of text and sprite names in one pass from left to right. At
 * each '<' the tag reader either returns the length to skip or 0, and then the '<' joins the text
 * around it.
 */
#include "engine/ui/RichText.h"

namespace hd {

namespace {
// Reads "<sprite name=X>" (or name="X" / name='X') at the start of `s`; the length of
// the tag and the name, or 0 when it is not one.
std::size_t spriteTag(std::string_view s, std::string& name) {
  constexpr std::string_view open = "<sprite";
  if (s.substr(0, open.size()) != open) return 0;
  std::size_t i = open.size();
  const auto skipSpaces = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  skipSpaces();
  constexpr std::string_view key = "name";
  if (s.substr(i, key.size()) != key) return 0;
  i += key.size();
  skipSpaces();
  if (i >= s.size() || s[i] != '=') return 0;
  ++i;
  skipSpaces();
  char quote = 0;
  // A quoted name may hold spaces. An unquoted one ends at the first space, so "name=Gold Coin>"
  // is rejected at the 'C'.
  if (i < s.size() && (s[i] == '"' || s[i] == '\'')) quote = s[i++];
  const std::size_t start = i;
  while (i < s.size() && s[i] != '>' && (quote ? s[i] != quote : s[i] != ' ')) ++i;
  name = std::string(s.substr(start, i - start));
  if (quote) {
    if (i >= s.size() || s[i] != quote) return 0;
    ++i;
  }
  skipSpaces();
  if (i >= s.size() || s[i] != '>' || name.empty()) return 0;
  // Counts the closing '>', so the caller resumes just after the tag.
  return i + 1;
}
}  // namespace

std::vector<RichRun> parseRichText(std::string_view markup) {
  std::vector<RichRun> runs;
  const auto addText = [&](std::string_view t) {
    if (t.empty()) return;
    // Extends the last text run, so a rejected '<' does not split the text.
    if (!runs.empty() && runs.back().kind == RichRun::Kind::Text)
      runs.back().text += t;
    else
      runs.push_back({RichRun::Kind::Text, std::string(t)});
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t lt = markup.find('<', i);
    if (lt == std::string_view::npos) {
      addText(markup.substr(i));
      break;
    }
    addText(markup.substr(i, lt - i));
    std::string name;
    if (const std::size_t len = spriteTag(markup.substr(lt), name)) {
      runs.push_back({RichRun::Kind::Sprite, name});
      i = lt + len;
    } else {
      addText("<");
      // Steps over the '<' alone, so a real tag later is still found: "a<b<sprite name=Coin>"
      // gives the text "a<b", then the sprite "Coin".
      i = lt + 1;
    }
  }
  return runs;
}

}  // namespace hd
