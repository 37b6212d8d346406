// Recordings: an autoplay attempt recorded and played back in a fresh run of the game
// ends in the same state to the bit, and a damaged recording is refused with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/replay/Recording.h"
#include "app/replay/ReplayRun.h"
#include "engine/core/Log.h"
#include "engine/web/WebTestSupport.h"
#include "game/core/GameManager.h"
#include "game/promo/CorvantaAdsManager.h"

namespace hd::test {
namespace {

// Gives each test a data root under the temporary folder that is removed before and after it, and
// silences the log meanwhile.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    root_ = std::filesystem::temp_directory_path() /
            ("holdrive-replay-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off before its TearDown leaves its folder behind, and values stored there
    // would change how this run starts.
    std::filesystem::remove_all(root_);
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    Log::setQuiet(false);
  }
  // The folder name decides which store a session sees. Recording and replay pass different names,
  // so the replay cannot pick up what the recorded attempts saved and has to get it from the
  // recording.
  RunOptions options(const std::string& dir) const {
    RunOptions o;
    o.headless = true;
    o.contentDir = HOLDRIVE_CONTENT_DIR;
    o.dataDir = root_ / dir;
    return o;
  }
  std::filesystem::path root_;
};

// Records through the same path the command line takes: a session, the autoplay run and
// the store values it started from.
Recording recordAttempts(const RunOptions& o, int attempts, EndState& end) {
  std::string error;
  auto session = GameSession::start(o, error);
  EXPECT_TRUE(session) << error;
  Recording rec;
  // The options must carry a seed, as it is dereferenced unchecked. The time step is asked of the
  // world instead, because the callers leave it unset in their options.
  rec.seed = *o.seed;
  rec.dt = session->world().fixedDelta();
  // Read before the attempts are played, since the recording needs the values the run started from
  // and not those it left behind. A key the store lacks is left out instead of being written as a
  // zero.
  for (const char* key : recordedStoreKeys())
    if (session->world().store().has(key)) rec.store.emplace_back(key, session->world().store().getInt(key));
  const auto result = playAutomatically(session->world(), attempts, &rec, 60);
  rec.end = result.end;
  end = result.end;
  return rec;
}

// Starts a fresh session from the recording's own seed, time step and store values, then feeds it
// the recorded input. What the caller passes in base for these three is overwritten, while the
// content and data folders are kept.
EndState replayed(const RunOptions& base, const Recording& rec) {
  RunOptions o = base;
  o.seed = rec.seed;
  o.dt = rec.dt;
  o.storeInts = rec.store;
  std::string error;
  auto session = GameSession::start(o, error);
  EXPECT_TRUE(session) << error;
  const auto result = replay(session->world(), rec);
  EXPECT_TRUE(result.ok) << result.error;
  return result.end;
}

// Stricter than ==, which takes 0.0 and -0.0 for equal though their bits differ. It also lets a
// NaN match itself when the bits are the same.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ReplayTest, ReproducesTheRecordedAttemptsBitForBit) {
  // Two attempts on a level with traffic: a press between attempts and a scene reload
  // are part of what must repeat.
  RunOptions o = options("record");
  o.seed = 4242;
  o.level = 4;
  EndState recorded;
  const Recording rec = recordAttempts(o, 2, recorded);
  // Two runs in which nothing happened would agree as well, so the recording must have reached an
  // outcome and contain input before the comparison counts for something.
  ASSERT_NE(recorded.outcome, "none");
  ASSERT_FALSE(rec.holds.empty());

  // Through the file format, into a store of its own.
  std::string error;
  // Going through the text form puts the number formatting under test too: a time step that lost
  // its last digit in the file would make the two runs drift apart.
  const auto back = Recording::fromJson(rec.toJson(), error);
  ASSERT_TRUE(back) << error;
  const EndState end = replayed(options("replay"), *back);
  EXPECT_EQ(end.outcome, recorded.outcome);
  EXPECT_EQ(end.coins, recorded.coins);
  EXPECT_EQ(end.levelCoins, recorded.levelCoins);
  EXPECT_TRUE(sameBits(end.car.x, recorded.car.x) && sameBits(end.car.y, recorded.car.y) &&
              sameBits(end.car.z, recorded.car.z))
      << "recorded " << recorded.describe() << "\nreplayed " << end.describe();
}

// The shipped content, but for settings that point the cross-promotion at `baseUrl`.
std::filesystem::path contentServedBy(const std::filesystem::path& dir, const std::string& baseUrl) {
  std::filesystem::create_directories(dir);
  // Only the top level is walked, as a link to a folder brings along what lies below it. The
  // settings file is left out because writing through a link would change the shipped one.
  for (const auto& entry : std::filesystem::directory_iterator(HOLDRIVE_CONTENT_DIR))
    if (entry.path().filename() != "settings.json")
      std::filesystem::create_directory_symlink(entry.path(), dir / entry.path().filename());
  std::ifstream in(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "settings.json");
  auto settings = nlohmann::json::parse(in);
  settings["adsServerBaseUrl"] = baseUrl;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // session can open the file.
  std::ofstream(dir / "settings.json") << settings.dump();
  return dir;
}

TEST_F(ReplayTest, ARunRecordedWithThePromotionServerUpMatchesWithItDown) {
  RunOptions o = options("record");
  o.seed = 77;
  o.level = 3;
  // The vector is shared because recordAttempts takes the options as const and its session is gone
  // when it returns. The answers outlive both through this pointer.
  o.webLog = std::make_shared<std::vector<WebAnswer>>();
  std::string token;
  {
    std::ifstream in(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "settings.json");
    token = nlohmann::json::parse(in)["gameToken"];
  }
  EndState recorded;
  Recording rec;
  {
    // Port 0 lets the system pick a free port, so the address is known only once the server runs.
    // The settings with that address therefore have to be written after this line. The enclosing
    // block ends the server's life before the replay begins.
    PromoServerProcess server({"--port", "0", "--dir", shippedAdsDir().string(), "--token", token});
    ASSERT_GT(server.port(), 0) << server.output();
    o.contentDir = contentServedBy(root_ / "content", server.url());
    rec = recordAttempts(o, 4, recorded);
  }
  // Copied after the session is over, when the log has received its last answer. Without this the
  // recording would hold input alone.
  rec.network = *o.webLog;
  ASSERT_GE(rec.network->size(), 2u) << "the list and at least one picture";
  EXPECT_EQ(rec.network->front().outcome, WebAnswer::Outcome::Ok);
  EXPECT_TRUE(std::any_of(rec.network->begin(), rec.network->end(),
                          [](const WebAnswer& a) { return a.picture && a.width > 0; }));

  // The server is gone: the same address now refuses every connection.
  std::string error;
  const auto back = Recording::fromJson(rec.toJson(), error);
  ASSERT_TRUE(back) << error;
  // Checked before the replay, so that a fault in writing or reading the answers is not taken for
  // one in playing them back.
  ASSERT_EQ(back->network, rec.network);
  // Spelled out instead of calling replayed(), which sets no web answers and drops its session on
  // return. Here the session has to live on so that its advertisements can be looked at.
  RunOptions replayOptions = options("replay");
  // The same folder as in the recording, so the game asks for the address the recorded answers
  // belong to.
  replayOptions.contentDir = o.contentDir;
  replayOptions.webAnswers = back->network;
  replayOptions.seed = back->seed;
  replayOptions.dt = back->dt;
  replayOptions.storeInts = back->store;
  auto session = GameSession::start(replayOptions, error);
  ASSERT_TRUE(session) << error;
  const auto result = replay(session->world(), *back);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.end, recorded) << "recorded " << recorded.describe() << "\nreplayed " << result.end.describe();
  // The game saw the advertisements the server sent, though no server answered.
  const CorvantaAdsManager* promo = CorvantaAdsManager::intance(session->world()).get();
  ASSERT_TRUE(promo);
  // Every recorded picture answer made an advertisement, but for one whose answer came in
  // on the run's last frames: the manager takes an entry in the frame after its picture.
  const std::size_t pictures = rec.network->size() - 1;
  // The list itself takes one of the answers, hence the subtraction above. With 5 answers there
  // are 4 pictures, and 3 or 4 advertisements pass. The lower bound is written as an addition
  // because both sizes are unsigned and a subtraction could wrap round.
  EXPECT_LE(promo->adsList.size(), pictures);
  EXPECT_GE(promo->adsList.size() + 1, pictures);
  EXPECT_TRUE(std::all_of(promo->adsList.begin(), promo->adsList.end(), [](const AdsList& ad) { return ad.AdsImage; }));
}

TEST_F(ReplayTest, ThePointerAloneDecides) {
  // The same recording with its holds cut short ends elsewhere: the replay really
  // follows the input rather than driving by itself.
  RunOptions o = options("record");
  o.seed = 7;
  o.level = 1;
  EndState recorded;
  Recording rec = recordAttempts(o, 1, recorded);
  ASSERT_EQ(recorded.outcome, "complete");
  // Keeps the first hold and ends it early. Both ends of a hold count, so one starting at frame 10
  // now covers frames 10 to 40, which is 31 frames. The number of frames stays as recorded, so
  // both runs are compared after equally long play.
  rec.holds.resize(1);
  rec.holds[0].second = rec.holds[0].first + 30;
  const EndState end = replayed(options("replay"), rec);
  EXPECT_EQ(end.outcome, "none");
  EXPECT_FALSE(sameBits(end.car.z, recorded.car.z));
}

// A hold is stored as its first and last frame, both included. The input here is held in frames 3
// to 5 and 7 to 10: the release in frame 6 splits the runs, and the second is complete although no
// release follows it.
TEST(RecordingFile, RunLengthsOfHoldsRoundTrip) {
  Recording rec;
  for (int f = 1; f <= 10; ++f) rec.recordHold(f, f >= 3 && f != 6);
  ASSERT_EQ(rec.holds.size(), 2u);
  EXPECT_EQ(rec.holds[0], (std::pair<int, int>{3, 5}));
  EXPECT_EQ(rec.holds[1], (std::pair<int, int>{7, 10}));
  rec.recordPress(2, "btnPlay");
  // 0.1 has no exact binary form, so it shows whether the file keeps enough digits to give back
  // the same float.
  rec.end = EndState{"complete", 12, 4, {1.5f, 0.0f, 0.1f}};
  std::string error;
  const auto back = Recording::fromJson(rec.toJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->frames, 10);
  EXPECT_EQ(back->holds, rec.holds);
  EXPECT_EQ(back->presses, rec.presses);
  ASSERT_TRUE(back->end);
  EXPECT_EQ(*back->end, *rec.end);
  // Asks frame by frame, which covers the edges of both runs: 2 and 6 are free, while 3, 5, 7 and
  // 10 are held.
  for (int f = 1; f <= 10; ++f) EXPECT_EQ(back->heldAt(f), f >= 3 && f != 6) << f;
}

// The reason is a piece of text the error has to contain, not the whole message.
struct Malformed {
  const char* name;
  std::string text;
  const char* reason;
};

TEST(RecordingFile, MalformedFilesAreRefusedWithTheReason) {
  // The start of a valid recording without its opening brace, ending after "frames". A case
  // appends the rest, or cuts the string just before the member it wants to spoil and writes the
  // remaining ones itself, so that the spoiled member is the one to be reported.
  const std::string good = R"("format":"holdrive-replay","version":1,"seed":1,"dt":"0x1.b4e81cp-9","scene":"game",)"
                           R"("store":{},"frames":10,)";
  // The text goes in as it stands, so a case can pass a bare number or, with its own quotes, a
  // string.
  const auto withDt = [](const std::string& dt) {
    return R"({"format":"holdrive-replay","version":1,"seed":1,"dt":)" + dt +
           R"(,"scene":"game","store":{},"frames":1,"holds":[],"presses":[]})";
  };
  // The values of 0x1p+200 are finite as a double but exceed the largest float, which lies just
  // below 2 to the power of 128. They catch a check made before the value is narrowed.
  const Malformed cases[] = {
      {"not json", "{\"format\": ", "not JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"other format", R"({"format":"savegame"})", "\"format\""},
      {"newer version", R"({"format":"holdrive-replay","version":9})", "version 9"},
      {"no seed", R"({"format":"holdrive-replay","version":1,"dt":0.01})", "\"seed\""},
      {"negative dt",
       "{" + good.substr(0, good.find("\"dt\"")) +
           R"("dt":-1,"scene":"game","store":{},"frames":1,"holds":[],"presses":[]})",
       "\"dt\""},
      {"holds out of order", "{" + good + R"("holds":[[5,6],[2,3]],"presses":[]})", "out of order"},
      {"hold past the end", "{" + good + R"("holds":[[5,60]],"presses":[]})", "past the last frame"},
      {"hold not a pair", "{" + good + R"("holds":[[5]],"presses":[]})", "pair"},
      {"press without name", "{" + good + R"("holds":[],"presses":[[1,2]]})", "operation name"},
      {"store not numbers",
       "{" + good.substr(0, good.find("\"store\"")) + R"("store":{"Coins":"lots"},"frames":1,"holds":[],"presses":[]})",
       "\"Coins\""},
      {"broken end", "{" + good + R"("holds":[],"presses":[],"end":{"outcome":"complete"}})", "\"end\""},
      {"huge dt", withDt("1e12"), "\"dt\""},
      {"dt too small", withDt("1e-9"), "\"dt\""},
      {"dt infinite as a float", withDt("\"0x1p+200\""), "\"dt\""},
      {"dt not a number", withDt("\"nan\""), "\"dt\""},
      {"car infinite as a float",
       "{" + good +
           R"("holds":[],"presses":[],"end":{"outcome":"none","coins":0,"levelCoins":0,"car":["0x1p+200",0,0]}})",
       "\"end\""},
      {"too many frames",
       "{" + good.substr(0, good.find("\"frames\"")) + R"("frames":100000001,"holds":[],"presses":[]})", "\"frames\""},
      {"network not a list", "{" + good + R"("holds":[],"presses":[],"network":{}})", "\"network\""},
      {"answer past the end",
       "{" + good +
           R"("holds":[],"presses":[],"network":[{"frame":99,"method":"GET","url":"u","outcome":"ok","code":200,"error":"","body":""}]})",
       "\"network\""},
      {"answer of no known outcome",
       "{" + good +
           R"("holds":[],"presses":[],"network":[{"frame":1,"method":"GET","url":"u","outcome":"maybe","code":200,"error":"","body":""}]})",
       "\"network\""},
      {"scene as a path",
       "{" + good.substr(0, good.find("\"scene\"")) +
           R"("scene":"../../etc/passwd","store":{},"frames":1,"holds":[],"presses":[]})",
       "\"scene\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Recording::fromJson(c.text, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // The reason has to fit on one line, even when the parser's own message is part of it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(RecordingFile, AMissingFileNamesIt) {
  std::string error;
  EXPECT_FALSE(Recording::load("/nonexistent/run.json", error));
  EXPECT_NE(error.find("/nonexistent/run.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace hd::test

namespace hd::test {
namespace {

TEST(EndState, DescribesTheEndInDecimalsThatReadBackExactly) {
  EndState e;
  e.outcome = "complete";
  e.coins = 40;
  e.levelCoins = 20;
  e.car = {0, 0.1f, 262.93246f};
  const std::string text = e.describe();
  // The decimals are the shortest that still give the same float: 0.1f appears as 0.1 and not as
  // 0.100000001.
  EXPECT_EQ(text, "outcome complete, coins 40 (20 this attempt), car at (0, 0.1, 262.93246)");
  EXPECT_EQ(std::strtof("262.93246", nullptr), e.car.z);
}

}  // namespace
}  // namespace hd::test
