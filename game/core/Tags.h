#pragma once
// The tag strings the scene data gives entities, and that contacts are told apart by.
namespace hd::tags {

inline constexpr const char* Player = "Player";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* Obstacle = "Obstacle";
inline constexpr const char* Vehicle = "Vehicle";
inline constexpr const char* Wall = "Wall";
inline constexpr const char* AlertOn = "AlertOn";
inline constexpr const char* AlertOff = "AlertOff";
inline constexpr const char* endmove = "endmove";
// The panels that tell the attempt's outcome (level complete, crashed): nothing of
// ours opens over them while one is up.
inline constexpr const char* OutcomePanel = "OutcomePanel";

}  // namespace hd::tags
