#pragma once
// The markup a Label may carry: "<sprite name=Coin> 120" shows the picture "Coin" in
// the line of text. Quotes around the name are allowed; anything that is not a
// well-formed sprite tag is ordinary text, so a stray '<' shows as written.
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct RichRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // the text, or the sprite's name
};

std::vector<RichRun> parseRichText(std::string_view markup);

}  // namespace hd
