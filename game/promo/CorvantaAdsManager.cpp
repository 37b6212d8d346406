#include "game/promo/CorvantaAdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebRequest.h"
#include "game/promo/AllAds.h"
#include "game/promo/WaitsForOutcomePanel.h"

namespace hd {

namespace {

// Used when the settings do not bound the bodies: enough for a long list and for a
// large picture, far from what could hurt.
constexpr double kListMaxBytesFallback = 256 * 1024;
constexpr double kPictureMaxBytesFallback = 4 * 1024 * 1024;
constexpr double kMaxEntriesFallback = 32;
constexpr double kPicturesMaxBytesFallback = 48 * 1024 * 1024;

std::size_t byteLimit(const Settings& settings, const char* key, double fallback) {
  const double v = settings.getNumber(key, fallback);
  if (!(v >= 1)) {
    Log::errorf("CorvantaAdsManager: setting {} must be a positive number; using {}", key, fallback);
    return static_cast<std::size_t>(fallback);
  }
  return static_cast<std::size_t>(v);
}

}  // namespace

void CorvantaAdsManager::onCreate() {
  adsList.clear();
  if (intance(world()) && intance(world()).get() != this) {
    world().destroy(entity());
    return;
  }
  intance(world()) = this;
  Registered<CrossPromotion>::in(world()).set(*this);
  world().keepAcrossLoads(entity());

  gameToken = world().settings().getString("gameToken");
  adsServerBaseUrl = world().settings().getString("adsServerBaseUrl");
  getAdsUrl = adsServerBaseUrl + "/getAddList";
  listMaxBytes_ = byteLimit(world().settings(), "adsListMaxBytes", kListMaxBytesFallback);
  pictureMaxBytes_ = byteLimit(world().settings(), "adsPictureMaxBytes", kPictureMaxBytesFallback);
  maxEntries_ = byteLimit(world().settings(), "adsMaxEntries", kMaxEntriesFallback);
  picturesMaxBytes_ = byteLimit(world().settings(), "adsPicturesMaxBytes", kPicturesMaxBytesFallback);
}

PictureLimits CorvantaAdsManager::pictureLimits() const {
  PictureLimits limits;
  // Never kept larger than it is shown; a widget without a size leaves it as it came.
  const Image* shown = isPortrait ? PortraitAdsImage.get() : LandScapImage.get();
  if (const UiRect* rect = shown ? shown->entity().get<UiRect>() : nullptr) {
    limits.fitWidth = std::max(0, static_cast<int>(rect->size.x));
    limits.fitHeight = std::max(0, static_cast<int>(rect->size.y));
  }
  return limits;
}

std::size_t CorvantaAdsManager::keptPictureBytes() const {
  std::size_t total = 0;
  for (const AdsList& ad : adsList)
    if (ad.AdsImage) total += ad.AdsImage->bytes();
  return total;
}

void CorvantaAdsManager::onStart() {
  isPortrait = world().app().screenOrientation() != App::Orientation::LandscapeLeft;
  // The main camera draws over the whole screen, so its aspect ratio is the screen's.
  const int w = world().app().screenWidth(), h = world().app().screenHeight();
  Log::infof("CorvantaAdsManager: main camera aspect ratio {:.4f}", h > 0 ? static_cast<double>(w) / h : 0.0);
  startRoutine(getData());
}

Routine CorvantaAdsManager::getData() {
  // Counted down however the routine ends, its component's destruction included.
  struct Running {
    int& count;
    explicit Running(int& c) : count(++c) {}
    ~Running() { --count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(fetches_);

  WebForm form;
  form.add("GameToken", gameToken);
  WebRequest www = WebRequest::post(world(), getAdsUrl, form, listMaxBytes_);
  co_await waitFor(www);
  if (www.isNetworkError() || www.isHttpError()) {
    Log::warningf("CorvantaAdsManager: {}", www.error());
    co_return;
  }

  AllAds allAds;
  std::string error;
  if (!readAllAdsText(www.text(), allAds, error)) {
    Log::errorf("CorvantaAdsManager: the answer of {} cannot be read: {}", getAdsUrl, error);
    co_return;
  }

  std::size_t index = 0;
  for (const AdsData& data : allAds.content) {
    if (adsList.size() >= maxEntries_) {
      Log::warningf("CorvantaAdsManager: {} advertisements past the limit of {} skipped", allAds.content.size() - index,
                    maxEntries_);
      break;
    }
    ++index;
    // Shared with the download's completion action, which may outlive this step.
    auto entry = std::make_shared<AdsList>();
    entry->AndroidURL = data.AndroidURL;
    entry->IosURL = data.IosURL;
    const std::string& path = isPortrait ? data.PortraitAdsImage : data.LandscapeAdsImage;
    auto finished = std::make_shared<bool>(false);
    startRoutine(fetchPicture(
        path, [entry](std::shared_ptr<const Texture> texture) { entry->AdsImage = std::move(texture); }, finished));
    // Polled rather than awaited with a condition: this compiler mishandles a
    // capturing lambda inside a co_await expression.
    while (!*finished) co_await nextFrame();
    if (entry->AdsImage && keptPictureBytes() + entry->AdsImage->bytes() > picturesMaxBytes_) {
      Log::warningf("CorvantaAdsManager: {} advertisements past the picture budget of {} bytes skipped",
                    allAds.content.size() - index + 1, picturesMaxBytes_);
      break;
    }
    adsList.push_back(*entry);
  }

  Log::info(www.text());
}

Routine CorvantaAdsManager::fetchPicture(std::string url, std::function<void(std::shared_ptr<const Texture>)> t,
                                         std::shared_ptr<bool> finished) {
  // The path goes straight after the base address: the server sends it with its slash.
  WebRequest www = WebRequest::getTexture(world(), adsServerBaseUrl + url, pictureMaxBytes_, pictureLimits());
  co_await waitFor(www);
  if (www.isNetworkError() || www.isHttpError()) {
    Log::warningf("CorvantaAdsManager: {}", www.error());
  } else {
    if (t) t(www.texture());
    Log::info("img added");
  }
  if (finished) *finished = true;
}

void CorvantaAdsManager::getAds() { startRoutine(getData()); }

void CorvantaAdsManager::showAds() {
  if (!ShowAds) return;
  if (adsList.empty()) {
    Log::info("CorvantaAdsManager: no advertisement ready; nothing shown");
    return;
  }
  const int index = world().random().intRange(0, static_cast<int>(adsList.size()));
  const AdsList& chosen = adsList[static_cast<std::size_t>(index)];
  // Checked before anything changes, so a dialog still open keeps the advertisement
  // it shows and the link its button opens.
  if (!chosen.AdsImage) {
    Log::infof("CorvantaAdsManager: advertisement {} has no picture; nothing shown", index);
    return;
  }
  adsImage = chosen.AdsImage;
  AdsClickAndroidURL = chosen.AndroidURL;
  AdsClickIosURL = chosen.IosURL;

  Log::infof("CorvantaAdsManager: screen orientation {}", App::orientationName(world().app().screenOrientation()));

  Image* target = nullptr;
  if (isPortrait) {
    if (LandScapImage) LandScapImage->entity().setActive(false);
    if (PortraitAdsImage) PortraitAdsImage->entity().setActive(true);
    target = PortraitAdsImage.get();
  } else {
    if (LandScapImage) LandScapImage->entity().setActive(true);
    if (PortraitAdsImage) PortraitAdsImage->entity().setActive(false);
    target = LandScapImage.get();
  }

  auto sprite = Sprite::create(
      adsImage, {0, 0, static_cast<float>(adsImage->width), static_cast<float>(adsImage->height)}, {0.5f, 0.5f}, 100);
  if (target)
    target->sprite = sprite.get();
  else
    Log::error("CorvantaAdsManager: the dialog has no picture widget for this orientation");
  // Replaced only now: the widget pointed at the old sprite until the line above.
  adsSprite_ = std::move(sprite);

  auto* animator = _AdsDialog ? _AdsDialog->get<AnimationController>() : nullptr;
  if (!animator) {
    Log::error("CorvantaAdsManager: the dialog has no animator; it cannot open");
    return;
  }
  // Everything above is the moment itself and happens now; only the opening may wait
  // for the outcome panel to go.
  if (auto* presenter = _AdsDialog->get<WaitsForOutcomePanel>())
    presenter->play("ShowAds");
  else
    animator->play("ShowAds");
}

void CorvantaAdsManager::OnAdsClick() {
  if (AdsClickAndroidURL.empty()) {
    Log::warning("CorvantaAdsManager: no advertisement on show; no link to open");
    return;
  }
  world().app().openLink(AdsClickAndroidURL);
}

void CorvantaAdsManager::OnCloseAds() {
  // A dialog still waiting to open has nothing on screen to fade out.
  if (auto* presenter = _AdsDialog ? _AdsDialog->get<WaitsForOutcomePanel>() : nullptr)
    if (presenter->holding()) {
      presenter->drop();
      return;
    }
  auto* animator = _AdsDialog ? _AdsDialog->get<AnimationController>() : nullptr;
  if (!animator) {
    Log::error("CorvantaAdsManager: the dialog has no animator; it cannot close");
    return;
  }
  animator->play("HideAds");
}

}  // namespace hd
