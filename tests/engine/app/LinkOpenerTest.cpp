/*
 * Checks linkRejection, which takes a link and the store's scheme and returns why the link is
 * refused, or an empty string when it may be opened. A table of links runs against the store
 * scheme "market", and a separate test varies the scheme.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/LinkOpener.h"

using namespace hd;

namespace {

// The text in what becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct Link {
  const char* what;
  std::string url;
  bool opens;
};
class LinkCheck : public ::testing::TestWithParam<Link> {};

TEST_P(LinkCheck, OnlyWebPagesAndTheStoresOwnPagesPass) {
  const Link& c = GetParam();
  const std::string why = linkRejection(c.url, "market");
  EXPECT_EQ(why.empty(), c.opens) << c.url << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkCheck,
    ::testing::Values(Link{"https", "https://store.example.com/apps/details?id=com.holdrive.game&hl=en", true},
                      Link{"http", "http://example.com", true}, Link{"schemeInCapitals", "HTTPS://EXAMPLE.COM/", true},
                      Link{"store", "market://details?id=com.holdrive.game", true},
                      Link{"storeInCapitals", "Market://details?id=x", true}, Link{"empty", "", false},
                      Link{"file", "file:///etc/passwd", false}, Link{"script", "javascript:alert(1)", false},
                      Link{"otherScheme", "ftp://example.com/a", false},
                      Link{"lookalikeScheme", "https-evil://example.com", false},
                      Link{"noScheme", "example.com/page", false}, Link{"anOption", "--help", false},
                      Link{"noHost", "https://", false}, Link{"emptyHost", "https:///etc/passwd", false},
                      Link{"noSlashes", "http:example.com", false}, Link{"emptyStorePage", "market:", false},
                      Link{"space", "https://example.com/a b", false},
                      Link{"lineBreak", "https://example.com/\nrm", false},
                      Link{"nonAscii", "https://ex\xc3\xa4mple.com/", false},
                      Link{"tooLong", "https://example.com/" + std::string(3000, 'a'), false}),
    [](const auto& c) { return std::string(c.param.what); });

TEST(LinkCheck, TheStoreSchemeIsTheOneTheSettingNames) {
  EXPECT_EQ(linkRejection("shop://app/1", "market"), "the scheme \"shop\" is not one the game opens");
  EXPECT_EQ(linkRejection("shop://app/1", "shop"), "");
  EXPECT_NE(linkRejection("market://details?id=x", "shop"), "");
  // An empty setting must switch store links off, not match every scheme.
  EXPECT_NE(linkRejection("market://details?id=x", ""), "") << "no store scheme: only web links";
}

}  // namespace
