#pragma once
// The social network as a simulated service. Everything answers after a latency in
// real time: `init` after initSeconds, logins, queries and dialogs after answerSeconds.
// The login setting answers for the person (logged in as the test user, refused or
// cancelled); dialogs (invitation, share) are sent or cancelled by the dialogs
// setting, and hide the game while they are up. Graph queries know "me" and
// "me/friends" with their fields; anything else answers an error.
#include <nlohmann/json.hpp>
#include <optional>

#include "sdk/common/SimulatedService.h"
#include "sdk/social/SocialConfig.h"
#include "sdk/social/SocialSdk.h"

namespace hd::sdk {

class SimulatedSocial : public SimulatedService, public SocialSdk {
 public:
  using Json = nlohmann::ordered_json;

  SimulatedSocial(World& world, SocialConfig config);

  void init(Handler<> onInitComplete, Handler<bool> onHideGame) override;
  bool isInitialized() override;
  void activateApp() override;
  bool isLoggedIn() override;
  void logInWithReadPermissions(std::vector<std::string> permissions, Handler<SocialResult> done) override;
  void logOut() override;
  void graphQuery(std::string query, HttpMethod method, Handler<SocialResult> done) override;
  void appRequest(AppRequest request, Handler<SocialResult> done) override;
  void shareLink(LinkShare share, Handler<SocialResult> done) override;

  [[nodiscard]] SocialConfig& config() { return config_; }
  // State without a trace in the call log, for tests.
  [[nodiscard]] bool initialised() const { return initialised_; }
  [[nodiscard]] bool loggedIn() const { return loggedIn_; }
  [[nodiscard]] const std::vector<std::string>& grantedPermissions() const { return granted_; }
  [[nodiscard]] int activations() const { return activations_; }
  [[nodiscard]] const std::optional<AppRequest>& lastAppRequest() const { return lastRequest_; }
  [[nodiscard]] const std::optional<LinkShare>& lastShare() const { return lastShare_; }
  // Someone logged in on an earlier run, with these permissions.
  void setLoggedIn(bool loggedIn, std::vector<std::string> permissions = {"public_profile", "user_friends"});

 private:
  [[nodiscard]] SocialResult answerQuery(const std::string& query, HttpMethod method) const;
  // A field of the test user; null when it is left out, nothing when it is unknown.
  [[nodiscard]] std::optional<Json> profileField(const std::string& field) const;
  [[nodiscard]] std::vector<std::string> recipients(const AppRequest& request) const;
  [[nodiscard]] std::string friendId(std::size_t index) const;
  // Shows one of the SDK's own screens over the game, then answers.
  void dialog(std::function<SocialResult()> answer, Handler<SocialResult> done);

  SocialConfig config_;
  bool initialised_ = false;
  bool initialising_ = false;
  std::vector<Handler<>> initDone_;
  Handler<bool> onHideGame_;
  bool loggedIn_ = false;
  std::vector<std::string> granted_;
  int activations_ = 0;
  int serial_ = 0;
  std::optional<AppRequest> lastRequest_;
  std::optional<LinkShare> lastShare_;
};

}  // namespace hd::sdk
