#pragma once
// An ad object of the social network's ad SDK: made by the SDK for a placement, given
// callbacks, registered with an object of the scene, loaded, shown and released.
//
// Callbacks run on the main thread from the frame loop, and only while the registered
// object exists (and is not being destroyed): pass the component whose members the
// callbacks use. An ad that was never registered, or has been released, never calls
// back. The object stays with its owner after `release`, but does nothing any more.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace hd::sdk {

class SocialAdsSdk;
// How an ad reaches its SDK; the SDK clears it when it goes, and the ad goes quiet.
struct SocialAdsLink {
  SocialAdsSdk* sdk = nullptr;
};

class SocialAd : public std::enable_shared_from_this<SocialAd> {
 public:
  enum class Kind { Rewarded, Interstitial };
  enum class State { Created, Loading, Loaded, Failed, Showing, Closed, Released };
  using Callback = std::function<void()>;
  using ErrorCallback = std::function<void(const std::string& error)>;

  virtual ~SocialAd() = default;
  SocialAd(const SocialAd&) = delete;
  SocialAd& operator=(const SocialAd&) = delete;

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::string& placementId() const { return placementId_; }
  [[nodiscard]] State state() const { return state_; }
  // "rewarded#3": the SDK numbers its ads in the order it makes them.
  [[nodiscard]] std::string label() const;

  void registerWith(Object& sceneObject);
  void setLoadedCallback(Callback cb) { loaded_ = std::move(cb); }
  void setFailedCallback(ErrorCallback cb) { failed_ = std::move(cb); }
  void setImpressionCallback(Callback cb) { impression_ = std::move(cb); }
  void setClickedCallback(Callback cb) { clicked_ = std::move(cb); }
  void setClosedCallback(Callback cb) { closed_ = std::move(cb); }

  // Later exactly one of the loaded and failed callbacks.
  void load();
  // Loaded and not yet shown or released.
  [[nodiscard]] bool isValid();
  // Full screen; false when it is not loaded or another ad is on screen.
  bool show();
  void release();

  // The network's side: each moves the ad on and runs its callback when allowed.
  void deliverLoaded();
  void deliverFailed(const std::string& error);
  void deliverImpression();
  void deliverClicked();
  void deliverClosed();

 protected:
  SocialAd(Kind kind, std::string placementId, int serial, std::shared_ptr<SocialAdsLink> link);

  // Runs `cb` when the ad may call back now.
  template <typename F, typename... A>
  void run(const F& cb, const A&... args) {
    if (!cb || !mayCallBack()) return;
    F call = cb;  // the callback may release this ad, which drops its callbacks
    call(args...);
  }
  virtual void dropCallbacks();
  [[nodiscard]] SocialAdsSdk* sdk() const { return link_ ? link_->sdk : nullptr; }

 private:
  [[nodiscard]] bool mayCallBack();

  Kind kind_;
  std::string placementId_;
  int serial_;
  std::shared_ptr<SocialAdsLink> link_;
  State state_ = State::Created;
  Ref<Object> registered_;
  bool everRegistered_ = false;
  bool warnedUnregistered_ = false;
  Callback loaded_, impression_, clicked_, closed_;
  ErrorCallback failed_;
};

}  // namespace hd::sdk
