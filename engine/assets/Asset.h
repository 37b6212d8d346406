#pragma once
// Base of shared content that scene data refers to by name: clips, materials, sprites,
// templates. Assets live as long as the world's asset store, across scene loads.
#include <string>

#include "engine/core/Object.h"

namespace hd {

class Asset : public Object {
 public:
  std::string name;
};

}  // namespace hd
