// What scene data may say about the look of things: meshes, cameras, light, particles.
#include "engine/render/RenderRegistry.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshView.h"
#include "engine/render/Particles.h"
#include "engine/render/Spin.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Registry.h"

namespace hd {

// Component::typeInfo() finds a type through these entries. A type left out has no TypeInfo, so
// copyEntity logs an error and drops the component from the copy, and callLater refuses its
// operations.
void registerRenderComponents() {
  auto& r = Registry::global();
  // Both fields hold Refs. StaticBake copies this pair into a MeshPiece, so a new field that
  // affects drawing must be carried there too.
  r.add<MeshView>("MeshView").field("mesh", &MeshView::mesh).field("materials", &MeshView::materials);
  r.add<Camera>("Camera")
      .field("fov", &Camera::fov)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("fogStart", &Camera::fogStart)
      .field("fogEnd", &Camera::fogEnd)
      .field("depth", &Camera::depth);
  r.add<CameraRig>("CameraRig")
      .field("follow", &CameraRig::follow)
      .field("offset", &CameraRig::offset)
      .field("damping", &CameraRig::damping)
      .field("turnWithTarget", &CameraRig::turnWithTarget)
      .field("turnDamping", &CameraRig::turnDamping)
      .field("lookAtTarget", &CameraRig::lookAtTarget)
      .field("lookOffset", &CameraRig::lookOffset)
      .op("snap", &CameraRig::snap);
  r.add<DirectionalLight>("DirectionalLight")
      .field("color", &DirectionalLight::color)
      .field("intensity", &DirectionalLight::intensity)
      .field("ambient", &DirectionalLight::ambient);
  // The clock and seed stay out of the fields because play() sets them. A loop with count 30 and
  // duration 2 emits every 2/30 s, about 0.067; with duration 0 the period becomes one second.
  r.add<Particles>("Particles")
      .field("playOnCreate", &Particles::playOnCreate)
      .field("loop", &Particles::loop)
      .field("count", &Particles::count)
      .field("duration", &Particles::duration)
      .field("lifetime", &Particles::lifetime)
      .field("speed", &Particles::speed)
      .field("speedJitter", &Particles::speedJitter)
      .field("spread", &Particles::spread)
      .field("radius", &Particles::radius)
      .field("gravity", &Particles::gravity)
      .field("drag", &Particles::drag)
      .field("size", &Particles::size)
      .field("endSize", &Particles::endSize)
      .field("color", &Particles::color)
      .field("colors", &Particles::colors)
      .field("fade", &Particles::fade)
      .field("square", &Particles::square)
      .op("Play", &Particles::play)
      .op("Stop", &Particles::stop);
  // Folding a static shadow copies these three values into a ShadowPiece.
  r.add<BlobShadow>("BlobShadow")
      .field("size", &BlobShadow::size)
      .field("opacity", &BlobShadow::opacity)
      .field("height", &BlobShadow::height);
  // Reading `pieces` from data always fails through its FieldCodec; the type is registered all the
  // same so that copies of a template keep their batches.
  r.add<StaticBatch>("StaticBatch").field("pieces", &StaticBatch::pieces);
  r.add<Spin>("Spin").field("degreesPerSecond", &Spin::degreesPerSecond);
}

}  // namespace hd
