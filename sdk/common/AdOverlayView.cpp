/*
 * Builds the entity tree for one ad and links it to the overlay in both directions. Button presses
 * call the overlay, whose listener hears them, while update() polls the overlay for the countdown
 * and the close control. The view holds the overlay by reference, so the overlay must outlive it.
 */
#include "sdk/common/AdOverlayView.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "sdk/common/AdOverlay.h"

namespace hd::sdk {

namespace {

// Above every canvas of the game.
constexpr int kOverlaySortOrder = 10000;

UiRect& placeAt(Entity& e, Vec2 anchor, Vec2 size) {
  auto& r = e.add<UiRect>();
  r.anchor = anchor;
  r.size = size;
  return r;
}

Label& addLabel(Entity& e, std::string text, float fontSize) {
  auto& l = e.add<Label>();
  l.text = std::move(text);
  l.fontSize = fontSize;
  return l;
}

}  // namespace

AdOverlayView::AdOverlayView(World& world, AdOverlay& overlay) : world_(world), overlay_(overlay) {
  Entity& root = world.createEntity("AdOverlay");
  root.add<Canvas>().sortOrder = kOverlaySortOrder;
  world.keepAcrossLoads(root);
  // The entities belong to the world, so the view keeps Refs and tests them before use.
  root_ = Ref<Entity>(&root);

  Entity& backdrop = world.createEntity("Backdrop", &root);
  backdrop.add<UiRect>().stretch = true;
  backdrop.add<Image>().color = {0.05f, 0.05f, 0.08f, 0.96f};
  backdropButton_ = Ref<Button>(&backdrop.add<Button>());
  // The listener captures this view's address, so the view must stay in place and the destructor
  // has to remove the listener.
  backdropButton_->addListener([this] { overlay_.click(); });

  const auto& d = overlay.details();
  Entity& caption = world.createEntity("Caption", &backdrop);
  placeAt(caption, {0.5f, 0.6f}, {640, 120});
  addLabel(
      caption,
      d.network + (d.kind == AdOverlay::Kind::Rewarded ? " rewarded video" : " interstitial") + " - " + d.placement,
      40);

  Entity& countdown = world.createEntity("Countdown", &backdrop);
  placeAt(countdown, {0.5f, 0.45f}, {400, 120});
  countdown_ = Ref<Label>(&addLabel(countdown, "", 72));

  Entity& close = world.createEntity("CloseButton", &backdrop);
  placeAt(close, {0.9f, 0.94f}, {96, 96});
  close.add<Image>().color = {0.85f, 0.85f, 0.85f, 1};
  closeButton_ = Ref<Button>(&close.add<Button>());
  // The overlay checks for itself whether closing is allowed. A successful press only marks it
  // closed; this view is still alive when the call returns.
  closeButton_->addListener([this] { overlay_.close(); });
  Entity& cross = world.createEntity("Label", &close);
  cross.add<UiRect>().stretch = true;
  addLabel(cross, "X", 56).color = {0.1f, 0.1f, 0.1f, 1};
  close_ = Ref<Entity>(&close);
  // Without this call the countdown would stay blank and the close button would ignore the close
  // delay until the first update.
  update();
}

AdOverlayView::~AdOverlayView() {
  // The entities go at the end of the frame; their buttons must not reach this view.
  for (Ref<Button>* b : {&backdropButton_, &closeButton_})
    if (*b) (*b)->removeAllListeners();
  // Destroying the root is enough, since the backdrop and everything on it hang below it.
  if (root_) world_.destroy(*root_);
}

void AdOverlayView::update() {
  if (countdown_) {
    const double left = overlay_.secondsLeft();
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; at zero the text is empty.
    countdown_->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
  }
  if (close_) close_->setActive(overlay_.closeAvailable());
}

}  // namespace hd::sdk
