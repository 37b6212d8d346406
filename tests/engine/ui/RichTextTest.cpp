/*
 * Flattens the runs that parseRichText returns into one string, so a single table of markup and
 * expected output covers both the sprite tags and the input that must stay as written.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace hd;

namespace {

// Brackets mark a sprite run and quotes a text run, which keeps blanks visible: [Coin]' 28' shows
// that the space after the tag survives. No runs give an empty string.
std::string describe(const std::vector<RichRun>& runs) {
  std::string out;
  for (const auto& r : runs) out += (r.kind == RichRun::Kind::Sprite ? "[" + r.text + "]" : "'" + r.text + "'");
  return out;
}

TEST(RichTextTest, SpriteTagsBecomePicturesAndEverythingElseStaysText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<sprite name=Coin> 28", "[Coin]' 28'"},
      {"<sprite name=\"Coin\">120", "[Coin]'120'"},
      {"<sprite name='Coin'>", "[Coin]"},
      {"Pay <sprite name=Coin> 50 <sprite name=Coin>", "'Pay '[Coin]' 50 '[Coin]"},
      {"plain", "'plain'"},
      {"", ""},
      {"a < b", "'a < b'"},
      {"<sprite>", "'<sprite>'"},
      {"<sprite name=>", "'<sprite name=>'"},
      {"<sprite name=\"Coin>", "'<sprite name=\"Coin>'"},
      {"<sprite name=Coin", "'<sprite name=Coin'"},
      {"<b>bold</b>", "'<b>bold</b>'"},
  };
  for (const auto& [markup, expected] : cases) EXPECT_EQ(describe(parseRichText(markup)), expected) << markup;
}

}  // namespace
