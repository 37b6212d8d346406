/*
 * Checks form encoding on two levels: a table of single strings goes through the static escape,
 * then whole forms must come out with names and values escaped and joined in insertion order.
 */
#include <gtest/gtest.h>

#include "engine/web/WebForm.h"

using hd::WebForm;

TEST(WebFormTest, EscapesEveryByteOutsideTheSafeSet) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"holdrive-4f7c2a91", "holdrive-4f7c2a91"},
      {"a b", "a+b"},
      {"a+b", "a%2Bb"},
      {"k=v&x", "k%3Dv%26x"},
      {"100%", "100%25"},
      {"/path?q#f", "%2Fpath%3Fq%23f"},
      {"._-*~", "._-*%7E"},
      {"\xC3\xA9", "%C3%A9"},  // UTF-8 é, byte by byte
      {"line\r\nbreak", "line%0D%0Abreak"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebForm::escape(c.text), c.escaped) << c.text;
}

TEST(WebFormTest, JoinsFieldsInTheOrderAdded) {
  WebForm form;
  EXPECT_EQ(form.encode(), "");
  // An empty value still writes its equals sign, and add returns the form, so calls chain.
  form.add("GameToken", "tok en").add("b&c", "");
  EXPECT_EQ(form.encode(), "GameToken=tok+en&b%26c=");
}
