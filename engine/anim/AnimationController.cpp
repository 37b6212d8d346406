#include "engine/anim/AnimationController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace hd {

void FieldCodec<AnimState>::read(const Json& j, AnimState& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    ctx.fail("a state is { \"name\": ..., \"duration\": s, \"alpha\": [from, to], \"scale\": [from, to], \"rotation\": [[x, y, z], [x, y, z]] }");
    return;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("duration")) FieldCodec<float>::read(j["duration"], out.duration, ctx);
  if (j.contains("alpha")) {
    out.fades = true;
    FieldCodec<Vec2>::read(j["alpha"], out.alpha, ctx);
  }
  if (j.contains("scale")) {
    out.scales = true;
    FieldCodec<Vec2>::read(j["scale"], out.scale, ctx);
  }
  if (j.contains("rotation")) {
    const Json& r = j["rotation"];
    if (!r.is_array() || r.size() != 2) {
      ctx.fail("a state's rotation is [[x, y, z], [x, y, z]]: from and to, in degrees");
    } else {
      out.turns = true;
      FieldCodec<Vec3>::read(r[0], out.rotationFrom, ctx);
      FieldCodec<Vec3>::read(r[1], out.rotationTo, ctx);
    }
  }
  if (j.contains("unscaledTime")) FieldCodec<bool>::read(j["unscaledTime"], out.unscaledTime, ctx);
}

void FieldCodec<AnimBool>::read(const Json& j, AnimBool& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    ctx.fail("a bool parameter is { \"name\": ..., \"value\": false }");
    return;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
}

void FieldCodec<AnimTransition>::read(const Json& j, AnimTransition& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("bool") || !j.contains("to") || !j["bool"].is_string() || !j["to"].is_string()) {
    ctx.fail("a transition is { \"bool\": name, \"value\": true, \"to\": state }");
    return;
  }
  out.boolName = j["bool"].get<std::string>();
  out.to = j["to"].get<std::string>();
  if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
}

const AnimState* AnimationController::find(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void AnimationController::onCreate() {
  if (current_.empty() && !initial.empty() && find(initial)) {
    current_ = initial;
    time_ = 0;
  }
}

void AnimationController::play(std::string_view state) {
  if (!find(state)) {
    Log::errorf("'{}' has no animation state '{}'", entity().path(), state);
    return;
  }
  current_ = std::string(state);
  time_ = 0;
  ++plays_;
  apply();
}

void AnimationController::setBool(std::string_view name, bool value) {
  auto it = std::find_if(bools.begin(), bools.end(), [&](const AnimBool& b) { return b.name == name; });
  if (it == bools.end()) {
    bools.push_back({std::string(name), value});
  } else if (it->value == value) {
    return;
  } else {
    it->value = value;
  }
  for (const auto& t : transitions)
    if (t.boolName == name && t.value == value) {
      play(t.to);
      break;
    }
}

bool AnimationController::getBool(std::string_view name) const {
  for (const auto& b : bools)
    if (b.name == name) return b.value;
  return false;
}

void AnimationController::onUpdate() {
  const AnimState* s = find(current_);
  if (!s) return;
  time_ += s->unscaledTime ? world().time().unscaledDelta() : world().time().delta();
  apply();
}

void AnimationController::apply() {
  const AnimState* s = find(current_);
  if (!s) return;
  const float t = s->duration > 0 ? std::clamp(time_ / s->duration, 0.0f, 1.0f) : 1.0f;
  if (s->fades)
    if (auto* group = get<CanvasGroup>()) group->alpha = s->alpha.x + (s->alpha.y - s->alpha.x) * t;
  if (s->scales) {
    const float k = s->scale.x + (s->scale.y - s->scale.x) * t;
    transform().localScale = {k, k, k};
  }
  if (s->turns) transform().localRotation = slerp(Quat::euler(s->rotationFrom), Quat::euler(s->rotationTo), t);
}

}  // namespace hd
