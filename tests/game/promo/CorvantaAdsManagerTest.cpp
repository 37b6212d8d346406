// The cross-promotion manager with the dialog the game ships, fetching for real: from
// the built promo-server on a free loopback port, and from small servers of the test's
// own for the answers a healthy server never gives.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/web/WebSystem.h"
#include "engine/web/WebTestSupport.h"
#include "game/promo/CorvantaAdsManager.h"
#include "support/HostilePictures.h"

using namespace hd;
using namespace hd::test;

namespace {

// Given both to the server process and to the game's settings, so the two agree. It holds only
// letters and hyphens, which form encoding leaves unchanged, so a test can compare the posted body
// with the plain text.
const std::string kToken = "cross-promo-test-token";

// Binary mode matters because the same helper reads PNG files, whose bytes are served or decoded
// as they are. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scene holding only the shipped cross-promotion object, dialog and all.
std::string shippedCrossPromotionScene() {
  // Takes the object out of the real scene file, so these tests follow changes to the shipped
  // dialog. If it is absent, the test is marked as failed and an empty scene is returned; an
  // ASSERT macro cannot be used here because the function returns a value.
  const auto game =
      nlohmann::json::parse(readFile(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "scenes" / "game.json"));
  for (const auto& object : game["objects"])
    if (object.value("name", "") == "CorvantaAds") return nlohmann::json{{"objects", {object}}}.dump();
  ADD_FAILURE() << "the game scene has no CorvantaAds object";
  return "{\"objects\": []}";
}

// The two pictures are bare names without folder or extension; AdsFolder adds both. The name
// becomes the last part of the two store links, which is how the tests tell the entries apart.
struct Ad {
  std::string name, portrait, landscape;
};

// An ads folder for the promo-server: the listed advertisements, with the shipped
// pictures of the same name; a picture named "missing" is listed but not there.
class AdsFolder {
 public:
  explicit AdsFolder(const std::vector<Ad>& ads) {
    // mkdtemp replaces the X characters in place with a unique suffix, so the pattern must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/holdrive-crosspromo-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::filesystem::create_directories(dir_ / "pictures");
    nlohmann::json list = nlohmann::json::array();
    for (const Ad& ad : ads) {
      // A "missing" picture is not copied but is still listed below, so the server announces a
      // path it answers with 404. Overwriting is allowed so that two advertisements can share a
      // picture.
      for (const auto& picture : {ad.portrait, ad.landscape})
        if (picture != "missing")
          std::filesystem::copy_file(shippedAdsDir() / "pictures" / (picture + ".png"),
                                     dir_ / "pictures" / (picture + ".png"),
                                     std::filesystem::copy_options::overwrite_existing);
      list.push_back({{"Name", ad.name},
                      {"PortraitAdsImage", "pictures/" + ad.portrait + ".png"},
                      {"LandscapeAdsImage", "pictures/" + ad.landscape + ".png"},
                      {"AndroidURL", "https://store.example.com/app/" + ad.name},
                      {"IosURL", "https://apps.example.com/app/" + ad.name}});
    }
    std::ofstream(dir_ / "ads.json") << nlohmann::json{{"ads", list}}.dump(1);
  }
  ~AdsFolder() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor: an exception leaving it would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  [[nodiscard]] std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

const Ad kFerry{"pebble-ferry", "pebble-ferry-portrait", "pebble-ferry-landscape"};
const Ad kLanes{"lantern-lanes", "lantern-lanes-portrait", "lantern-lanes-landscape"};
const Ad kNoPicture{"orbit-bakery", "missing", "missing"};

// Gives each test its own world and the means to start a game run against a chosen server. The
// usual order is: start the server, call startGame with its address, then finishFetch, and only
// then look at the manager's list. startGame can be called again within one test, and each call
// throws away the previous world.
class CorvantaAdsTest : public ::testing::Test {
 protected:
  // A new run of the game whose settings point at `baseUrl` (plus `moreSettings`), on a
  // screen held as `orientation`; its first frame has run.
  void startGame(const std::string& baseUrl, std::size_t listMaxBytes, const nlohmann::json& moreSettings,
                 App::Orientation orientation = App::Orientation::Portrait) {
    // Assigning the new world directly would build it while the old one still existed, because the
    // right-hand side is made first.
    tw.reset();  // one world, and one log capture, at a time
    tw = std::make_unique<TestWorld>();
    nlohmann::json settings{{"adsServerBaseUrl", baseUrl},
                            {"gameToken", kToken},
                            {"adsListMaxBytes", listMaxBytes},
                            {"adsPictureMaxBytes", 1 << 22}};
    // Merged last, so a key in moreSettings replaces the default of the same name.
    settings.update(moreSettings);
    tw->write("settings.json", settings.dump());
    tw->world().settings().load(tw->contentDir());
    // The orientation and the settings are in place before the scene loads, because the manager
    // takes its picture choice and starts its fetch during start-up. Changing them after this call
    // would not affect the first fetch.
    tw->world().app().setScreenOrientation(orientation);
    tw->write("scenes/promo.json", shippedCrossPromotionScene());
    tw->load("promo");
    tw->step();
  }
  void startGame(const std::string& baseUrl, std::size_t listMaxBytes = 1 << 18,
                 App::Orientation orientation = App::Orientation::Portrait) {
    startGame(baseUrl, listMaxBytes, nlohmann::json::object(), orientation);
  }
  CorvantaAdsManager& manager() { return *CorvantaAdsManager::intance(tw->world()); }
  AnimationController& dialog() { return *manager()._AdsDialog->get<AnimationController>(); }

  // Steps until the fetch ends, checking on every frame that no more than one request
  // is in flight. The wall-clock limit only keeps a broken test from hanging.
  void finishFetch() {
    // The network runs in real time while the world runs in stepped time, so the limit is measured
    // on the wall clock. The short sleep in the loop gives the server time to answer instead of
    // spinning through frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto& web = WebSystem::of(tw->world());
    while (manager().isFetching() && std::chrono::steady_clock::now() < deadline) {
      tw->step();
      // A failed ASSERT in this helper leaves only the helper; the calling test carries on with
      // its next line.
      ASSERT_LE(web.activeCount(), 1u);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(manager().isFetching());
    tw->step(5);  // and the game goes on
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one. Tests compare with
  // an exact count to catch messages that are repeated as well as ones that are absent.
  int logCount(const std::string& text) {
    int n = 0;
    for (const auto& line : tw->log().lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  bool dialogOpened() { return dialog().currentState() == "ShowAds"; }

  // Declared first so that it goes last: the game's connections close before it stops.
  TestHttpServer http;
  std::unique_ptr<TestWorld> tw;
};

TEST_F(CorvantaAdsTest, FetchesTheListAndOnePictureEachInListOrderKeepingAdsWhosePictureFailed) {
  // The advertisement without a picture stands in the middle on purpose: if a failed download
  // dropped or shifted an entry, the third one would end up with the wrong links or picture.
  AdsFolder folder({kFerry, kNoPicture, kLanes});
  PromoServerProcess server({"--port", "0", "--dir", folder.path(), "--token", kToken});
  ASSERT_GT(server.port(), 0) << server.output();
  startGame(server.url());
  finishFetch();

  const auto& list = manager().adsList;
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Ad& ad = i == 0 ? kFerry : i == 1 ? kNoPicture : kLanes;
    EXPECT_EQ(list[i].AndroidURL, "https://store.example.com/app/" + ad.name);
    EXPECT_EQ(list[i].IosURL, "https://apps.example.com/app/" + ad.name);
  }
  ASSERT_TRUE(list[0].AdsImage && list[2].AdsImage);
  EXPECT_FALSE(list[1].AdsImage) << "kept without a picture";
  EXPECT_LT(list[0].AdsImage->width, list[0].AdsImage->height) << "portrait pictures on a portrait screen";

  // Three entries lead to three downloads: two succeed and are logged as added, and the absent
  // file gives the single 404. The ratio checked next is that of a 9 by 16 portrait screen, 9 / 16
  // = 0.5625.
  EXPECT_EQ(logCount("img added"), 2);
  EXPECT_EQ(logCount("HTTP 404"), 1);
  EXPECT_EQ(logCount("main camera aspect ratio 0.5625"), 1);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(tw->log().lines().back().rfind("{\"status\":1,", 0), 0u) << "the whole answer is logged last";

  // Each entry got its own advertisement's picture (finishFetch saw one request at a
  // time, so they came one after another in list order).
  for (const auto& [entry, picture] : {std::pair{0, kFerry.portrait}, std::pair{2, kLanes.portrait}}) {
    const std::string bytes = readFile(shippedAdsDir() / "pictures" / (picture + ".png"));
    std::string error;
    const auto expected =
        Texture::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
    ASSERT_TRUE(expected) << error;
    // Compares pixels with a fresh decode of the shipped file, since a size check alone could not
    // tell two portrait pictures of equal size apart.
    EXPECT_EQ(list[static_cast<std::size_t>(entry)].AdsImage->pixels, expected->pixels) << picture;
  }
}

TEST_F(CorvantaAdsTest, OnlyLandscapeLeftAtStartUpTakesTheLandscapePictures) {
  AdsFolder folder({kFerry});
  PromoServerProcess server({"--port", "0", "--dir", folder.path(), "--token", kToken});
  ASSERT_GT(server.port(), 0) << server.output();
  for (auto orientation : {App::Orientation::Portrait, App::Orientation::PortraitUpsideDown,
                           App::Orientation::LandscapeLeft, App::Orientation::LandscapeRight}) {
    SCOPED_TRACE(App::orientationName(orientation));
    // LandscapeRight counts as portrait here, like the two upright orientations. The manager's
    // flag, the picture fetched and the widget shown must all follow this one choice.
    const bool landscape = orientation == App::Orientation::LandscapeLeft;
    startGame(server.url(), 1 << 18, orientation);
    finishFetch();
    EXPECT_EQ(manager().isPortrait, !landscape);
    ASSERT_EQ(manager().adsList.size(), 1u);
    const auto& picture = manager().adsList[0].AdsImage;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width > picture->height, landscape);

    manager().showAds();
    EXPECT_EQ(manager().LandScapImage->entity().activeSelf(), landscape);
    EXPECT_EQ(manager().PortraitAdsImage->entity().activeSelf(), !landscape);
    Image& shown = landscape ? *manager().LandScapImage : *manager().PortraitAdsImage;
    ASSERT_TRUE(shown.sprite);
    EXPECT_EQ(shown.sprite->texture, picture);
    EXPECT_EQ(logCount(std::string("screen orientation ") + App::orientationName(orientation)), 1);
  }
}

TEST_F(CorvantaAdsTest, AFailedOrUnreadableListLeavesItEmptyAndTheGameRunning) {
  TestHttpServer& broken = http;
  std::atomic<int> posts = 0;
  std::string seenBody, seenType;
  const auto answer = [&](int status, std::string body) {
    // The status and body are copied into the handler because it runs after answer has returned.
    // The counter and the two strings are captured by reference, so that the test can read what
    // arrived.
    return [&, status, body](const httplib::Request& req, httplib::Response& res) {
      ++posts;
      seenBody = req.body;
      seenType = req.get_header_value("Content-Type");
      res.status = status;
      res.set_content(body, "application/json");
    };
  };
  broken.server.Post("/500/getAddList", answer(500, "{\"error\": \"down\"}"));
  broken.server.Post("/text/getAddList", answer(200, "<html>we moved</html>"));
  broken.server.Post("/array/getAddList", answer(200, "[1, 2, 3]"));
  broken.server.Post("/shape/getAddList", answer(200, "{\"status\": 1, \"content\": {\"Name\": \"x\"}}"));
  broken.server.Post("/member/getAddList", answer(200, "{\"status\": 1, \"content\": [{\"AndroidURL\": 7}]}"));
  broken.server.Post("/big/getAddList",
                     answer(200, "{\"status\": 1, \"content\": [], \"pad\": \"" + std::string(5000, 'x') + "\"}"));
  broken.start();
  int refusedPort = 0;
  {
    // A server is started and stopped again just to obtain a port where nothing is listening any
    // more, so a connection to it is refused.
    TestHttpServer gone;
    gone.start();
    refusedPort = gone.port();
  }

  const struct {
    const char* name;
    std::string baseUrl;
    std::string logged;
  } cases[] = {
      {"HTTP 500", broken.url("/500"), "HTTP 500"},
      {"not JSON", broken.url("/text"), "cannot be read: the answer is not JSON"},
      {"not an object", broken.url("/array"), "cannot be read: the answer is not a JSON object"},
      {"content not a list", broken.url("/shape"), "content: expected a list"},
      {"member not text", broken.url("/member"), "content[0].AndroidURL: expected text"},
      {"over the limit", broken.url("/big"), "larger than 1024 bytes"},
      {"refused", "http://127.0.0.1:" + std::to_string(refusedPort), "127.0.0.1:" + std::to_string(refusedPort)},
      {"not a web address", "file:///etc", "getAddList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list limit of 1024 bytes is what the padded answer, with over 5000 bytes, runs into; the
    // other answers are far below it and fail for their own reasons.
    startGame(c.baseUrl, 1024);
    finishFetch();
    EXPECT_TRUE(manager().adsList.empty());
    EXPECT_EQ(logCount(c.logged), 1);
    manager().showAds();
    EXPECT_FALSE(dialogOpened());
    tw->step(10);
    EXPECT_TRUE(CorvantaAdsManager::intance(tw->world()));
  }
  // Eight cases make six posts: the refused connection and the file address never reach this
  // server. It also shows that a failed list is not asked for again, as a retry would raise the
  // count.
  EXPECT_EQ(posts, 6);
  EXPECT_EQ(seenBody, "GameToken=" + kToken) << "exactly one field";
  EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

TEST_F(CorvantaAdsTest, GetAdsAppendsTheNewAnswerAfterTheAdsAlreadyKept) {
  AdsFolder folder({kFerry, kLanes});
  PromoServerProcess server({"--port", "0", "--dir", folder.path(), "--token", kToken});
  ASSERT_GT(server.port(), 0) << server.output();
  startGame(server.url());
  finishFetch();
  ASSERT_EQ(manager().adsList.size(), 2u);
  // Holding the picture pointer lets the later check prove that the first entry still has the same
  // texture object, not merely an equal one downloaded again.
  const auto first = manager().adsList[0].AdsImage;

  manager().getAds();
  finishFetch();
  const auto& list = manager().adsList;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].AdsImage, first) << "the kept entries stay as they were";
  // The second answer is the same list, so entries 2 and 3 repeat 0 and 1. Entries are appended
  // without looking for duplicates.
  EXPECT_EQ(list[2].AndroidURL, list[0].AndroidURL);
  EXPECT_EQ(list[3].AndroidURL, list[1].AndroidURL);
  EXPECT_TRUE(list[3].AdsImage);
}

TEST_F(CorvantaAdsTest, TheDialogOpensOnlyWithTheSwitchOnAndAPicture) {
  AdsFolder folder({kFerry, kLanes, kNoPicture});
  PromoServerProcess server({"--port", "0", "--dir", folder.path(), "--token", kToken});
  ASSERT_GT(server.port(), 0) << server.output();
  startGame(server.url());
  finishFetch();
  ASSERT_EQ(manager().adsList.size(), 3u);
  EXPECT_TRUE(manager().ShowAds) << "the shipped dialog is switched on";

  manager().ShowAds = false;
  // The number of plays is compared as well as the state, since an animation that was started and
  // at once replaced would leave the state unchanged.
  const int plays = dialog().plays();
  for (int i = 0; i < 3; ++i) manager().showAds();
  EXPECT_FALSE(dialogOpened());
  EXPECT_EQ(dialog().plays(), plays);
  EXPECT_TRUE(manager().AdsClickAndroidURL.empty());

  manager().ShowAds = true;
  // The queued number is the index the manager draws, which makes the random choice predictable: 1
  // selects the second advertisement.
  tw->world().random().queue(1);
  manager().showAds();
  EXPECT_TRUE(dialogOpened());
  const AdsList& chosen = manager().adsList[1];
  EXPECT_EQ(manager().adsImage, chosen.AdsImage);
  EXPECT_EQ(manager().AdsClickAndroidURL, chosen.AndroidURL);
  EXPECT_EQ(manager().AdsClickIosURL, chosen.IosURL);
  const Sprite& sprite = *manager().PortraitAdsImage->sprite;
  EXPECT_EQ(sprite.texture, chosen.AdsImage);
  EXPECT_EQ(sprite.rect.width, static_cast<float>(chosen.AdsImage->width));
  EXPECT_EQ(sprite.rect.height, static_cast<float>(chosen.AdsImage->height));
  EXPECT_EQ(sprite.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sprite.pixelsPerUnit, 100.0f);

  // The advertisement without a picture: the open dialog keeps what it shows.
  tw->world().random().queue(2);
  manager().showAds();
  EXPECT_EQ(manager().AdsClickAndroidURL, chosen.AndroidURL);
  EXPECT_EQ(manager().PortraitAdsImage->sprite->texture, chosen.AdsImage);
  EXPECT_EQ(logCount("advertisement 2 has no picture"), 1);

  manager().OnAdsClick();
  // The link opened is the Android one, although the iOS link was stored as well. The list holds
  // exactly one entry, so the click opened it once.
  EXPECT_EQ(tw->world().app().openedLinks(), std::vector<std::string>{chosen.AndroidURL});
  manager().OnCloseAds();
  EXPECT_EQ(dialog().currentState(), "HideAds");
}

TEST_F(CorvantaAdsTest, TheShippedDialogTakesTapsOnlyWhileOpen) {
  AdsFolder folder({kFerry});
  PromoServerProcess server({"--port", "0", "--dir", folder.path(), "--token", kToken});
  ASSERT_GT(server.port(), 0) << server.output();
  startGame(server.url());
  finishFetch();

  const Vec2 screen{720, 1280};
  // A point at half the width and just over half the height, 360 by about 666 on this screen,
  // which lies on the picture when the dialog is open.
  const Vec2 picture{360, 1280 * 0.52f};
  const Vec2 besidePicture{20, 20};
  // The layout is built anew for each question, because it describes the scene at the moment of
  // building and the dialog opens and closes between the calls.
  auto buttonAt = [&](Vec2 p) {
    UiLayout layout;
    layout.build(tw->world(), screen);
    return layout.buttonAt(p);
  };
  EXPECT_EQ(buttonAt(picture), nullptr) << "a hidden dialog lets taps through";

  manager().showAds();
  // Lets the opening animation play before the boxes are read and tapped; the same wait after
  // closing lets the dialog stop taking taps.
  tw->stepSeconds(0.5);
  Button* close = tw->world().find("CorvantaAds/AdsDialog/CloseButton")->get<Button>();
  UiLayout layout;
  layout.build(tw->world(), screen);
  const UiBox closeBox = layout.find(close->entity())->box;
  EXPECT_EQ(buttonAt(picture), manager()._AdsActionBtn.get());
  EXPECT_EQ(buttonAt({(closeBox.x0 + closeBox.x1) / 2, (closeBox.y0 + closeBox.y1) / 2}), close);
  EXPECT_EQ(buttonAt(besidePicture), nullptr) << "the backdrop swallows the tap";

  buttonAt(picture)->click();
  EXPECT_EQ(tw->world().app().openedLinks().size(), 1u);
  close->click();
  tw->stepSeconds(0.5);
  EXPECT_EQ(buttonAt(picture), nullptr);
}

TEST_F(CorvantaAdsTest, AStoreLinkWithAnotherSchemeIsLoggedAndNotOpened) {
  TestHttpServer& server = http;
  const std::string png = readFile(shippedAdsDir() / "pictures" / "pebble-ferry-portrait.png");
  server.server.Post("/getAddList", [](const httplib::Request&, httplib::Response& res) {
    // The raw string needs the json delimiter because its text contains a closing bracket followed
    // by a quote, which would end a plain raw string early.
    res.set_content(
        R"json({"status": 1, "content": [{"PortraitAdsImage": "/p.png", "AndroidURL": "javascript:alert(1)"}]})json",
        "application/json");
  });
  server.server.Get("/p.png",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  server.start();
  // The base address has no path here, so the list is fetched from /getAddList and the relative
  // picture path is resolved on the same server.
  startGame(server.url(""));
  finishFetch();
  manager().showAds();
  ASSERT_TRUE(dialogOpened());
  manager().OnAdsClick();
  EXPECT_TRUE(tw->world().app().openedLinks().empty());
  EXPECT_EQ(logCount("link not opened"), 1);
}

TEST_F(CorvantaAdsTest, OneManagerPerRunFetchingOnce) {
  TestHttpServer& server = http;
  std::atomic<int> posts = 0;
  server.server.Post("/getAddList", [&](const httplib::Request&, httplib::Response& res) {
    ++posts;
    res.set_content(R"({"status": 1, "content": [{"Name": "a"}, {"Name": "b"}]})", "application/json");
  });
  server.start();
  startGame(server.url(""));
  finishFetch();
  // The address is remembered to show that after each reload the very same manager is in charge,
  // with its list intact, and not a new one that fetched the same data.
  CorvantaAdsManager* first = &manager();
  ASSERT_EQ(first->adsList.size(), 2u) << "an empty picture path asks for the base address, which fails";

  for (int load = 0; load < 2; ++load) {
    // The scene brings its own copy of the manager on each load. The steps give that copy time to
    // notice the first one and remove itself; the post count at the end proves that it did so
    // without fetching.
    tw->world().loadScene("promo");
    tw->step(3);
    EXPECT_EQ(&manager(), first);
    EXPECT_EQ(tw->world().findAll<CorvantaAdsManager>(true).size(), 1u) << "the copy left with its dialog";
    EXPECT_EQ(first->adsList.size(), 2u);
    EXPECT_TRUE(first->_AdsDialog) << "the dialog survives with its manager";
  }
  EXPECT_EQ(posts, 1);
}

// A server answering with `entries` advertisements, every one pointing at a picture
// that declares 2048x2048 (16 MiB decoded), and counting the requests it gets.
struct FloodServer {
  // The answer is built before the server starts, so a request cannot find it half made. The
  // handlers hold a pointer to this object, so it must stay at its address while requests can
  // arrive.
  explicit FloodServer(TestHttpServer& http, int entries) : picture(test::pngBomb(2048, 2048, 17)) {
    nlohmann::json content = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
      content.push_back({{"Name", "ad" + std::to_string(i)},
                         {"PortraitAdsImage", "/p" + std::to_string(i) + ".png"},
                         {"AndroidURL", "https://store.example.com/app/" + std::to_string(i)}});
    list = nlohmann::json{{"status", 1}, {"content", content}}.dump();
    http.server.Post("/getAddList", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(list, "application/json");
    });
    // One pattern serves the same bytes for all the numbered paths. The paths still differ, so
    // each picture needs a request of its own and the counter shows how many were really fetched.
    http.server.Get(R"(/p\d+\.png)", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(std::string(picture.begin(), picture.end()), "image/png");
    });
    http.start();
  }
  test::Bytes picture;
  std::string list;
  // Atomic because the handlers run on the server's threads while the test reads the count on its
  // own.
  std::atomic<int> requests = 0;
};

TEST_F(CorvantaAdsTest, AFloodOfAdvertisementsKeepsOnlyTheCappedCountAtTheShownSize) {
  FloodServer flood(http, 3000);
  // The limit is raised to 1 MiB because 3000 entries make a list of nearly 300,000 bytes, more
  // than the default of 262,144, and it would otherwise be refused for its size.
  startGame(http.url(""), 1 << 20);
  finishFetch();
  const auto& list = manager().adsList;
  ASSERT_EQ(list.size(), 32u);
  std::size_t bytes = 0;
  for (const AdsList& ad : list) {
    ASSERT_TRUE(ad.AdsImage);
    EXPECT_LE(ad.AdsImage->width, 486) << "the portrait widget's size";
    EXPECT_LE(ad.AdsImage->height, 864);
    bytes += ad.AdsImage->bytes();
  }
  // Here the count is what stops the fetch: a square picture scaled to 486 by 486 takes 944,784
  // bytes, so 32 of them need about 30 million, well below 48 MiB.
  EXPECT_LE(bytes, std::size_t{48} << 20);
  EXPECT_EQ(flood.requests, 33) << "the list and the kept pictures, nothing more";
  EXPECT_EQ(logCount("2968 advertisements past the limit of 32 skipped"), 1);

  manager().getAds();
  finishFetch();
  EXPECT_EQ(manager().adsList.size(), 32u) << "a second fetch adds nothing past the cap";
  // One request more than before, for the list itself: with 32 entries kept there is no room left,
  // so no picture is asked for.
  EXPECT_EQ(flood.requests, 34);
}

TEST_F(CorvantaAdsTest, PicturesPastTheMemoryBudgetAreSkipped) {
  FloodServer flood(http, 10);
  // The square picture has to fit the 486 wide widget, so it is kept at 486 by 486 with four bytes
  // per pixel, 944,784 in all.
  const std::size_t onePicture = 486u * 486u * 4u;
  // Room for three pictures and 100 bytes to spare: the fourth cannot fit, so 3 of the 10 are kept
  // and 7 are reported as skipped.
  startGame(http.url(""), 1 << 20, nlohmann::json{{"adsPicturesMaxBytes", 3 * onePicture + 100}});
  finishFetch();
  EXPECT_EQ(manager().adsList.size(), 3u);
  EXPECT_EQ(logCount("7 advertisements past the picture budget of"), 1);
}

}  // namespace
