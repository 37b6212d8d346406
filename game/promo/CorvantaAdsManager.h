#pragma once
// Advertisements for our other games, from our own cross-promotion server. The first
// manager of the run fetches the list and one picture per advertisement when it starts
// and keeps them for the whole run; the copies that later scene loads bring remove
// themselves at once. The dialog is this manager's own child, so it survives with it.
//
// Nothing here is stored on the device, and a server that is down or answers nonsense
// only costs the log a line: the list stays as it was and the game goes on.
//
// What is kept is bounded, whatever the server sends: at most `adsMaxEntries`
// advertisements (setting, 32 by default) and `adsPicturesMaxBytes` of decoded pictures
// in all (48 MiB), each picture scaled down to the size of the widget that shows it.
// The advertisements past either bound are skipped, with one line in the log.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/web/Texture.h"
#include "game/core/AdServices.h"
#include "game/core/Registered.h"
#include "game/promo/AdsList.h"

namespace hd {

class CorvantaAdsManager : public Component, public CrossPromotion {
 public:
  // Settings: the token that names this game to the server, and the server itself.
  std::string gameToken;
  bool isPortrait = true;
  // Master switch of the dialog; the list is fetched either way.
  bool ShowAds = false;
  std::string AdsClickAndroidURL;
  std::string AdsClickIosURL;  // kept with the advertisement; nothing opens it here
  Ref<Entity> _AdsDialog;      // carries the animator with "ShowAds" and "HideAds"
  Ref<Image> PortraitAdsImage;
  Ref<Image> LandScapImage;
  std::shared_ptr<const Texture> adsImage;
  Ref<Button> _AdsActionBtn;
  // The registered one in this world (see the rule where it registers).
  static Ref<CorvantaAdsManager>& intance(World& world) { return instanceIn<CorvantaAdsManager>(world); }
  std::vector<AdsList> adsList;
  std::string getAdsUrl;  // adsServerBaseUrl + "/getAddList"
  std::string adsServerBaseUrl;

  // Opens the dialog with one ready advertisement chosen at random. Returns without
  // opening it while ShowAds is false, while no advertisement is ready, or when the
  // chosen one has no picture: an empty dialog would only be a box to close. The choice
  // is made at the call; the dialog's WaitsForOutcomePanel, when it has one, holds the
  // opening itself while a level-complete or crashed panel is up.
  void showAds() override;
  // The tap on the advertisement: its store page, if the link is a safe one.
  void OnAdsClick();
  // Fades the dialog out, or forgets an opening still waiting.
  void OnCloseAds();
  // Fetches the list again; its advertisements go after those already kept.
  void getAds();

  // The list request, then the pictures one after another in list order.
  Routine getData();

  // A fetch routine is running (started at start-up or by getAds).
  [[nodiscard]] bool isFetching() const { return fetches_ > 0; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  // The download routine with a flag it sets when it ends, which the fetch waits for.
  Routine fetchPicture(std::string url, std::function<void(std::shared_ptr<const Texture>)> t,
                       std::shared_ptr<bool> finished);

  // The picture limits for this orientation: the shown widget's size, the byte budget.
  [[nodiscard]] PictureLimits pictureLimits() const;
  [[nodiscard]] std::size_t keptPictureBytes() const;

  int fetches_ = 0;
  std::size_t listMaxBytes_ = 0;
  std::size_t pictureMaxBytes_ = 0;
  std::size_t maxEntries_ = 0;
  std::size_t picturesMaxBytes_ = 0;
  // The sprite on show; the image widget only refers to it.
  std::unique_ptr<Sprite> adsSprite_;
};

}  // namespace hd
