// Every component type the engine itself provides, with the field names scene data uses.
#include "engine/EngineRegistry.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/Registry.h"
#include "engine/tween/PathContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/StoredChoice.h"
#include "engine/ui/UiRect.h"

namespace hd {

// Fills the global registry, tying a text name to each engine component type and, through the
// chained calls, to the members scene data may set and the methods it may call by name. The
// strings are the contract with scene files: a C++ member can be renamed freely while its string
// stays, but a changed string no longer matches scenes already written. The call has to come
// before loading a scene that names these types. Render components join through their own function
// partway down.
void registerEngineComponents() {
  auto& r = Registry::global();
  r.add<AudioListener>("AudioListener");
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnCreate", &AudioSource::playOnCreate)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .field("pitch", &AudioSource::pitch)
      .field("spatial", &AudioSource::spatial)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .op("click", &Button::click);
  r.add<Label>("Label")
      .field("text", &Label::text)
      .field("fontSize", &Label::fontSize)
      .field("color", &Label::color)
      .field("alignment", &Label::alignment)
      .field("bold", &Label::bold)
      .field("outline", &Label::outline)
      .field("shadow", &Label::shadow);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("filled", &Image::filled);
  r.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.add<UiRect>("UiRect")
      .field("anchor", &UiRect::anchor)
      .field("pivot", &UiRect::pivot)
      .field("offset", &UiRect::offset)
      .field("size", &UiRect::size)
      .field("stretch", &UiRect::stretch);
  r.add<GridLayout>("GridLayout")
      .field("cellSize", &GridLayout::cellSize)
      .field("spacing", &GridLayout::spacing)
      .field("columns", &GridLayout::columns);
  // The three lists are parsed by the FieldCodec specialisations beside the controller. Order
  // matters in transitions: setBool plays the first entry whose bool and value both match, then
  // stops looking. An initial that names no listed state starts nothing and logs nothing. A bool
  // left out of the list reads as false until setBool adds it.
  r.add<AnimationController>("AnimationController")
      .field("initial", &AnimationController::initial)
      .field("states", &AnimationController::states)
      .field("bools", &AnimationController::bools)
      .field("transitions", &AnimationController::transitions);
  r.add<PathContainer>("PathContainer");
  registerRenderComponents();
  r.add<StoredChoice>("StoredChoice")
      .field("key", &StoredChoice::key)
      .field("values", &StoredChoice::values)
      .field("names", &StoredChoice::names)
      .field("defaultIndex", &StoredChoice::defaultIndex)
      .field("caption", &StoredChoice::caption)
      .field("label", &StoredChoice::label)
      .op("Next", &StoredChoice::Next)
      .op("Previous", &StoredChoice::Previous);
  r.add<ShowHide>("ShowHide").op("Show", &ShowHide::Show).op("Hide", &ShowHide::Hide).op("Toggle", &ShowHide::Toggle);
  // The lane benchmark writes isKinematic, useGravity, freezePosition and freezeRotation into its
  // scenes as plain strings, so a rename here must be made there too; the compiler will not
  // notice.
  r.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity)
      .field("freezePosition", &RigidBody::freezePosition)
      .field("freezeRotation", &RigidBody::freezeRotation)
      .op("sleep", &RigidBody::sleep)
      .op("wakeUp", &RigidBody::wakeUp);
  // Spelling out bool and Vec3 switches off template deduction for trigger and center, so a
  // pointer to a member inherited from a base class can convert to one of the derived collider.
  // Deduced, such a pointer carries the base class in its type and would not match. The other
  // fields are left to deduction.
  r.add<BoxCollider>("BoxCollider")
      .field<bool>("trigger", &BoxCollider::trigger)
      .field<Vec3>("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  r.add<SphereCollider>("SphereCollider")
      .field<bool>("trigger", &SphereCollider::trigger)
      .field<Vec3>("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  r.add<CapsuleCollider>("CapsuleCollider")
      .field<bool>("trigger", &CapsuleCollider::trigger)
      .field<Vec3>("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  r.add<Canvas>("Canvas").field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
}

}  // namespace hd
