/*
 * Passes social requests to the world's SDK and takes the answers through handlers bound to this
 * component. Creation registers the manager and starts InitSocial; when the SDK comes up with a
 * login, or a login attempt ends with the player logged in, the profile and friends queries go
 * out. Login, invitation and link sharing answer with a toast, while the queries only log a
 * failure.
 */
#include "game/social/SocialManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/LevelFlow.h"
#include "sdk/social/SocialSdk.h"

namespace hd {

namespace {
constexpr const char* kProfileQuery = "me?fields=id,name,picture,first_name,last_name,email";
// Asks for up to 1000 names in one request; no further page is fetched.
constexpr const char* kFriendListQuery = "me/friends?fields=name&limit=1000";
constexpr const char* kLogoPath = "/Admin/assets/Logo.png";
constexpr float kToastSeconds = 2.0f;

// The player pressed a button and waits for an answer; a cancel is their own choice
// and needs no message of failure.
void tell(World& world, const sdk::SocialResult& result, const char* done, const char* failed) {
  LevelFlow* flow = LevelFlow::of(world);
  // Without a level flow there is nowhere to show a toast, so the answer passes silently.
  if (!flow || result.cancelled) return;
  flow->showToast(result.ok() ? done : failed, kToastSeconds);
}
}  // namespace

void SocialManager::onCreate() {
  // Read before the registration check, so a manager that does not register still has its photo
  // host.
  sharePhotoBaseUrl = world().settings().getString("sharePhotoBaseUrl");
  if (sharePhotoBaseUrl.empty())
    Log::error("social: setting sharePhotoBaseUrl is empty; shared links have no photo host");
  // A manager destroyed with an earlier scene reads as none, so each load registers anew.
  if (intance(world())) return;
  // Reached only when no live manager is registered; a second one in the same world leaves both
  // the registration and the SDK alone.
  intance(world()) = this;
  InitSocial();
}

void SocialManager::InitSocial() {
  auto& sdk = sdk::SocialSdk::of(world());
  // When the SDK is already up, the activation happens here and InitCallback is not handed over,
  // so this path starts no queries. Otherwise the activation waits for InitCallback.
  if (sdk.isInitialized()) {
    sdk.activateApp();
  } else {
    sdk.init(sdk::Handler<>(*this, &SocialManager::InitCallback),
             sdk::Handler<bool>(*this, &SocialManager::OnHideGame));
  }
}

void SocialManager::LoginSocial() {
  sdk::SocialSdk::of(world()).logInWithReadPermissions(
      {"public_profile", "user_friends"}, sdk::Handler<sdk::SocialResult>(*this, &SocialManager::AuthCallback));
}

void SocialManager::LogoutSocial() {
  auto& sdk = sdk::SocialSdk::of(world());
  if (sdk.isLoggedIn()) sdk.logOut();
}

void SocialManager::ShareOnSocial() {
  sdk::AppRequest request;
  request.message = "Come play this great game!";
  request.filters = {"app_non_users"};
  sdk::SocialSdk::of(world()).appRequest(
      std::move(request), sdk::Handler<sdk::SocialResult>(*this, [this](const sdk::SocialResult& result) {
        Log::info(result.rawResult);
        tell(world(), result, "Invitation sent!", "Could not send the invitation");
      }));
}

void SocialManager::ShareLink(const std::string& contentURL, const std::string& title, const std::string& description) {
  // kLogoPath brings its own leading slash, so the base setting should end without one.
  sdk::LinkShare share{contentURL, title, description, sharePhotoBaseUrl + kLogoPath};
  sdk::SocialSdk::of(world()).shareLink(std::move(share),
                                        sdk::Handler<sdk::SocialResult>(*this, [this](const sdk::SocialResult& result) {
                                          tell(world(), result, "Shared!", "Could not share the link");
                                        }));
}

void SocialManager::ShareGameLink() {
  ShareLink(world().settings().getString("shareLinkUrl"), shareTitle, shareDescription);
}

// Does not check the login itself, unlike getFriendList; InitCallback and AuthCallback check it
// before calling.
void SocialManager::getUserDetail() {
  sdk::SocialSdk::of(world()).graphQuery(kProfileQuery, sdk::HttpMethod::Get,
                                         sdk::Handler<sdk::SocialResult>(*this, &SocialManager::getUserDataCallback));
}

void SocialManager::getFriendList() {
  auto& sdk = sdk::SocialSdk::of(world());
  if (!sdk.isLoggedIn()) return;
  sdk.graphQuery(kFriendListQuery, sdk::HttpMethod::Get,
                 sdk::Handler<sdk::SocialResult>(*this, &SocialManager::getFriendListCallback));
}

void SocialManager::InitCallback() {
  auto& sdk = sdk::SocialSdk::of(world());
  if (!sdk.isInitialized()) return;
  sdk.activateApp();
  if (sdk.isLoggedIn()) {
    getUserDetail();
    getFriendList();
  }
}

void SocialManager::OnHideGame(bool) {}

void SocialManager::AuthCallback(const sdk::SocialResult& result) {
  const bool in = sdk::SocialSdk::of(world()).isLoggedIn();
  // A request can succeed and still leave nobody logged in. That answer is rebuilt with an error
  // text, so the toast reports a failure instead of "Logged in!".
  tell(world(), result.ok() && !in ? sdk::SocialResult{result.rawResult, "not logged in"} : result, "Logged in!",
       "Could not log in");
  // The login state decides here, not the result: a cancelled attempt by a player who is already
  // logged in still refreshes both queries.
  if (!in) return;
  getUserDetail();
  getFriendList();
}

// Nothing in the game shows the profile or the friends yet; a failed query only leaves
// a trace for whoever reads the log.
void SocialManager::getUserDataCallback(const sdk::SocialResult& result) {
  if (!result.ok()) Log::infof("social: profile query failed: {}", result.error);
}

void SocialManager::getFriendListCallback(const sdk::SocialResult& result) {
  if (!result.ok()) Log::infof("social: friend list query failed: {}", result.error);
}

}  // namespace hd
