/*
 * Tests the simulated social network: start-up, login, graph queries, invitations and sharing.
 * Requests go in through SocialSdk with a Handler tied to the Manager component, the driver
 * decides how the pretend person answers, and the results come back once enough time has been
 * stepped. Manager records both the order of the callbacks and the results themselves. Apart from
 * app activation, whose count the driver keeps, a request made too early or while logged out is
 * still answered, with an error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "sdk/social/SimulatedSocial.h"
#include "sdk/social/SocialDriver.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;
using Json = nlohmann::json;

namespace {

class Manager : public Component {
 public:
  std::vector<std::string> heard;
  std::vector<SocialResult> results;

  // The same callback reports success and failure, so it has to ask the SDK which of the two
  // happened.
  void initDone() { heard.push_back(SocialSdk::of(world()).isInitialized() ? "init done" : "init failed"); }
  void hidden(bool shown) { heard.push_back(shown ? "game shown" : "game hidden"); }
  void answered(SocialResult r) {
    // Reads the login state inside the callback, which proves that the SDK has updated it before
    // it answers.
    heard.push_back(SocialSdk::of(world()).isLoggedIn() ? "answer, logged in" : "answer, logged out");
    // Results pile up in order of arrival over the whole test and are not cleared, so tests may
    // look them up by index.
    results.push_back(std::move(r));
  }
};

class SimulatedSocialTest : public ::testing::Test {
 protected:
  SimulatedSocialTest() : driver(tw.world()) { manager = &tw->createEntity("Social").add<Manager>(); }
  SocialSdk& sdk() { return SocialSdk::of(tw.world()); }
  // The handler is bound to the component, so once the manager is destroyed its answers are
  // dropped.
  Handler<SocialResult> answer() { return {*manager, &Manager::answered}; }
  void initialise() {
    sdk().init({*manager, &Manager::initDone}, {*manager, &Manager::hidden});
    tw.stepSeconds(driver.config().initSeconds);
    ASSERT_TRUE(driver.initialised());
    // Removes the "init done" line, so tests that start here see only the callbacks of their own
    // requests.
    manager->heard.clear();
  }
  // One wait covers every request made just before it, which lets a test send two and collect both
  // answers at once.
  void answerAll() { tw.stepSeconds(driver.config().answerSeconds); }
  // Needs at least one result, since back() on an empty vector is undefined. Parsing throws if the
  // raw result is not JSON.
  Json lastJson() { return Json::parse(manager->results.back().rawResult); }

  test::TestWorld tw;
  SocialDriver driver;
  Manager* manager = nullptr;
};

TEST_F(SimulatedSocialTest, InitialisationAndAppActivations) {
  // An early activation is not counted, yet it is logged, which is why it is the first entry in
  // calls() at the end.
  sdk().activateApp();
  EXPECT_EQ(driver.activations(), 0) << "not initialised yet";
  sdk().init({*manager, &Manager::initDone}, {*manager, &Manager::hidden});
  EXPECT_FALSE(sdk().isInitialized());
  tw.stepSeconds(driver.config().initSeconds);
  EXPECT_EQ(manager->heard, std::vector<std::string>{"init done"});
  sdk().activateApp();
  sdk().activateApp();
  EXPECT_EQ(driver.activations(), 2);
  EXPECT_EQ(driver.calls().front(), "activateApp");
}

TEST_F(SimulatedSocialTest, AFailedInitialisationStillCompletes) {
  driver.config().initFails = true;
  // The second handler may be left empty; only completion is of interest here.
  sdk().init({*manager, &Manager::initDone}, {});
  tw.stepSeconds(driver.config().initSeconds);
  EXPECT_EQ(manager->heard, std::vector<std::string>{"init failed"});
  sdk().logInWithReadPermissions({"public_profile"}, answer());
  answerAll();
  EXPECT_EQ(manager->results.back().error, "the SDK is not initialised");
}

TEST_F(SimulatedSocialTest, LoginAcceptedAsTheTestUserThenQueries) {
  initialise();
  sdk().logInWithReadPermissions({"public_profile", "user_friends"}, answer());
  // One step is enough to bring up the login dialog, which hides the game. The answer takes
  // longer.
  tw.step();
  EXPECT_EQ(manager->heard, std::vector<std::string>{"game hidden"});
  answerAll();
  // The game is shown again before the answer arrives, so the answer's handler already runs in a
  // visible game.
  EXPECT_EQ(manager->heard, (std::vector<std::string>{"game hidden", "game shown", "answer, logged in"}));
  EXPECT_TRUE(manager->results.back().ok());
  EXPECT_EQ(lastJson()["granted_permissions"], (Json{"public_profile", "user_friends"}));

  sdk().graphQuery("me?fields=id,name,picture,first_name,last_name,email", HttpMethod::Get, answer());
  answerAll();
  const Json me = lastJson();
  EXPECT_EQ(me["id"], driver.config().userId);
  EXPECT_EQ(me["name"], "Test Driver");
  EXPECT_TRUE(me.contains("picture"));
  // A field without its permission is left out and the rest is still answered, whereas an unknown
  // field, tried below, fails the whole query.
  EXPECT_FALSE(me.contains("email")) << "the email permission was not asked for";

  sdk().graphQuery("me/friends?fields=name&limit=1000", HttpMethod::Get, answer());
  answerAll();
  const Json friends = lastJson();
  ASSERT_EQ(friends["data"].size(), 1u) << "only friends who play are listed";
  EXPECT_EQ(friends["data"][0]["name"], "Robin Vale");
  EXPECT_EQ(friends["summary"]["total_count"], 3);

  sdk().graphQuery("me?fields=shoe_size", HttpMethod::Get, answer());
  sdk().graphQuery("me", HttpMethod::Delete, answer());
  answerAll();
  // Index 3 follows from the earlier answers: 0 is the login, 1 the profile and 2 the friends. The
  // DELETE request is then 4.
  EXPECT_EQ(manager->results[3].error, "unknown field \"shoe_size\" of me");
  EXPECT_FALSE(manager->results[4].ok());

  sdk().logOut();
  EXPECT_FALSE(sdk().isLoggedIn());
}

TEST_F(SimulatedSocialTest, LoginRefusedOrCancelled) {
  initialise();
  driver.refuseLogins();
  sdk().logInWithReadPermissions({"public_profile", "user_friends"}, answer());
  answerAll();
  EXPECT_EQ(manager->heard.back(), "answer, logged out");
  EXPECT_EQ(manager->results.back().error, "login refused");
  // The refusal appears both in the result's error and in its raw JSON.
  EXPECT_EQ(lastJson()["error"], "login refused");

  driver.config().login = SocialConfig::Answer::Cancel;
  sdk().logInWithReadPermissions({"public_profile"}, answer());
  answerAll();
  EXPECT_TRUE(manager->results.back().cancelled);

  // Logged out, the graph answers errors.
  sdk().graphQuery("me/friends?fields=name&limit=1000", HttpMethod::Get, answer());
  answerAll();
  EXPECT_EQ(manager->results.back().error, "no user is logged in");
}

TEST_F(SimulatedSocialTest, TheLoginSettingAnswersForThePerson) {
  tw.write("settings.json",
           R"({"sdk.social.login": "refuse", "sdk.social.friends": "Ann, Bo", "sdk.social.dialogs": "nope"})");
  // Loads from the directory the file was just written to. The friends text is split at the comma
  // and trimmed, so "Ann, Bo" gives "Ann" and "Bo".
  tw->settings().load(tw.contentDir());
  const SocialConfig config = SocialConfig::read(tw->settings());
  EXPECT_EQ(config.login, SocialConfig::Answer::Refuse);
  EXPECT_EQ(config.friends, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(config.dialogs, SocialConfig::Answer::Accept) << "an unknown answer keeps the default";
  EXPECT_TRUE(tw.log().contains("sdk.social.dialogs"));
}

TEST_F(SimulatedSocialTest, InvitationsAndSharing) {
  initialise();
  // Skips the login dialog, so the first result belongs to the invitation.
  driver.setLoggedIn(true);
  AppRequest invite;
  invite.message = "Come along";
  invite.filters = {"app_non_users"};
  invite.excludeIds = {"200000000000003"};
  sdk().appRequest(invite, answer());
  answerAll();
  // The friends query lists one of three friends as a player, which leaves two non-players, and
  // excluding one leaves a single id. The braces make a JSON array with one element, not a plain
  // string.
  EXPECT_EQ(lastJson()["to"], (Json{"200000000000002"})) << "non-players, less the excluded one";
  EXPECT_EQ(driver.lastAppRequest()->message, "Come along");

  driver.config().dialogs = SocialConfig::Answer::Cancel;
  sdk().shareLink({"https://example.com/holdrive", "Holdrive", "Drive!", "https://example.com/logo.png"}, answer());
  answerAll();
  EXPECT_TRUE(manager->results.back().cancelled);
  // The driver keeps the link even though the person cancelled the dialog.
  EXPECT_EQ(driver.lastShare()->photoUrl, "https://example.com/logo.png");

  driver.config().dialogs = SocialConfig::Answer::Accept;
  // Both shares are answered in order during one wait: the web link is second to last with a
  // postId, the javascript link is last with an error.
  sdk().shareLink({"https://example.com/holdrive", "", "", ""}, answer());
  sdk().shareLink({"javascript:alert(1)", "", "", ""}, answer());
  answerAll();
  EXPECT_TRUE(lastJson().contains("error"));
  EXPECT_TRUE(Json::parse(manager->results[manager->results.size() - 2].rawResult).contains("postId"));

  driver.setLoggedIn(false);
  sdk().appRequest(invite, answer());
  answerAll();
  EXPECT_EQ(manager->results.back().error, "no user is logged in");
}

TEST_F(SimulatedSocialTest, ADestroyedManagerHearsNothing) {
  initialise();
  int ran = 0;
  // The counter lives in the test and not in the manager, so it can be read after the manager is
  // gone.
  sdk().graphQuery("me", HttpMethod::Get, Handler<SocialResult>(*manager, [&](const SocialResult&) { ++ran; }));
  sdk().logInWithReadPermissions({"public_profile"}, answer());
  // Both requests are still waiting for their answers at this point. One only reads, the other
  // changes the login state, and that change must survive the loss of its handler.
  tw->destroy(manager->entity());
  manager = nullptr;
  tw.stepSeconds(1);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(driver.loggedIn()) << "the login itself went through";
}

}  // namespace
