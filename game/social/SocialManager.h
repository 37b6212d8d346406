#pragma once
// The social network: initialised with each scene that holds the manager (an app
// activation every time), login and logout, the player's profile and friends, an
// invitation to friends who do not play yet, and sharing a link with the game's logo.
// Login state belongs to the SDK; the manager keeps none. Nothing else in the game
// uses the answers; the operations are there for the menus.
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Registered.h"
#include "sdk/social/SocialResult.h"

namespace hd {

class SocialManager : public Component {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<SocialManager>& intance(World& world) { return instanceIn<SocialManager>(world); }

  // Host of the shared links' photo, the "sharePhotoBaseUrl" setting.
  std::string sharePhotoBaseUrl;
  // What the settings panel's share button posts, with the "shareLinkUrl" setting as link.
  std::string shareTitle = "Holdrive";
  std::string shareDescription = "Hold to drive, let go to stop.";

  void InitSocial();
  void LoginSocial();
  void LogoutSocial();
  void ShareOnSocial();
  void ShareLink(const std::string& contentURL, const std::string& title, const std::string& description);
  // The share button: the game's own link with `shareTitle` and `shareDescription`.
  void ShareGameLink();
  void getUserDetail();
  void getFriendList();

  void InitCallback();
  void OnHideGame(bool isGameShown);
  void AuthCallback(const sdk::SocialResult& result);
  void getUserDataCallback(const sdk::SocialResult& result);
  void getFriendListCallback(const sdk::SocialResult& result);

 protected:
  void onCreate() override;
};

}  // namespace hd
