// The real promo-server binary, started on a free port, fetched the way the game does:
// the list, then the pictures one after another, with the frames going on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WebTestSupport.h"

using namespace hd;
using namespace hd::test;

namespace {

// Every character that needs escaping in a form, so a match proves the round trip.
const std::string kToken = "holdrive test&token=+/%\xC3\xA9";

// Posts the form and runs frames until the answer is in. A request that fails or a body that is
// not JSON is recorded as a test failure together with its text; in the second case the caller
// gets a null JSON value.
nlohmann::json listAnswer(TestWorld& tw, const PromoServerProcess& server, const WebForm& form) {
  WebRequest list = WebRequest::post(tw.world(), server.url("/getAddList"), form, 1 << 16);
  stepUntilDone(tw, list);
  EXPECT_TRUE(list.succeeded()) << list.error();
  try {
    return nlohmann::json::parse(list.text());
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << ": " << list.text();
    return {};
  }
}

class PromoServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, so several runs can go side by side; port() gives the
  // real one. The server is declared before the world and therefore outlives it.
  PromoServerProcess server{{"--port", "0", "--dir", shippedAdsDir().string(), "--token", kToken}};
  TestWorld tw;

  // Without a port no request could work, so the test stops here and shows what the process
  // printed.
  void SetUp() override { ASSERT_GT(server.port(), 0) << server.output(); }
};

TEST_F(PromoServerTest, ListsTheShippedAdsAndServesTheirPictures) {
  WebForm form;
  form.add("GameToken", kToken);
  const nlohmann::json answer = listAnswer(tw, server, form);
  EXPECT_EQ(answer["status"], 1);
  ASSERT_TRUE(answer["content"].is_array());
  ASSERT_GE(answer["content"].size(), 3u);

  int pictures = 0;
  for (const auto& ad : answer["content"]) {
    for (const char* field : {"Name", "PortraitAdsImage", "PortraitAdsImage2", "LandscapeAdsImage",
                              "LandscapeAdsImage2", "AndroidURL", "IosURL"}) {
      ASSERT_TRUE(ad.contains(field) && ad[field].is_string()) << field << " in " << ad.dump();
      EXPECT_FALSE(ad[field].get<std::string>().empty()) << field;
    }
    // The seven fields were each found above, so a size of seven proves that nothing else is in
    // the object.
    EXPECT_EQ(ad.size(), 7u) << "only the advertisement's own members are sent: " << ad.dump();
    EXPECT_TRUE(ad["AndroidURL"].get<std::string>().starts_with("https://"));
    // The game appends the path straight to its base address.
    for (const auto& [field, portrait] : {std::pair{"PortraitAdsImage", true}, std::pair{"LandscapeAdsImage", false},
                                          std::pair{"PortraitAdsImage2", true}}) {
      const std::string path = ad[field];
      ASSERT_TRUE(path.starts_with("/")) << path;
      WebRequest picture = WebRequest::getTexture(tw.world(), server.url() + path, 1 << 22);
      // At least one frame has to pass: the picture arrives while the world keeps stepping, not
      // inside the call that starts the request.
      const int frames = stepUntilDone(tw, picture);
      ASSERT_TRUE(picture.succeeded()) << picture.error();
      EXPECT_GE(frames, 1);
      const auto texture = picture.texture();
      // The comparison is strict, so a square picture would count as landscape.
      EXPECT_EQ(texture->width < texture->height, portrait) << path;
      EXPECT_EQ(texture->pixels.size(), std::size_t(texture->width) * std::size_t(texture->height) * 4);
      ++pictures;
    }
  }
  // Three of the four picture fields are fetched for each advertisement, so a list of three gives
  // nine pictures.
  EXPECT_EQ(pictures, 3 * static_cast<int>(answer["content"].size()));
}

TEST_F(PromoServerTest, AnyOtherTokenGetsAnEmptyList) {
  // The third row is what would be left of the token if its first ampersand were sent unescaped
  // and ended the field there. The fourth differs only in the case of one letter of the field
  // name.
  const struct {
    const char* name;
    WebForm form;
  } cases[] = {
      {"wrong token", WebForm().add("GameToken", "someone-else")},
      {"empty token", WebForm().add("GameToken", "")},
      {"token sent unescaped", WebForm().add("GameToken", "holdrive test")},
      {"field under another name", WebForm().add("gameToken", kToken)},
      {"no fields", WebForm()},
  };
  for (const auto& c : cases) {
    const nlohmann::json answer = listAnswer(tw, server, c.form);
    // The whole answer is compared, so each refusal looks the same and none hints at what was
    // wrong. The request itself still succeeds, as listAnswer checks.
    EXPECT_EQ(answer, nlohmann::json::parse(R"({"status": 0, "content": []})")) << c.name;
  }
}

// A copy of the shipped folder with a way out planted in it.
class PromoServerFolderTest : public ::testing::Test {
 protected:
  // Lays out base/ads, which is served, beside base/outside, which is not. Two links in the
  // pictures folder lead out, one to a file and one to a directory. The alias has a relative
  // target, which resolves in the link's own folder and so stays inside.
  static std::filesystem::path makeFolders() {
    // mkdtemp writes the unique name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/holdrive-promo-ads-XXXXXX";
    const std::filesystem::path base = mkdtemp(pattern);
    std::filesystem::copy(shippedAdsDir(), base / "ads", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(base / "outside");
    std::filesystem::copy_file(shippedAdsDir() / "pictures" / "pebble-ferry-portrait.png",
                               base / "outside" / "secret.png");
    std::filesystem::create_symlink(base / "outside" / "secret.png", base / "ads" / "pictures" / "escape.png");
    std::filesystem::create_directory_symlink(base / "outside", base / "ads" / "pictures" / "elsewhere");
    std::filesystem::create_symlink("pebble-ferry-portrait.png", base / "ads" / "pictures" / "alias.png");
    std::ofstream(base / "ads" / "notes.txt") << "not a picture";
    return base;
  }
  ~PromoServerFolderTest() override {
    // With an error code remove_all reports a failure there instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  // Has to stay above the server, whose arguments use this path; members are initialised in the
  // order they are declared.
  std::filesystem::path base = makeFolders();
  PromoServerProcess server{{"--port", "0", "--dir", (base / "ads").string(), "--token", "t"}};
  TestWorld tw;
};

TEST_F(PromoServerFolderTest, NeverServesAPathOutsideItsFolder) {
  ASSERT_GT(server.port(), 0) << server.output();
  // 403 stands for a path that leads out of the folder, 404 for one that is inside but not offered
  // or not there: ads.json and notes.txt exist and still give 404. The escapes %2e, %2f and %5c
  // decode to a dot, a slash and a backslash. With slashes, two steps up from pictures reach base,
  // where the planted file really exists, so a refusal is not just a missing file.
  const struct {
    const char* path;
    long status;
  } cases[] = {
      {"/pictures/crate-tumble-landscape.png", 200},
      {"/pictures/alias.png", 200},  // a link that stays inside is fine
      {"/pictures/escape.png", 403},
      {"/pictures/elsewhere/secret.png", 403},
      {"/%2e%2e/outside/secret.png", 403},
      {"/pictures/..%2f..%2foutside%2fsecret.png", 403},
      {"/pictures%5c..%5c..%5coutside%5csecret.png", 403},
      {"/ads.json", 404},
      {"/notes.txt", 404},
      {"/", 404},
      {"/pictures/missing.png", 404},
  };
  for (const auto& c : cases) {
    WebRequest r = WebRequest::get(tw.world(), server.url(c.path), 1 << 22);
    // Success is not expected here, since most rows are refusals; the status and the error flag
    // are compared instead.
    stepUntilDone(tw, r);
    EXPECT_EQ(r.responseCode(), c.status) << c.path << ": " << r.error();
    EXPECT_EQ(r.isHttpError(), c.status != 200) << c.path;
  }
  // A raw "..", which curl itself would have folded away before sending.
  httplib::Client raw("127.0.0.1", server.port());
  auto res = raw.Get("/../outside/secret.png");
  // The result is empty when no answer came at all, so it is checked before the status is read.
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
}

// The browser build served from a site folder beside the pictures, readable by a page
// of any origin.
class PromoServerSiteTest : public ::testing::Test {
 protected:
  // CMakeCache.txt lies inside the site but is not part of the page, while secret.html lies beside
  // it and is reachable only through the link or by a step up. Each page file holds its own name,
  // which lets the test tell the bodies apart.
  static std::filesystem::path makeSite() {
    char pattern[] = "/tmp/holdrive-promo-site-XXXXXX";
    const std::filesystem::path base = mkdtemp(pattern);
    std::filesystem::create_directories(base / "site");
    for (const char* name : {"index.html", "holdrive.js", "holdrive.wasm", "holdrive.data"})
      std::ofstream(base / "site" / name) << "contents of " << name;
    std::ofstream(base / "site" / "CMakeCache.txt") << "not for the page";
    std::ofstream(base / "secret.html") << "outside";
    std::filesystem::create_symlink(base / "secret.html", base / "site" / "escape.html");
    return base;
  }
  ~PromoServerSiteTest() override {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  std::filesystem::path base = makeSite();
  PromoServerProcess server{
      {"--port", "0", "--dir", shippedAdsDir().string(), "--token", "t", "--site", (base / "site").string()}};
};

TEST_F(PromoServerSiteTest, ServesTheSiteWithItsTypesAndLetsOtherOriginsRead) {
  ASSERT_GT(server.port(), 0) << server.output();
  httplib::Client client("127.0.0.1", server.port());
  // The type is compared only in rows that expect 200.
  const struct {
    const char* path;
    int status;
    const char* type;  // expected content type, or the body's start for a refusal
  } cases[] = {
      {"/", 200, "text/html; charset=utf-8"},
      {"/index.html", 200, "text/html; charset=utf-8"},
      {"/holdrive.js", 200, "text/javascript; charset=utf-8"},
      {"/holdrive.wasm", 200, "application/wasm"},
      {"/holdrive.data", 200, "application/octet-stream"},
      {"/pictures/crate-tumble-landscape.png", 200, "image/png"},  // the ads folder still comes first
      {"/CMakeCache.txt", 404, ""},
      {"/escape.html", 403, ""},
      {"/../secret.html", 403, ""},
      {"/missing.js", 404, ""},
  };
  for (const auto& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    // The header is required on refusals too; without it a page from another origin could not read
    // even the status.
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*") << c.path;
    if (c.status == 200) {
      EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
      if (std::string_view(c.path).starts_with("/holdrive")) {
        // Skipping the leading slash leaves the file name, which makeSite wrote into the body.
        EXPECT_EQ(res->body, std::string("contents of ") + (c.path + 1));
      }
    }
  }
  auto list = client.Post("/getAddList", "GameToken=t", "application/x-www-form-urlencoded");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_header_value("Access-Control-Allow-Origin"), "*");
  // Browsers send OPTIONS ahead of some cross-origin requests. 204 means an answer without a body,
  // and the header has to name POST, the method the list is fetched with.
  auto preflight = client.Options("/getAddList");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
}

TEST(PromoServerStartTest, RefusesAFolderWhoseListPointsOutsideIt) {
  char pattern[] = "/tmp/holdrive-promo-bad-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  // The only picture path climbs out of the folder, and the list is read at start, so the process
  // has to end before it serves anything.
  std::ofstream(dir / "ads.json") << R"({"ads": [{"Name": "X", "PortraitAdsImage": "../../etc/hostname.png"}]})";
  PromoServerProcess server{{"--port", "0", "--dir", dir.string(), "--token", "t"}};
  EXPECT_TRUE(server.exited());
  EXPECT_EQ(server.exitCode(), 1);
  // The entry also lacks the other fields, so the message is checked to make sure the path was the
  // reason for exit code 1.
  EXPECT_NE(server.output().find("leaves the ads folder"), std::string::npos) << server.output();
  std::filesystem::remove_all(dir);
}

}  // namespace
