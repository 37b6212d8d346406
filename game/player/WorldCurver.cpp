#include "game/player/WorldCurver.h"

#include "engine/render/RenderSettings.h"

namespace hd {

void WorldCurver::onEnable() { m_CurveStrengthID = RenderSettings::propertyId("_CurveStrength"); }

void WorldCurver::onUpdate() { RenderSettings::setGlobalFloat(m_CurveStrengthID, curveStrength); }

}  // namespace hd
