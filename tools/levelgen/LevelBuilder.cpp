#include "LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "PathPlan.h"
#include "Rng.h"
#include "Traffic.h"

namespace levelgen {

using Json = nlohmann::ordered_json;

namespace {

// Sizes of the shipped templates that the checks depend on (content/templates).
constexpr double kCarHalfLength = 2.2;  // the player's car, along the path
constexpr double kCarHalfWidth = 1.1;
constexpr double kLaneSpacing = 4.5;
constexpr double kWallBeyondStart = 7;  // lane walls sit this far past the start points
constexpr double kTrainFront = 5, kTrainBack = -24.5;
constexpr double kTrainWallBeyondStart = 13;
constexpr double kAircraftHalfSpan = 8.3;  // its wings, along the path while it crosses
constexpr double kAircraftLowRun = 70;     // after this far it flies above a car
constexpr double kMargin = 1.0;

const char* const kCarMaterials[] = {"material:CarRed",   "material:CarYellow", "material:CarBlue",
                                     "material:CarWhite", "material:CarOrange", "material:CarGreen"};

double round3(double v) {
  const double r = std::round(v * 1000) / 1000;
  return r == 0 ? 0.0 : r;  // no "-0" in the files
}

Json vec3(double x, double y, double z) { return Json::array({round3(x), round3(y), round3(z)}); }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

Json placed(const std::string& name, Vec2 p, double y, double headingRad) {
  Json o;
  o["name"] = name;
  o["position"] = vec3(p.x, y, p.z);
  o["rotation"] = vec3(0, degrees(headingRad), 0);
  return o;
}

Json fromTemplate(const std::string& tmpl, const std::string& name, Vec2 p, double y, double headingRad) {
  Json o;
  o["template"] = tmpl;
  o["name"] = name;
  o["position"] = vec3(p.x, y, p.z);
  o["rotation"] = vec3(0, degrees(headingRad), 0);
  return o;
}

Json box(const std::string& name, Json position, Json rotation, Json scale, const std::string& material) {
  Json o;
  o["name"] = name;
  o["position"] = std::move(position);
  if (!rotation.is_null()) o["rotation"] = std::move(rotation);
  o["scale"] = std::move(scale);
  o["components"] =
      Json::array({{{"type", "MeshView"}, {"mesh", "mesh:box"}, {"materials", {"material:" + material}}}});
  return o;
}

Json materialList() {
  Json list = Json::array();
  for (const char* m : kCarMaterials) list.push_back(m);
  return list;
}

// ---- colours ----

Rgb toHsv(Rgb c) {
  const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]}), d = mx - mn;
  double h = 0;
  if (d > 0) {
    if (mx == c[0])
      h = std::fmod((c[1] - c[2]) / d + 6, 6.0);
    else if (mx == c[1])
      h = (c[2] - c[0]) / d + 2;
    else
      h = (c[0] - c[1]) / d + 4;
  }
  return {h / 6, mx > 0 ? d / mx : 0, mx};
}

Rgb fromHsv(Rgb hsv) {
  const double h = std::fmod(hsv[0] + 1, 1.0) * 6, s = std::clamp(hsv[1], 0.0, 1.0), v = std::clamp(hsv[2], 0.0, 1.0);
  const int i = static_cast<int>(h) % 6;
  const double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

// One shared nudge of hue for the whole palette keeps its three colours in harmony;
// small separate nudges of saturation and brightness make each level its own.
Json colour(Rgb c, double hueShift, Rng& rng, double jitter) {
  Rgb hsv = toHsv(c);
  hsv[0] += hueShift;
  hsv[1] += rng.range(-jitter, jitter);
  hsv[2] += rng.range(-jitter, jitter) * 0.5;
  const Rgb out = fromHsv(hsv);
  return Json::array({round3(out[0]), round3(out[1]), round3(out[2]), 1});
}

// ---- hazards ----

enum class VehicleKind { car, truck, bus };

struct VehicleShape {
  const char* tmpl;
  double back, front, halfWidth;
};

VehicleShape shapeOf(VehicleKind k) {
  switch (k) {
    case VehicleKind::truck:
      return {"LaneTruck", -3.8, 3.6, 1.2};
    case VehicleKind::bus:
      return {"LaneBus", -4.55, 4.55, 1.2};
    default:
      return {"LaneCar", -2.2, 2.2, 1.0};
  }
}

struct Lane {
  double z = 0;  // across the road, along the path
  bool fromLeft = true;
  VehicleKind kind = VehicleKind::car;
  Stream stream;
  bool horn = false;
  bool spareCar = false;  // an idle car first in the pool, for variety of models
  std::vector<int> models;
};

struct TakeOff {
  double x = 0, z = 0;
  bool eastbound = true;
};

struct Segment {
  HazardKind kind = HazardKind::road;
  double s = 0;
  double halfDepth = 0;   // danger zone along the path, from its middle to where a car stops
  double halfLength = 0;  // how far it reaches to the sides
  std::vector<Lane> lanes;
  double speed = 0;    // lanes and trains
  double period = 0;   // a road's waves (a track's trains) follow each other this many seconds apart
  double shutAt = 0;   // when, within a period, a wave starts to shut the crossing
  double shutFor = 0;  // and for how long
  std::vector<TakeOff> takeOffs;
  Clearance clear;
  std::string name;
};

HazardKind pickWeighted(Rng& rng, const std::vector<HazardKind>& kinds, const Rules& rules) {
  double total = 0;
  for (HazardKind k : kinds) total += rules.weights[static_cast<std::size_t>(k)];
  double r = rng.range(0, total);
  for (HazardKind k : kinds) {
    r -= rules.weights[static_cast<std::size_t>(k)];
    if (r < 0) return k;
  }
  return kinds.back();
}

int unlockOf(const Rules& rules, HazardKind k) {
  switch (k) {
    case HazardKind::rail:
      return rules.unlockRail;
    case HazardKind::airfield:
      return rules.unlockAirfield;
    case HazardKind::gate:
      return rules.unlockGate;
    default:
      return rules.unlockRoad;
  }
}

// Which hazards a level has, in path order. A kind that has just been unlocked is
// always in its first levels, so every new hazard is met on its own terms first.
std::vector<HazardKind> chooseHazards(const Rules& rules, int index, double t, Rng& rng) {
  std::vector<HazardKind> unlocked;
  for (HazardKind k : {HazardKind::road, HazardKind::rail, HazardKind::airfield, HazardKind::gate})
    if (index >= unlockOf(rules, k)) unlocked.push_back(k);
  if (unlocked.empty()) unlocked.push_back(HazardKind::road);

  std::vector<HazardKind> pool = unlocked;
  HazardKind newest = unlocked.front();
  for (HazardKind k : unlocked)
    if (unlockOf(rules, k) > unlockOf(rules, newest)) newest = k;
  const bool fresh = index - unlockOf(rules, newest) < 2 && unlocked.size() > 1;
  if (index < rules.mixAll && pool.size() > 2) {
    HazardKind other = newest;
    std::vector<HazardKind> rest;
    for (HazardKind k : unlocked)
      if (k != newest) rest.push_back(k);
    other = pickWeighted(rng, rest, rules);
    pool = {newest, other};
  }

  const int count = std::max(1, static_cast<int>(std::lround(rules.segments.at(t) + rng.range(-0.5, 0.5))));
  std::vector<HazardKind> out;
  int airfields = 0, gates = 0;
  for (int i = 0; i < count; ++i) {
    HazardKind k = (fresh && i == 0) ? newest : pickWeighted(rng, pool, rules);
    // One aircraft is enough for a level, and gates are pauses, not the point of it.
    if ((k == HazardKind::airfield && airfields >= 1) || (k == HazardKind::gate && gates >= 2)) k = HazardKind::road;
    if (k == HazardKind::road && index < rules.unlockRoad) k = pool.front();
    airfields += k == HazardKind::airfield;
    gates += k == HazardKind::gate;
    out.push_back(k);
  }
  return out;
}

struct Layout {
  PathPlan plan;
  std::vector<Segment> segments;
  double finishS = 0;
};

double dangerDepth(const Segment& seg) {
  switch (seg.kind) {
    case HazardKind::road: {
      double reach = 0;
      for (const Lane& l : seg.lanes) reach = std::max(reach, std::abs(l.z) + shapeOf(l.kind).halfWidth);
      return reach + kCarHalfLength + kMargin;
    }
    case HazardKind::rail:
      return 1.5 + kCarHalfLength + kMargin;
    case HazardKind::airfield: {
      double reach = 0;
      for (const TakeOff& o : seg.takeOffs) reach = std::max(reach, std::abs(o.z) + kAircraftHalfSpan);
      return reach + kCarHalfLength + kMargin;
    }
    case HazardKind::gate:
      return 0.25 + kCarHalfLength + kMargin;
  }
  return 5;
}

// Draws the traffic of a road. Its cars come in waves: while one goes by the road is
// shut, between two it is open for a window a player can use. Every lane goes round
// its cycle in the same time, a whole number of waves, so the waves of all lanes meet
// at the crossing and stay together, and the road shuts for longer at harder levels
// without ever keeping a player waiting past `maxWait`. A draw whose wait comes out
// too long (long vehicles stretch a wave) is made again with shorter waves.
void fillRoad(Segment& seg, const Rules& rules, int index, double t, Rng& rng) {
  const int lo = static_cast<int>(std::lround(rules.lanesMin.at(t)));
  const int hi = std::max(lo, static_cast<int>(std::lround(rules.lanesMax.at(t))));
  const int lanes = std::clamp(rng.between(lo, hi), 1, 4);
  const double S = rules.roadHalfLength;
  seg.speed = rules.laneSpeed.at(t) * rng.range(0.85, 1.15);
  seg.halfLength = S + kWallBeyondStart + 20;
  const double window = rules.minClearWindow.at(t), maxWait = rules.maxWait.at(t);
  const double halfStrip = kCarHalfWidth + kMargin;
  const double leastOpen = window * 1.2;
  const double lap = (S + (S + kWallBeyondStart) - 1 - shapeOf(VehicleKind::car).front) / seg.speed;
  const double closedDrawn = rules.closedSeconds.at(t) * rng.range(0.8, 1.2);
  const double openDrawn = std::max(leastOpen, rules.openSeconds.at(t) * rng.range(0.85, 1.3));
  const int waves = std::max(1, static_cast<int>(std::lround(lap / (closedDrawn + openDrawn))));
  seg.period = lap / waves;
  double closed = std::clamp(closedDrawn, 0.0, std::min(maxWait - window, seg.period - leastOpen));
  const double firstAt = rng.range(0, seg.period);
  for (int attempt = 0; attempt < 40; ++attempt) {
    seg.lanes.clear();
    // The cars of a wave pass the crossing on a beat shared by every lane, the lanes in
    // turn half a beat apart: the gap behind a car of one lane meets a car of the next,
    // so a wave lets no one through between its cars.
    double beat = 0;
    for (int i = 0; i < lanes; ++i) {
      Lane lane;
      lane.z = (i - (lanes - 1) / 2.0) * kLaneSpacing;
      lane.fromLeft = lane.z < 0 || (lane.z == 0 && rng.chance(0.5));
      const double k = rng.unit();
      lane.kind = index < 12 || k < 0.7 ? VehicleKind::car : (k < 0.85 ? VehicleKind::truck : VehicleKind::bus);
      const VehicleShape shape = shapeOf(lane.kind);
      Stream& st = lane.stream;
      st.start = S;
      st.cycle = S + (S + kWallBeyondStart) - 1 - shape.front;
      st.speed = st.cycle / lap;
      st.back = shape.back;
      st.front = shape.front;
      // Cars of one lane keep a gap of a few lengths, so none ever closes on the next.
      beat = std::max(beat, (shape.front - shape.back + 8) / st.speed);
      seg.lanes.push_back(lane);
    }
    const double jitter = rng.range(1.0, 1.15);
    beat *= jitter;
    std::vector<Stream> streams;
    for (std::size_t i = 0; i < seg.lanes.size(); ++i) {
      Lane& lane = seg.lanes[i];
      Stream& st = lane.stream;
      // A wave of n shuts the lane for (n - 1) beats and the time one car covers the strip.
      const double pass = (st.front - st.back + 2 * halfStrip) / st.speed;
      const int perWave = 1 + std::max(0, static_cast<int>((closed - pass) / beat));
      const double lag = static_cast<double>(i % 2) * beat / 2;
      st.phases = wavePhases(st, perWave, beat * st.speed, seg.period, firstAt + lag, halfStrip);
      lane.horn = index >= rules.unlockHorn && rng.chance(rules.hornChance.at(t));
      lane.spareCar = lane.kind == VehicleKind::car && rng.chance(0.5);
      for (std::size_t c = 0; c < st.phases.size() + (lane.spareCar ? 1 : 0); ++c)
        lane.models.push_back(rng.between(0, 5));
      streams.push_back(st);
    }
    seg.clear = clearance(streams, window, halfStrip);
    seg.shutAt = firstAt;
    seg.shutFor = closed;
    if (seg.clear.longestWait <= maxWait) return;
    closed *= 0.9;
  }
  throw std::runtime_error("no safe traffic for a road of " + std::to_string(lanes) + " lanes");
}

void fillRail(Segment& seg, const Rules& rules, double t, Rng& rng) {
  const double T = rules.trackHalfLength;
  seg.speed = rules.trainSpeed.at(t) * rng.range(0.9, 1.1);
  seg.halfLength = T + kTrainWallBeyondStart + 30;
  Lane track;
  track.fromLeft = rng.chance(0.5);
  Stream& st = track.stream;
  st.start = T;
  st.cycle = T + (T + kTrainWallBeyondStart) - 1 - kTrainFront;
  st.speed = seg.speed;
  st.back = kTrainBack;
  st.front = kTrainFront;
  st.phases = {rng.range(0, st.cycle)};
  seg.lanes = {track};
  const double halfStrip = kCarHalfWidth + kMargin;
  seg.clear = clearance({st}, rules.minClearWindow.at(t), halfStrip);
  seg.period = st.cycle / st.speed;
  const double reach = st.start - halfStrip - st.front - st.phases.front();
  seg.shutAt = std::fmod(reach / st.speed + seg.period, seg.period);
  seg.shutFor = (st.front - st.back + 2 * halfStrip) / st.speed;
}

void fillAirfield(Segment& seg, double t, Rng& rng) {
  const int points = t > 0.3 && rng.chance(0.6) ? 2 : 1;
  const bool firstEast = rng.chance(0.5);
  for (int i = 0; i < points; ++i) {
    TakeOff o;
    o.eastbound = (i == 0) == firstEast;
    const double d = rng.range(35, 60);
    o.x = o.eastbound ? -d : d;
    o.z = rng.range(-2, 2);
    seg.takeOffs.push_back(o);
  }
  seg.halfLength = 60 + kAircraftLowRun + 10;
}

bool corridorClear(const PathPlan& plan, const std::vector<Vec2>& samples, const Segment& seg) {
  const Pose at = plan.at(seg.s);
  const Vec2 a = offset(at, -seg.halfLength, 0), b = offset(at, seg.halfLength, 0);
  const double step = plan.length() / static_cast<double>(samples.size() - 1);
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const double s = i * step;
    if (std::abs(s - seg.s) < seg.halfDepth + 25) continue;  // its own crossing
    if (segmentDistance(a, b, samples[i], samples[i + 1]) < seg.halfDepth + 6) return false;
  }
  return true;
}

bool corridorsApart(const PathPlan& plan, const Segment& u, const Segment& v) {
  const Pose pu = plan.at(u.s), pv = plan.at(v.s);
  const double d = segmentDistance(offset(pu, -u.halfLength, 0), offset(pu, u.halfLength, 0),
                                   offset(pv, -v.halfLength, 0), offset(pv, v.halfLength, 0));
  return d > u.halfDepth + v.halfDepth + 4;
}

// A bend of less than this is left out: it would only bunch waypoints together.
constexpr double kLeastBend = 0.05;

// The turn a bend may make from `heading`: back toward the start heading when the drawn
// one would lead too far off it, and cut short where even that passes the bound (the
// back half of an S-curve turns further than its front half).
double boundedTurn(double heading, double angle, double maxHeading) {
  if (std::abs(heading + angle) > maxHeading) angle = -angle;
  return std::clamp(heading + angle, -maxHeading, maxHeading) - heading;
}

// Lays the path out around the hazards. Bends are drawn freely first; a layout whose
// hazard corridors would cross the path a second time or each other is drawn again,
// and late attempts keep the path straight, where corridors run parallel.
Layout layOut(const Rules& rules, const std::vector<HazardKind>& kinds, int index, double t, Rng& rng, int& attempts) {
  const double maxHeading = rules.maxHeading * std::numbers::pi / 180;
  for (attempts = 1; attempts <= 60; ++attempts) {
    Layout lay;
    const bool bends = attempts <= 45;
    lay.plan.straight(rules.startRun + rng.range(0, 10));
    bool ok = true;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      Segment seg;
      seg.kind = kinds[i];
      switch (seg.kind) {
        case HazardKind::road:
          fillRoad(seg, rules, index, t, rng);
          break;
        case HazardKind::rail:
          fillRail(seg, rules, t, rng);
          break;
        case HazardKind::airfield:
          fillAirfield(seg, t, rng);
          break;
        case HazardKind::gate:
          seg.halfLength = 8;
          break;
      }
      seg.halfDepth = dangerDepth(seg);
      // Later levels run longer between hazards: time to get up to speed, and more road.
      const double cruise = rules.cruise.at(t) * rng.range(0.6, 1.4);
      lay.plan.straight(cruise);
      if (bends && rng.chance(rules.bendChance.at(t))) {
        auto turn = [&](double angle) {
          // The heading is read afresh for each bend: the second of an S-curve starts
          // where the first one ended, not where the pair began.
          angle = boundedTurn(lay.plan.headingAtEnd(), angle, maxHeading);
          const double radius = rng.range(35, 70);
          if (std::abs(angle) > kLeastBend) lay.plan.bend(radius, angle);
          const double after = rng.range(4, 12);
          lay.plan.straight(after);
          return angle;
        };
        const double sign = rng.chance(0.5) ? 1 : -1;
        const double first = turn(sign * rng.range(0.35, 1.0));
        if (rng.chance(0.4)) {  // an S-curve
          const double back = rng.range(0.8, 1.2);
          turn(-first * back);
        }
      }
      const double approach = seg.halfDepth + rules.stopRoom + rng.range(0, 12);
      const double exit = seg.halfDepth + rules.stopRoom * 0.5 + rng.range(0, 8);
      seg.s = lay.plan.length() + approach;
      lay.plan.straight(approach + exit);
      lay.segments.push_back(seg);
    }
    lay.plan.straight(rules.finishRun + rules.pastFinish);
    lay.finishS = lay.plan.length() - rules.pastFinish;

    const std::vector<Vec2> samples = lay.plan.samples(2.0);
    for (std::size_t i = 0; ok && i < lay.segments.size(); ++i) {
      ok = corridorClear(lay.plan, samples, lay.segments[i]);
      for (std::size_t j = i + 1; ok && j < lay.segments.size(); ++j)
        ok = corridorsApart(lay.plan, lay.segments[i], lay.segments[j]);
    }
    if (ok) return lay;
  }
  throw std::runtime_error("no layout passes the corridor checks");
}

// ---- the full hold ----

// The car held from a press of play: the first held frame does not move, then it runs
// at top speed (its ramp takes a few frames).
constexpr double kTopSpeed = 100;
constexpr double kStartLag = 0.01;
// A touch counts only with this much overlap each way, so a graze the physics might
// miss is no proof.
constexpr double kSureOverlap = 0.3;

struct HoldProof {
  double caughtShare = 0;  // share of the presses of play in the proof's span that crash
  double firstCatch = 0;   // seconds after play that a press at once is caught
};

struct LanePass {
  Lane* lane = nullptr;
  double from = 0, to = 0;  // seconds after play that the held car overlaps the lane
};

std::vector<LanePass> passesOf(Segment& seg) {
  std::vector<LanePass> out;
  if (seg.kind != HazardKind::road && seg.kind != HazardKind::rail) return out;
  for (Lane& lane : seg.lanes) {
    const double halfWidth = seg.kind == HazardKind::rail ? 1.5 : shapeOf(lane.kind).halfWidth;
    const double reach = kCarHalfLength + halfWidth - kSureOverlap;
    const double at = seg.s + lane.z;
    out.push_back({&lane, kStartLag + (at - reach) / kTopSpeed, kStartLag + (at + reach) / kTopSpeed});
  }
  return out;
}

bool passHits(const std::vector<LanePass>& passes, double press, double shift) {
  for (const LanePass& p : passes)
    for (double t = p.from; t <= p.to + 1e-9; t += 0.002)
      if (p.lane->stream.blocked(press + t + shift, kCarHalfWidth - kSureOverlap)) return true;
  return false;
}

void shiftTraffic(Segment& seg, double seconds) {
  for (Lane& lane : seg.lanes)
    for (double& ph : lane.stream.phases) ph = std::fmod(ph + lane.stream.speed * seconds, lane.stream.cycle);
}

// Proves that a player who holds from the press of play to the end crashes, for every
// press within `span` seconds of the level coming up (the traffic runs from then on).
// Where some press would get through, the traffic of one crossing at a time is moved
// on in its cycle (every lane of it together, so its own safe windows keep their
// lengths) to where it catches the most presses.
HoldProof proveHoldFails(Layout& lay, double span, double maxWait, double window) {
  constexpr double kStep = 0.02;
  const int presses = std::max(1, static_cast<int>(std::lround(span / kStep)) + 1);
  std::vector<std::vector<LanePass>> passes;
  for (Segment& seg : lay.segments) passes.push_back(passesOf(seg));
  std::vector<double> shifts(lay.segments.size(), 0);

  auto caught = [&](std::size_t skip, double shift) {
    std::vector<char> hit(static_cast<std::size_t>(presses), 0);
    for (int k = 0; k < presses; ++k)
      for (std::size_t i = 0; i < passes.size() && !hit[static_cast<std::size_t>(k)]; ++i)
        hit[static_cast<std::size_t>(k)] = passHits(passes[i], k * kStep, i == skip ? shift : 0);
    return hit;
  };
  auto count = [](const std::vector<char>& hit) { return static_cast<int>(std::count(hit.begin(), hit.end(), 1)); };

  int best = count(caught(passes.size(), 0));
  for (int round = 0; round < 2 && best < presses; ++round)
    for (std::size_t i = 0; i < passes.size() && best < presses; ++i) {
      if (passes[i].empty()) continue;
      double period = 0;
      for (const Lane& l : lay.segments[i].lanes) period = std::max(period, l.stream.cycle / l.stream.speed);
      double bestShift = 0;
      int bestCount = best;
      for (double shift = 0.05; shift < std::min(period, 12.0); shift += 0.05) {
        const int n = count(caught(i, shift));
        if (n > bestCount) bestCount = n, bestShift = shift;
      }
      if (bestShift == 0) continue;
      Segment moved = lay.segments[i];
      shiftTraffic(moved, bestShift);
      std::vector<Stream> streams;
      for (const Lane& l : moved.lanes) streams.push_back(l.stream);
      const Clearance clear = clearance(streams, window, kCarHalfWidth + kMargin);
      if (moved.kind == HazardKind::road && clear.longestWait > maxWait) continue;
      lay.segments[i].lanes = moved.lanes;
      lay.segments[i].clear = clear;
      passes[i] = passesOf(lay.segments[i]);
      best = bestCount;
    }

  HoldProof proof;
  proof.caughtShare = static_cast<double>(best) / presses;
  for (const LanePass& p : [&] {
         std::vector<LanePass> all;
         for (const auto& v : passes) all.insert(all.end(), v.begin(), v.end());
         return all;
       }())
    if (passHits({p}, 0, 0) && (proof.firstCatch == 0 || p.from < proof.firstCatch)) proof.firstCatch = p.from;
  return proof;
}

// ---- meeting the careful player ----

// How long the careful player takes from a stand across a danger zone: the start lag
// and the speed ramp, then top speed.
constexpr double kRampSeconds = 0.05;

// Times the traffic against a careful player: one who presses play at once, drives at
// top speed and stops short of a road or track until it is clear for the whole of its
// danger zone. Where the rules' chance says so, a crossing's traffic (all its lanes
// together, so its windows keep their lengths and the wait is checked again) is moved
// on in its cycle so that the player arrives while a wave, or the train, shuts it.
// Otherwise a player who once waited would often ride the same gap through the next
// crossings, and how long a level keeps one waiting would not follow its difficulty.
// Gates and aircraft are timed when the level runs: past one the guess of the arrival
// is only a guess, which is still no worse than none.
void meetThePlayer(Layout& lay, const Rules& rules, double t, Rng& rng) {
  const double window = rules.minClearWindow.at(t), maxWait = rules.maxWait.at(t);
  const double halfStrip = kCarHalfWidth + kMargin;
  double clock = kStartLag, s = 0;
  for (Segment& seg : lay.segments) {
    const double stopAt = seg.s - seg.halfDepth;
    clock += (stopAt - s) / kTopSpeed;
    s = stopAt;
    if (seg.kind != HazardKind::road && seg.kind != HazardKind::rail) continue;
    if (rng.chance(rules.meetChance.at(t))) {
      const double into = rng.range(0.1, 0.5) * seg.shutFor;
      const double wanted = std::fmod(clock - into, seg.period);
      const double shift = std::fmod(seg.shutAt - wanted + 2 * seg.period, seg.period);
      Segment moved = seg;
      shiftTraffic(moved, shift);
      std::vector<Stream> streams;
      for (const Lane& l : moved.lanes) streams.push_back(l.stream);
      moved.clear = clearance(streams, window, halfStrip);
      if (moved.kind == HazardKind::rail || moved.clear.longestWait <= maxWait) {
        moved.shutAt = std::fmod(wanted + seg.period, seg.period);
        seg = moved;
      }
    }
    // Wait for the first moment the whole danger zone stays clear while crossing it.
    const double crossing = kRampSeconds + 2 * seg.halfDepth / kTopSpeed;
    auto clearFrom = [&](double at) {
      for (double u = at; u <= at + crossing + 1e-9; u += 0.01)
        for (const Lane& l : seg.lanes)
          if (l.stream.blocked(u, halfStrip)) return false;
      return true;
    };
    double go = clock;
    while (go < clock + maxWait + window && !clearFrom(go)) go += 0.01;
    clock = go + crossing;
    s = seg.s + seg.halfDepth;
  }
}

// ---- writing ----

struct Writer {
  const Rules& rules;
  const Layout& lay;
  std::string root;
  Rng& rng;
  std::vector<Vec2> samples;
  std::vector<Vec2> taken;  // scenery and props already placed

  double pathDistance(Vec2 q) const {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
      best = std::min(best, distanceToSegment(q, samples[i], samples[i + 1]));
    return best;
  }
  bool inCorridor(Vec2 q, double margin) const {
    for (const Segment& seg : lay.segments) {
      const Pose at = lay.plan.at(seg.s);
      const double s = std::sin(at.heading), c = std::cos(at.heading);
      const double dx = q.x - at.p.x, dz = q.z - at.p.z;
      const double lateral = dx * c - dz * s, forward = dx * s + dz * c;
      const double depth = seg.kind == HazardKind::road ? std::max(seg.halfDepth, 9.0) : std::max(seg.halfDepth, 8.0);
      if (std::abs(lateral) < seg.halfLength + margin && std::abs(forward) < depth + margin) return true;
    }
    return false;
  }
  bool inDanger(double s, double margin) const {
    for (const Segment& seg : lay.segments)
      if (std::abs(s - seg.s) < seg.halfDepth + margin) return true;
    return false;
  }
  bool roomFor(Vec2 q, double fromPath, double fromOthers) const {
    if (pathDistance(q) < fromPath || inCorridor(q, 4)) return false;
    for (const Vec2& o : taken)
      if (distance(o, q) < fromOthers) return false;
    return true;
  }

  Json pathContainer() const {
    Json path = {{"name", "Path"}, {"components", Json::array({{{"type", "PathContainer"}}})}};
    Json points = Json::array();
    const std::vector<Vec2> wps = lay.plan.waypoints(20, 6);
    for (std::size_t i = 0; i < wps.size(); ++i)
      points.push_back({{"name", "P" + std::to_string(i)}, {"position", vec3(wps[i].x, 0, wps[i].z)}});
    path["children"] = points;
    return path;
  }

  // The pavement: one entity drawing the level's road mesh (asphalt, then markings).
  Json pavement() const {
    Json track = {{"name", "Pavement"}};
    track["components"] = Json::array({{{"type", "MeshView"},
                                        {"mesh", "mesh:" + roadMeshName(root)},
                                        {"materials", {"material:Asphalt", "material:LaneMark"}}}});
    return track;
  }

  // Where the path's markings give way: across every road, track, runway and gate.
  std::vector<std::pair<double, double>> unmarked() const {
    std::vector<std::pair<double, double>> out;
    for (const Segment& seg : lay.segments) {
      double half = 2.5;
      switch (seg.kind) {
        case HazardKind::road:
          half = (seg.lanes.size() > 2 ? 9.0 : 4.5) + 1.5;
          break;
        case HazardKind::rail:
          half = 1.8 + 2.0;
          break;
        case HazardKind::airfield:
          half = 8.0 + 1.5;
          break;
        case HazardKind::gate:
          half = 2.5;
          break;
      }
      out.emplace_back(seg.s - half, seg.s + half);
    }
    return out;
  }

  // The road as a ribbon along the path's curve, cut often enough that the world curve
  // bends it with the ground: asphalt 9 wide, edge lines and a dashed centre line that
  // stop where another road, a track or a runway crosses.
  Json roadMesh() const {
    std::vector<double> pos;
    std::vector<std::uint32_t> asphalt, marks;
    const double len = lay.plan.length();
    auto poseAt = [&](double s) {
      if (s >= 0 && s <= len) return lay.plan.at(s);
      const Pose end = lay.plan.at(s < 0 ? 0 : len);
      return Pose{offset(end, 0, s < 0 ? s : s - len), end.heading};
    };
    auto corner = [&](const Pose& p, double lateral, double y) {
      const Vec2 q = offset(p, lateral, 0);
      pos.push_back(std::round(q.x * 100) / 100);
      pos.push_back(y);
      pos.push_back(std::round(q.z * 100) / 100);
      return static_cast<std::uint32_t>(pos.size() / 3 - 1);
    };
    // A strip from lateral a to b (a < b) between s0 and s1, cut every `step`.
    auto strip = [&](std::vector<std::uint32_t>& out, double s0, double s1, double a, double b, double y, double step) {
      const int n = std::max(1, static_cast<int>(std::ceil((s1 - s0) / step - 1e-9)));
      std::uint32_t l0 = 0, r0 = 0;
      for (int i = 0; i <= n; ++i) {
        const Pose p = poseAt(s0 + (s1 - s0) * i / n);
        const std::uint32_t l = corner(p, a, y), r = corner(p, b, y);
        if (i > 0) out.insert(out.end(), {r0, l0, l, r0, l, r});
        l0 = l, r0 = r;
      }
    };
    const double from = -6, to = len + 6;
    strip(asphalt, from, to, -4.5, 4.5, -0.01, 4);

    // Marked stretches: the path minus where it crosses something.
    std::vector<std::pair<double, double>> gaps = unmarked();
    std::sort(gaps.begin(), gaps.end());
    std::vector<std::pair<double, double>> marked;
    double at = from;
    for (const auto& [g0, g1] : gaps) {
      if (g0 > at) marked.emplace_back(at, g0);
      at = std::max(at, g1);
    }
    if (at < to) marked.emplace_back(at, to);
    for (const auto& [m0, m1] : marked) {
      for (double side : {-1.0, 1.0}) {
        const double inner = side * 3.95, outer = side * 4.2;
        strip(marks, m0, m1, std::min(inner, outer), std::max(inner, outer), 0.0, 4);
      }
      // Dashes 3 long with gaps of 3, counted from the path's start so they line up
      // on both sides of a crossing.
      for (double d = std::ceil(m0 / 6) * 6; d + 3 <= m1; d += 6) strip(marks, d, d + 3, -0.12, 0.12, 0.0, 3);
    }

    Json mesh;
    mesh["// what"] = "the road of " + root + ", written by tools/levelgen with it";
    mesh["positions"] = pos;
    std::vector<std::uint32_t> indices = asphalt;
    indices.insert(indices.end(), marks.begin(), marks.end());
    mesh["indices"] = indices;
    mesh["submeshes"] =
        Json::array({{{"first", 0}, {"count", asphalt.size()}}, {{"first", asphalt.size()}, {"count", marks.size()}}});
    return mesh;
  }

  std::string ref(const std::string& path) const { return "@" + root + "/" + path; }

  Json road(const Segment& seg) const {
    const Pose at = lay.plan.at(seg.s);
    Json o = placed(seg.name, at.p, 0, at.heading);
    Json kids = Json::array();
    const double reach = rules.roadHalfLength + kWallBeyondStart + 20;
    const bool wide = seg.lanes.size() > 2;
    int deck = 0;
    // The decks leave the path's width plain: a junction where neither road's lines run.
    constexpr double kJunctionHalf = 5.5;
    for (double side : {-1.0, 1.0})
      for (double x = kJunctionHalf + 10; x - 10 <= reach + 1e-6; x += 20)
        for (double z : wide ? std::vector<double>{-4.5, 4.5} : std::vector<double>{0}) {
          Json d = {{"template", "Road"},
                    {"name", "Deck" + std::to_string(deck++)},
                    {"position", vec3(side * x, 0.002, z)},
                    {"rotation", vec3(0, 90, 0)}};
          kids.push_back(d);
        }
    kids.push_back(
        box("Junction", vec3(0, -0.048, 0), nullptr, vec3(2 * kJunctionHalf, 0.1, wide ? 18 : 9), "Asphalt"));
    const double S = rules.roadHalfLength;
    for (std::size_t li = 0; li < seg.lanes.size(); ++li) {
      const Lane& lane = seg.lanes[li];
      const std::string laneName = "Lane" + std::to_string(li);
      Json l = {{"name", laneName}};
      l["components"] = Json::array({{{"type", "LaneManager"},
                                      {"LeftStartPoint", vec3(-S, 0, 0)},
                                      {"RightStartPoint", vec3(S, 0, 0)},
                                      {"cars", ref(seg.name + "/" + laneName + "/Cars")},
                                      {"LaneSpeed", round3(lane.stream.speed)},
                                      {"timeGape", round3(seg.period)}}});
      Json cars = Json::array();
      const VehicleShape shape = shapeOf(lane.kind);
      const double dir = lane.fromLeft ? 1 : -1;
      std::size_t model = 0;
      auto car = [&](const std::string& name, double x, bool active) {
        Json c = {{"template", shape.tmpl}, {"name", name}};
        if (!active) c["active"] = false;
        c["position"] = vec3(x, 0, lane.z);
        c["rotation"] = vec3(0, lane.fromLeft ? 90 : -90, 0);
        c["components"] =
            Json::array({{{"type", "VehicleMovement"}, {"isLeftCar", lane.fromLeft}, {"vehicleMat", materialList()}}});
        if (lane.kind == VehicleKind::car)
          c["children"] = Json::array({{{"template", "CarModel" + std::to_string(lane.models[model])},
                                        {"name", "Model"},
                                        {"tag", "Untagged"}}});
        ++model;
        cars.push_back(c);
      };
      // The idle car goes first in the pool, so the lane swaps it in at the first recycle.
      if (lane.spareCar) car("Spare", -S * dir, false);
      for (std::size_t c = 0; c < lane.stream.phases.size(); ++c)
        car("Car" + std::to_string(c), dir * lane.stream.position(c, 0), true);
      l["children"] = Json::array({{{"name", "Cars"}, {"children", cars}}});
      kids.push_back(l);
      if (lane.horn) {
        Json h = {
            {"template", "HornZone"}, {"name", "Horn" + std::to_string(li)}, {"position", vec3(-dir * 14, 0, lane.z)}};
        kids.push_back(h);
      }
    }
    // Lane walls are 16 deep; a road of three or four lanes gets a pair at each end.
    for (double side : {-1.0, 1.0})
      for (double z : wide ? std::vector<double>{-4.5, 4.5} : std::vector<double>{0}) {
        Json w = {{"template", "LaneEnd"},
                  {"name", std::string(side < 0 ? "WestEnd" : "EastEnd") + (wide ? (z < 0 ? "A" : "B") : "")},
                  {"position", vec3(side * (S + kWallBeyondStart), 0, z)}};
        kids.push_back(w);
      }
    o["children"] = kids;
    return o;
  }

  Json rail(const Segment& seg) const {
    const Pose at = lay.plan.at(seg.s);
    const Lane& track = seg.lanes.front();
    const double T = rules.trackHalfLength, dir = track.fromLeft ? 1 : -1;
    Json o = placed(seg.name, at.p, 0, at.heading);
    o["components"] = Json::array({{{"type", "TrainManager"},
                                    {"LeftStartPoint", vec3(-T, 0, 0)},
                                    {"RightStartPoint", vec3(T, 0, 0)},
                                    {"train", ref(seg.name + "/Train")},
                                    {"Crossing", ref(seg.name + "/Signal")},
                                    {"LaneSpeed", round3(seg.speed)},
                                    {"timeGape", 5}}});
    Json kids = Json::array();
    int piece = 0;
    for (double x = -(T + 30); x <= T + 30 + 1e-6; x += 20)
      kids.push_back({{"template", "Rails"},
                      {"name", "Rails" + std::to_string(piece++)},
                      {"position", vec3(x, 0, 0)},
                      {"rotation", vec3(0, 90, 0)}});
    kids.push_back({{"template", "RailTrain"},
                    {"name", "Train"},
                    {"position", vec3(dir * track.stream.position(0, 0), 0, 0)},
                    {"rotation", vec3(0, track.fromLeft ? 90 : -90, 0)},
                    {"components",
                     Json::array({{{"type", "Train"},
                                   {"isLeftCar", track.fromLeft},
                                   {"myMesh", ref(seg.name + "/Train/Engine/Body#MeshView")},
                                   {"vehicleMat", {"material:TrainRed", "material:CarBlue", "material:CarGreen"}}}})}});
    kids.push_back({{"template", "RailSignal"}, {"name", "Signal"}, {"position", vec3(6, 0, -5)}});
    // The alert rises about a second and a half before the train reaches the road.
    const double alert = std::clamp(seg.speed * 1.5, 45.0, T - 10);
    for (auto [tag, x] : {std::pair{"AlertOn", -alert}, std::pair{"AlertOff", alert}})
      kids.push_back(
          {{"name", std::string(tag) + "Zone"},
           {"tag", tag},
           {"position", vec3(x, 0, 0)},
           {"components",
            Json::array(
                {{{"type", "BoxCollider"}, {"trigger", true}, {"size", vec3(1, 6, 8)}, {"center", vec3(0, 3, 0)}}})}});
    // Only the far end has a wall: one at the start would catch the train as it reappears.
    kids.push_back(
        {{"template", "LaneEnd"}, {"name", "End"}, {"position", vec3(dir * (T + kTrainWallBeyondStart), 0, 0)}});
    o["children"] = kids;
    return o;
  }

  Json airfield(const Segment& seg) {
    const Pose at = lay.plan.at(seg.s);
    Json o = placed(seg.name, at.p, 0, at.heading);
    Json points = Json::array();
    Json kids = Json::array();
    for (int i = 0; i < 5; ++i)
      kids.push_back({{"template", "Runway"},
                      {"name", "Runway" + std::to_string(i)},
                      {"position", vec3(-120 + 60 * i, 0.004, 0)},
                      {"rotation", vec3(0, 90, 0)}});
    for (std::size_t i = 0; i < seg.takeOffs.size(); ++i) {
      const TakeOff& t = seg.takeOffs[i];
      const std::string name = "TakeOff" + std::to_string(i);
      kids.push_back(
          {{"name", name}, {"position", vec3(t.x, 0, t.z)}, {"rotation", vec3(-1.5, t.eastbound ? 90 : -90, 0)}});
      points.push_back(ref(seg.name + "/" + name));
    }
    o["components"] = Json::array(
        {{{"type", "AirPortScript"}, {"planePos", points}, {"aircraftPrefab", "template:TakeOffAircraft"}}});
    // The tower and a hangar stand back from the runway, on whichever side has room.
    int placedCount = 0;
    for (int tries = 0; tries < 20 && placedCount < 2; ++tries) {
      const double side = rng.chance(0.5) ? 1 : -1;
      const double fwdSign = rng.chance(0.5) ? 1 : -1;
      const double fwd = fwdSign * rng.range(24, 34);
      const double lat = side * rng.range(25, 55);
      const Vec2 q = offset(at, lat, fwd);
      if (pathDistance(q) < 16) continue;
      bool near = false;
      for (const Vec2& v : taken) near = near || distance(v, q) < 14;
      if (near) continue;
      taken.push_back(q);
      kids.push_back({{"template", placedCount == 0 ? "Tower" : "Building"},
                      {"name", placedCount == 0 ? "Tower" : "Hangar"},
                      {"position", vec3(lat, 0, fwd)}});
      ++placedCount;
    }
    o["children"] = kids;
    return o;
  }

  Json gate(const Segment& seg) const {
    const Pose at = lay.plan.at(seg.s);
    return fromTemplate("BoomGate", seg.name, at.p, 0, at.heading);
  }

  Json coins(int rows, int& count) {
    Json list = Json::array();
    auto coinAt = [&](double s) {
      const Pose p = lay.plan.at(s);
      list.push_back({{"template", "LevelCoin"},
                      {"name", "Coin" + std::to_string(count++)},
                      {"position", vec3(p.p.x, 1.2, p.p.z)}});
    };
    // Arcs of coins follow some of the bends.
    for (double s0 : lay.plan.bendStarts()) {
      if (!rng.chance(0.6)) continue;
      const double len = lay.plan.bendLengthAt(s0);
      for (double s = s0 + 3; s < s0 + len - 2; s += 6)
        if (!inDanger(s, 4)) coinAt(s);
    }
    // Rows on the straights, never inside a danger zone.
    for (int r = 0, tries = 0; r < rows && tries < 60; ++tries) {
      const int n = rng.between(4, 8);
      const double spacing = 5, s0 = rng.range(8, lay.finishS - 8 - n * spacing);
      bool clear = lay.plan.straightBetween(s0, s0 + n * spacing);
      for (int i = 0; clear && i < n; ++i) clear = !inDanger(s0 + i * spacing, 4);
      if (!clear) continue;
      for (int i = 0; i < n; ++i) coinAt(s0 + i * spacing);
      ++r;
    }
    return list;
  }

  Json obstacles(int wanted) {
    Json list = Json::array();
    int n = 0;
    for (int tries = 0; tries < 200 && n < wanted; ++tries) {
      const double s = rng.range(10, lay.plan.length() - 5);
      if (inDanger(s, 8)) continue;
      const Pose p = lay.plan.at(s);
      const double side = rng.chance(0.5) ? 1 : -1;
      const double lateral = side * rng.range(6.5, 9);
      const Vec2 q = offset(p, lateral, 0);
      // Barriers crash the car on touch: they stand well clear of the whole path.
      if (!roomFor(q, 6.0, 4)) continue;
      taken.push_back(q);
      const char* kinds[] = {"LevelBarrier", "RoadBlock", "TrafficCone", "Rock"};
      const std::string kind = kinds[rng.between(0, 3)];
      const double y = kind == "LevelBarrier" ? 0.8 : 0;
      list.push_back(fromTemplate(kind, "Obstacle" + std::to_string(n++), q, y,
                                  p.heading + (kind == "Rock" ? rng.range(0, 6.28) : 0)));
    }
    return list;
  }

  struct Roadside {
    Pose pose;
    double side;  // +1 or -1
    Vec2 at;
  };
  // A spot beside the road: along it between `from` and `to`, out on a side drawn at
  // random between `nearest` and `farthest`, up to `shift` ahead or behind (drawn in
  // that order, which the shipped levels depend on).
  Roadside roadside(double from, double to, double nearest, double farthest, double shift) {
    const Pose p = lay.plan.at(rng.range(from, to));
    const double side = rng.chance(0.5) ? 1 : -1;
    const double lateral = side * rng.range(nearest, farthest);
    const double forward = rng.range(-shift, shift);
    return {p, side, offset(p, lateral, forward)};
  }

  Json scenery(const Theme& theme) {
    Json list = Json::array();
    const double len = lay.plan.length();
    int trees = 0, landmarks = 0, buildings = 0;
    const int treeGoal = static_cast<int>(len / 5 * theme.treeDensity);
    const int landmarkGoal =
        theme.landmarks.empty() ? 0 : std::max(3, static_cast<int>(len / 45 * theme.landmarkDensity));
    const int buildingGoal = theme.boxBuildings ? std::max(3, static_cast<int>(len / 60 * theme.landmarkDensity)) : 0;
    const int treeKinds = static_cast<int>(theme.trees.size());
    for (int tries = 0; tries < treeGoal * 6 && trees < treeGoal; ++tries) {
      const auto [p, side, q] = roadside(-10, len + 20, 9, 45, 5);
      if (!roomFor(q, 8, 3)) continue;
      taken.push_back(q);
      const std::string& kind = theme.trees[static_cast<std::size_t>(rng.between(0, treeKinds - 1))];
      const double yaw = rng.range(0, 6.28);
      Json t = fromTemplate(kind, "Tree" + std::to_string(trees++), q, 0, yaw);
      const double sc = rng.range(0.8, 1.35);
      t["scale"] = vec3(sc, sc, sc);
      list.push_back(t);
    }
    // Landmarks face the road, a little turned, like a house built along it.
    const int landmarkKinds = static_cast<int>(theme.landmarks.size());
    for (int tries = 0; tries < landmarkGoal * 10 && landmarks < landmarkGoal; ++tries) {
      const auto [p, side, q] = roadside(0, len, 16, 50, 8);
      if (!roomFor(q, 15, 12)) continue;
      taken.push_back(q);
      const std::string& kind = theme.landmarks[static_cast<std::size_t>(rng.between(0, landmarkKinds - 1))];
      const double turn = rng.range(-0.3, 0.3);
      // The props' fronts face -z: turned a quarter toward the road on either side.
      const double yaw = p.heading + (side > 0 ? -1 : 1) * std::numbers::pi / 2 + turn;
      list.push_back(fromTemplate(kind, "Landmark" + std::to_string(landmarks++), q, 0, yaw));
    }
    for (int tries = 0; tries < buildingGoal * 10 && buildings < buildingGoal; ++tries) {
      const auto [p, side, q] = roadside(0, len, 20, 55, 8);
      if (!roomFor(q, 18, 12)) continue;
      taken.push_back(q);
      const double w = rng.range(6, 10), d = rng.range(6, 10), h = rng.range(5, 14);
      Json b = placed("Building" + std::to_string(buildings++), q, 0, p.heading);
      b["children"] =
          Json::array({box("Body", vec3(0, h / 2, 0), nullptr, vec3(w, h, d), "WorldDark"),
                       box("Roof", vec3(0, h + 0.3, 0), nullptr, vec3(w + 0.6, 0.6, d + 0.6), "WorldLight"),
                       box("Door", vec3(0, 1.1, -d / 2 - 0.02), nullptr, vec3(1.4, 2.2, 0.1), "WorldLight")});
      list.push_back(b);
    }
    return list;
  }

  Json ground(const std::string& material) const {
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const Vec2& p : samples) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const double pad = 200;
    Json g = {{"name", "Ground"},
              {"position", vec3((minX + maxX) / 2, -0.2, (minZ + maxZ) / 2)},
              {"scale", vec3(maxX - minX + 2 * pad, 0.2, maxZ - minZ + 2 * pad)}};
    g["components"] =
        Json::array({{{"type", "MeshView"}, {"mesh", "mesh:box"}, {"materials", {"material:" + material}}},
                     {{"type", "BoxCollider"}, {"size", vec3(1, 1, 1)}}});
    return g;
  }
};

const char* kindName(HazardKind k) {
  switch (k) {
    case HazardKind::rail:
      return "Rail";
    case HazardKind::airfield:
      return "Airfield";
    case HazardKind::gate:
      return "Gate";
    default:
      return "Road";
  }
}

}  // namespace

std::string roadMeshName(const std::string& levelName) { return levelName + "Road"; }

BuiltLevel buildLevel(const Rules& rules, int index, std::uint64_t seed, LevelReport& report) {
  Rng rng(seed);
  const bool breather = rules.isBreather(index);
  const double t = rules.difficulty(index) * (breather ? rules.breatherEase : 1.0);
  const std::vector<HazardKind> kinds = chooseHazards(rules, index, t, rng);
  int attempts = 0;
  Layout lay;
  HoldProof proof;
  // A layout a full hold would get through is laid out again.
  for (int tries = 0; tries < 40; ++tries) {
    int tried = 0;
    lay = layOut(rules, kinds, index, t, rng, tried);
    attempts += tried;
    meetThePlayer(lay, rules, t, rng);
    proof = proveHoldFails(lay, rules.holdProofSeconds, rules.maxWait.at(t), rules.minClearWindow.at(t));
    if (proof.caughtShare >= 1) break;
  }
  if (proof.caughtShare < 1) throw std::runtime_error("every layout lets a full hold through for some press of play");

  report = {};
  report.name = rules.levelName(index);
  report.seed = seed;
  report.length = lay.plan.length();
  report.layoutAttempts = attempts;
  report.breather = breather;
  report.holdCaughtAt = proof.firstCatch;
  for (std::size_t i = 0; i < lay.segments.size(); ++i) {
    Segment& seg = lay.segments[i];
    seg.name = std::string(kindName(seg.kind)) + std::to_string(i + 1);
    std::string what = seg.name;
    if (seg.kind == HazardKind::road) what += "(" + std::to_string(seg.lanes.size()) + " lanes)";
    report.segments.push_back(what);
    if (seg.kind == HazardKind::road || seg.kind == HazardKind::rail)
      report.crossings.push_back({seg.name, seg.clear.longestWait, seg.clear.clearShare});
  }

  // Colours: one of the theme's palettes, turned by a small hue shift of its own. The
  // draws are made one by one: the order of a call's arguments is the compiler's.
  const Theme& theme = rules.themeOf(index);
  report.theme = theme.name;
  const Palette& pal = theme.palettes[static_cast<std::size_t>(index) % theme.palettes.size()];
  const double hue = rng.range(-rules.paletteJitter, rules.paletteJitter);
  const Json light = colour(pal.light, hue, rng, rules.paletteJitter);
  const Json dark = colour(pal.dark, hue, rng, rules.paletteJitter);
  const Json tree = colour(pal.tree, hue, rng, rules.paletteJitter);

  Json level;
  level["name"] = report.name;
  level["// made by"] = "tools/levelgen: levelgen --seed " + std::to_string(seed) + " --index " +
                        std::to_string(index) + " (" + theme.name + ", palette " + pal.name +
                        (breather ? ", a breather" : "") + ")";
  level["components"] =
      Json::array({{{"type", "Level"}, {"LightColor", light}, {"DarkColor", dark}, {"TreeColor", tree}}});

  Writer w{rules, lay, report.name, rng, lay.plan.samples(2.0), {}};
  Json kids = Json::array();
  kids.push_back(w.pathContainer());
  const Pose fin = lay.plan.at(lay.finishS);
  kids.push_back(fromTemplate("LevelFinish", "Finish", fin.p, 0, fin.heading));
  kids.push_back(w.pavement());
  for (const Segment& seg : lay.segments) {
    switch (seg.kind) {
      case HazardKind::road:
        kids.push_back(w.road(seg));
        break;
      case HazardKind::rail:
        kids.push_back(w.rail(seg));
        break;
      case HazardKind::airfield:
        kids.push_back(w.airfield(seg));
        break;
      case HazardKind::gate:
        kids.push_back(w.gate(seg));
        break;
    }
  }
  int coinCount = 0;
  Json coins = w.coins(static_cast<int>(std::lround(rules.coinRows.at(t))), coinCount);
  kids.push_back({{"name", "Coins"}, {"children", std::move(coins)}});
  report.coins = coinCount;
  Json obstacles = w.obstacles(static_cast<int>(std::lround(rules.obstacles.at(t))));
  kids.push_back({{"name", "Obstacles"}, {"children", std::move(obstacles)}});
  Json scenery = w.scenery(theme);
  kids.push_back({{"name", "Scenery"}, {"children", std::move(scenery)}});
  kids.push_back(w.ground(theme.ground));
  level["children"] = kids;
  return {level, w.roadMesh()};
}

}  // namespace levelgen
