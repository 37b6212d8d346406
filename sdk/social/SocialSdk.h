#pragma once
// The social network's client SDK: initialisation, app activations, login with read
// permissions, graph queries, invitations and link sharing. Completion handlers run on
// the main thread from the frame loop, and never once the component that handed them
// over is gone.
#include <string>
#include <vector>

#include "sdk/common/Handler.h"
#include "sdk/social/AppRequest.h"
#include "sdk/social/LinkShare.h"
#include "sdk/social/SocialResult.h"

namespace hd {
class World;
}

namespace hd::sdk {

enum class HttpMethod { Get, Post, Delete };

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  // The SDK of `world`: made on first use from the app's choice (the simulated one
  // when none was made).
  static SocialSdk& of(World& world);
  // The simulated stand-in, attached to `world`.
  static SocialSdk& simulated(World& world);

  // `onHideGame` hears false when the SDK's own screens cover the game, true when the
  // game shows again.
  virtual void init(Handler<> onInitComplete, Handler<bool> onHideGame) = 0;
  virtual bool isInitialized() = 0;
  virtual void activateApp() = 0;

  virtual bool isLoggedIn() = 0;
  virtual void logInWithReadPermissions(std::vector<std::string> permissions, Handler<SocialResult> done) = 0;
  virtual void logOut() = 0;

  // A query of the social graph, "me?fields=id,name".
  virtual void graphQuery(std::string query, HttpMethod method, Handler<SocialResult> done) = 0;
  virtual void appRequest(AppRequest request, Handler<SocialResult> done) = 0;
  virtual void shareLink(LinkShare share, Handler<SocialResult> done) = 0;
};

}  // namespace hd::sdk
