/*
 * Looks the shader property's id up on enabling, so the updates need no search by name.
 */
#include "game/player/WorldCurver.h"

#include "engine/scene/World.h"

namespace hd {

void WorldCurver::onEnable() { m_CurveStrengthID = world().renderSettings().propertyId("_CurveStrength"); }

void WorldCurver::onUpdate() { world().renderSettings().setGlobalFloat(m_CurveStrengthID, curveStrength); }

}  // namespace hd
