#pragma once
// Deep copies of entity trees. References that point inside the copied tree are moved
// onto the copy; references to anything outside keep their target.
#include <memory>

#include "engine/scene/Entity.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

// Copies `source` and everything under it; records original → copy in `table`.
std::unique_ptr<Entity> cloneTree(const Entity& source, RemapTable& table);
// Rewrites every reference field under `copy` through `table`.
void remapTree(Entity& copy, const RemapTable& table);

}  // namespace hd
