#pragma once
// Scene pieces for the hazard tests, written as the scene data a level would carry:
// lane cars with their bodies, lane ends, trigger zones, and the sound-effect player.
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/math/Vec3.h"
#include "engine/scene/FieldCodec.h"
#include "support/TestWorld.h"

namespace hd::test {

inline Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// A lane car as a level places it: a kinematic body with the locks a fall releases, a
// solid box, and a mesh on a child. `movement` holds the VehicleMovement fields.
inline Json laneCar(const std::string& name, Vec3 position, bool left, Json movement = Json::object(),
                    bool active = true) {
  movement["type"] = "VehicleMovement";
  movement["isLeftCar"] = left;
  return {
      {"name", name},
      {"active", active},
      {"position", vec(position)},
      {"rotation", vec({0, left ? 90.0f : -90.0f, 0})},
      {"components",
       Json::array({movement,
                    {{"type", "RigidBody"},
                     {"isKinematic", true},
                     {"useGravity", false},
                     {"freezePosition", true},
                     {"freezeRotation", true}},
                    {{"type", "BoxCollider"}, {"size", vec({2, 1.6f, 4})}, {"center", vec({0, 0.8f, 0})}}})},
      {"children",
       Json::array({{{"name", "Body"}, {"components", Json::array({{{"type", "MeshView"}, {"mesh", "mesh:box"}}})}}})}};
}

// A trigger volume with a tag: a lane end ("Wall") or an alert zone.
inline Json zone(const std::string& name, const std::string& tag, Vec3 position, Vec3 size = {2, 8, 16}) {
  return {{"name", name},
          {"tag", tag},
          {"position", vec(position)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"trigger", true}, {"size", vec(size)}}})}};
}

// A lane along x under "Road", its cars under "Road/Cars" (placed at z = 50), the lane
// ends at x = -25 and x = 25.
inline Json laneScene(const Json& cars, float laneSpeed = 30, Json extra = Json::array()) {
  Json objects =
      Json::array({{{"name", "Road"},
                    {"components", Json::array({{{"type", "LaneManager"},
                                                 {"LeftStartPoint", vec({-20, 0.5f, 99})},
                                                 {"RightStartPoint", vec({20, 0.25f, 99})},
                                                 {"cars", "@Road/Cars"},
                                                 {"LaneSpeed", laneSpeed}}})},
                    {"children", Json::array({{{"name", "Cars"}, {"position", vec({0, 0, 50})}, {"children", cars}},
                                              zone("WestEnd", "Wall", {-25, 0, 50}),
                                              zone("EastEnd", "Wall", {25, 0, 50})})}}});
  for (const auto& e : extra) objects.push_back(e);
  return objects;
}

// The sound-effect player with three horns and the train horn, clips of known lengths.
inline Json soundPlayer() {
  return {{"name", "Sound"},
          {"components", Json::array({{{"type", "audiomanager"},
                                       {"Horns", Json::array({"clip:h0", "clip:h1", "clip:h2"})},
                                       {"trainHorn", "clip:trainhorn"}}})}};
}

inline void addClips(TestWorld& tw) {
  for (const char* name : {"h0", "h1", "h2", "trainhorn", "bell", "engine", "jet"})
    tw->assets().add<AudioClip>(name, AudioClip::make(0.5f));
}

inline void writeMaterials(TestWorld& tw) {
  tw.write("materials.json", R"({"Red": {"color": [1, 0, 0, 1]}, "Green": {"color": [0, 1, 0, 1]},
                                 "Blue": {"color": [0, 0, 1, 1]}})");
}

inline void writeScene(TestWorld& tw, const std::string& name, const Json& objects) {
  tw.write("scenes/" + name + ".json", Json({{"objects", objects}}).dump(1));
}

}  // namespace hd::test
