#pragma once
// The two records the mediation SDK hands to event handlers.
#include <cstdint>
#include <string>

namespace hd::sdk {

// Where a rewarded video was shown and what the service says it is worth.
struct MediationPlacement {
  std::string placementName;
  std::string rewardName;
  std::int32_t rewardAmount = 0;
};

struct MediationError {
  std::int32_t code = 0;
  std::string description;
};

}  // namespace hd::sdk
