/*
 * Runs the shipped game scene's social manager against a driver that records each call as a string
 * and holds its answers back until the test releases them. A test acts through the manager or
 * through the settings panel's buttons, calls answer() so the waiting callbacks run, then checks
 * the recorded calls, the last request or share, or the login state. The call record keeps growing
 * from start-up on, so tests that compare it after start-up clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/social/SocialManager.h"
#include "sdk/social/SocialDriver.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Compared with the driver's record as whole strings, so a changed field, order or limit in the
// manager's query fails the tests.
const std::string kProfile = "graphQuery GET me?fields=id,name,picture,first_name,last_name,email";
const std::string kFriends = "graphQuery GET me/friends?fields=name&limit=1000";

// The shipped game scene with the social network under the test's control.
struct Social {
  // The scene must stay declared before the driver: the driver's initialiser takes its world, and
  // members are destroyed in reverse order, so the driver goes first.
  GameScene g;
  sdk::SocialDriver social{g.world()};

  SocialManager& manager() { return *SocialManager::intance(g.world()); }
  // Lets every promised answer arrive.
  void answer() {
    // One delivery isn't enough, because an answer can lead to a new request: the login's answer
    // brings on the profile and friend queries. The cap of five rounds ends the loop even if
    // requests kept following each other.
    for (int i = 0; i < 5 && social.pending() > 0; ++i) {
      social.deliverNow();
      g.tw().step();
    }
  }
  bool called(const std::string& call) {
    return std::find(social.calls().begin(), social.calls().end(), call) != social.calls().end();
  }
  std::vector<std::string> queries() {
    std::vector<std::string> out;
    for (const auto& c : social.calls())
      if (c.starts_with("graphQuery")) out.push_back(c);
    return out;
  }
  // Opens the settings panel and presses one of its buttons.
  void press(const std::string& button) {
    g.world().find("Canvas/SettingsPanel")->setActive(true);
    Entity* e = g.world().find("Canvas/SettingsPanel/" + button);
    // A failed ASSERT returns from press() only. The calling test goes on, with the button not
    // clicked.
    ASSERT_NE(e, nullptr) << button;
    e->get<Button>()->click();
  }
};

TEST(SocialManager, StartUpInitialisesThenReportsAnActivation) {
  Social s;
  ASSERT_TRUE(SocialManager::intance(s.g.world()));
  // Before any answer arrives the manager has only asked for the state and started the
  // initialisation; the activation follows once init is answered.
  EXPECT_EQ(s.social.calls(), (std::vector<std::string>{"isInitialized", "init"}));
  s.answer();
  EXPECT_TRUE(s.social.initialised());
  EXPECT_EQ(s.social.activations(), 1);
  EXPECT_TRUE(s.queries().empty()) << "nobody is logged in";
}

TEST(SocialManager, SomeoneLoggedInAlreadyGetsTheProfileThenTheFriendQuery) {
  Social s;
  // Set before the init answer is delivered, so the start-up callback already finds a logged-in
  // user and no login call is needed.
  s.social.setLoggedIn(true);
  s.answer();
  EXPECT_EQ(s.queries(), (std::vector<std::string>{kProfile, kFriends}));
}

TEST(SocialManager, EverySceneLoadReportsAnAppActivation) {
  Social s;
  s.answer();
  // Counting starts at 2 because the fixture's own scene load has already reported the first
  // activation.
  for (int load = 2; load <= 3; ++load) {
    // A Ref, not the address: the new manager may well be given the old one's memory.
    const Ref<SocialManager> before = &s.manager();
    s.social.clearCalls();
    s.g.world().loadScene("game");
    s.g.tw().step(2);
    EXPECT_FALSE(before) << "the old scene's manager is gone";
    ASSERT_TRUE(SocialManager::intance(s.g.world())) << "the new scene's manager registers";
    // The driver belongs to the fixture and stays initialised across the load, so the new manager
    // activates at once and sends no second init.
    EXPECT_EQ(s.social.calls(), (std::vector<std::string>{"isInitialized", "activateApp"}));
    EXPECT_EQ(s.social.activations(), load);
  }
}

TEST(SocialManager, ASecondManagerInTheSameSceneDoesNothing) {
  Social s;
  s.social.clearCalls();
  s.g.world().createEntity("SecondSocial").add<SocialManager>();
  EXPECT_TRUE(s.social.calls().empty());
  // The second component still exists on its entity, but the registered instance remains the first
  // one.
  EXPECT_NE(&s.manager(), s.g.world().find("SecondSocial")->get<SocialManager>());
}

TEST(SocialManager, ALoginAsksForTheTwoPermissionsThenQueriesProfileAndFriends) {
  Social s;
  s.answer();
  s.social.clearCalls();
  s.manager().LoginSocial();
  // Checked before the answer is released: the queries must wait until the login has succeeded.
  EXPECT_EQ(s.social.calls(), (std::vector<std::string>{"logInWithReadPermissions public_profile,user_friends"}));
  s.answer();
  EXPECT_TRUE(s.social.loggedIn());
  EXPECT_EQ(s.queries(), (std::vector<std::string>{kProfile, kFriends}));
}

TEST(SocialManager, ARefusedLoginQueriesNothing) {
  Social s;
  s.answer();
  s.social.refuseLogins();
  s.manager().LoginSocial();
  s.answer();
  EXPECT_FALSE(s.social.loggedIn());
  EXPECT_TRUE(s.queries().empty());
}

TEST(SocialManager, LogoutAndFriendListDoNothingWithNobodyLoggedIn) {
  Social s;
  s.answer();
  s.social.clearCalls();
  s.manager().LogoutSocial();
  s.manager().getFriendList();
  EXPECT_FALSE(s.called("logOut"));
  EXPECT_TRUE(s.queries().empty());

  // The same two calls now run with a user, which shows that the login state alone made them do
  // nothing above. The friend list sends its own query without the profile one.
  s.social.setLoggedIn(true);
  s.manager().getFriendList();
  s.manager().LogoutSocial();
  EXPECT_EQ(s.queries(), (std::vector<std::string>{kFriends}));
  EXPECT_TRUE(s.called("logOut"));
  EXPECT_FALSE(s.social.loggedIn());
}

TEST(SocialManager, TheInvitationGoesToFriendsWhoDoNotPlayAndItsAnswerIsLogged) {
  Social s;
  s.answer();
  s.social.setLoggedIn(true);
  s.manager().ShareOnSocial();
  const auto& request = s.social.lastAppRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->message, "Come play this great game!");
  EXPECT_TRUE(request->to.empty());
  // The recipients are narrowed by this filter alone; the explicit lists stay empty and the number
  // of recipients is left unlimited.
  EXPECT_EQ(request->filters, (std::vector<std::string>{"app_non_users"}));
  EXPECT_TRUE(request->excludeIds.empty());
  EXPECT_FALSE(request->maxRecipients);
  EXPECT_TRUE(request->data.empty());
  EXPECT_TRUE(request->title.empty());
  s.answer();
  EXPECT_TRUE(s.g.tw().log().contains("\"request\""));
}

TEST(SocialManager, ASharedLinkCarriesTheLogoFromThePhotoHost) {
  Social s;
  s.answer();
  // Without this check an unset base address would let the photo comparison below pass on the bare
  // path.
  ASSERT_FALSE(s.g.world().settings().getString("sharePhotoBaseUrl").empty());
  s.manager().ShareLink("https://example.com/holdrive", "Title", "Description");
  const auto& share = s.social.lastShare();
  ASSERT_TRUE(share);
  EXPECT_EQ(share->contentUrl, "https://example.com/holdrive");
  EXPECT_EQ(share->title, "Title");
  EXPECT_EQ(share->description, "Description");
  EXPECT_EQ(share->photoUrl, s.g.world().settings().getString("sharePhotoBaseUrl") + "/Admin/assets/Logo.png");
}

TEST(SocialManager, TheSettingsPanelsButtonsReachTheManager) {
  Social s;
  s.answer();
  s.press("LoginButton");
  s.answer();
  EXPECT_TRUE(s.social.loggedIn());

  s.press("InviteButton");
  ASSERT_TRUE(s.social.lastAppRequest());

  s.press("ShareButton");
  ASSERT_TRUE(s.social.lastShare());
  EXPECT_EQ(s.social.lastShare()->contentUrl, s.g.world().settings().getString("shareLinkUrl"));
  EXPECT_EQ(s.social.lastShare()->title, s.manager().shareTitle);
  s.answer();

  s.press("LogoutButton");
  // Logging out takes effect at once, so no answer() is needed before the check, unlike the login.
  EXPECT_FALSE(s.social.loggedIn());
}

// Each of the settings panel's social buttons answers the player with a toast.
TEST(SocialManager, LoginInviteAndShareTellThePlayerHowTheyWent) {
  const auto toast = [](Social& s) {
    // The toast is read 0.4 s after the answer, by which time the first check below expects it
    // fully opaque.
    s.g.tw().stepSeconds(0.4);
    Entity* t = s.g.world().find("Canvas/Toast");
    return std::make_pair(t->get<CanvasGroup>()->alpha, t->findChild("Text")->get<Label>()->text);
  };
  {
    Social s;
    s.answer();
    s.press("LoginButton");
    s.answer();
    EXPECT_EQ(toast(s), std::make_pair(1.0f, std::string("Logged in!")));
    s.press("InviteButton");
    s.answer();
    EXPECT_EQ(toast(s).second, "Invitation sent!");
    s.press("ShareButton");
    s.answer();
    EXPECT_EQ(toast(s).second, "Shared!");
  }
  {
    // A fresh scene, so that the refused login starts with nobody logged in and no earlier toast
    // showing.
    Social s;
    s.answer();
    s.social.refuseLogins();
    s.press("LoginButton");
    s.answer();
    EXPECT_EQ(toast(s).second, "Could not log in");
  }
}

}  // namespace
