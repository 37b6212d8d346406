/*
 * Lists a camera with the Cameras service while it is enabled; picking the main one walks the
 * scene instead.
 */
#include "engine/render/Camera.h"

#include "engine/render/Cameras.h"
#include "engine/scene/World.h"

namespace hd {

void Camera::onEnable() { world().service<Cameras>().add(*this); }
void Camera::onDisable() { world().service<Cameras>().remove(*this); }

Color Camera::backgroundColor() const {
  if (clearColor.a > 0) return clearColor;
  Color fog = world().renderSettings().fogColor();
  // The fog's own alpha is dropped, so the clear is opaque.
  fog.a = 1;
  return fog;
}

Camera* Camera::main(const World& world) {
  Camera* best = nullptr;
  for (Camera* c : world.findAll<Camera>())
    if (c->isActiveAndEnabled() && !c->isBeingDestroyed() && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace hd
