/*
 * Answers held, pressed and released queries from the current world's pointer, whose edges change
 * in its beginFrame.
 */
#include "engine/input/Input.h"

#include "engine/scene/World.h"

namespace hd {

bool Input::held() { return World::current().pointer().held(); }
bool Input::pressedThisFrame() { return World::current().pointer().pressedThisFrame(); }
bool Input::releasedThisFrame() { return World::current().pointer().releasedThisFrame(); }

}  // namespace hd
