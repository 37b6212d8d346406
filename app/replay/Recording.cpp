/*
 * Turns a run into JSON and back, and condenses how it ended and which content it ran on.
 * recordHold and recordPress grow a Recording frame by frame; toJson writes it out and save puts
 * it on disk; load hands the file's text to fromJson, which rebuilds it field by field. The two
 * directions must agree on field names and forms, above all on floats, which travel as hexadecimal
 * text. heldAt relies on hold runs being ascending and apart: recordHold builds them so when
 * frames arrive in order, and fromJson refuses others.
 */
#include "app/replay/Recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/WholeFile.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

namespace {

using Json = nlohmann::ordered_json;

std::string hexFloat(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}

// A float written as hexadecimal text (or a plain number): it must be finite as a float,
// not only as the double it is read into.
bool parseHexFloat(const Json& j, float& out) {
  double v = 0;
  if (j.is_number()) {
    v = j.get<double>();
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject good text.
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    // Refuses text with no number at its start, text with anything after the number ("1.5s"), and
    // values a double cannot represent.
    if (end == s.c_str() || *end != '\0' || errno == ERANGE) return false;
  } else {
    return false;
  }
  // Checked before the cast: 1e39 is a fine double but lies beyond the largest float.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

// A scene is named, never given as a path: letters, digits, '_' and '-' only, so it
// cannot reach outside the content folder's scenes.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  // The ranges are spelled out so the answer does not depend on the locale. "../game" fails at its
  // first dot.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// These words are the file format: readAnswer accepts exactly these three, so a new outcome needs
// a change in both places.
const char* outcomeName(WebAnswer::Outcome o) {
  return o == WebAnswer::Outcome::Ok ? "ok" : o == WebAnswer::Outcome::Http ? "http" : "network";
}

// Fills `a` from one entry of "network". On false, `a` may be partly filled, and fromJson then
// drops the whole recording. The order of answers and their limit against the recording's own
// frame count are left to fromJson, which knows both.
bool readAnswer(const Json& e, WebAnswer& a) {
  if (!e.is_object()) return false;
  const auto text = [&](const char* name, std::string& out) {
    const auto it = e.find(name);
    if (it == e.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  const auto whole = [&](const char* name, long& out, long lo, long hi) {
    const auto it = e.find(name);
    if (it == e.end() || !it->is_number_integer()) return false;
    const auto v = it->get<std::int64_t>();
    // Checked while still 64 bits wide, since long has only 32 on some platforms.
    if (v < lo || v > hi) return false;
    out = static_cast<long>(v);
    return true;
  };
  std::string outcome;
  if (!whole("frame", a.frame, 0, kMaxFrames) || !text("method", a.method) || !text("url", a.url) ||
      !text("outcome", outcome) || !whole("code", a.responseCode, 0, 999) || !text("error", a.error))
    return false;
  if (outcome == "ok")
    a.outcome = WebAnswer::Outcome::Ok;
  else if (outcome == "network")
    a.outcome = WebAnswer::Outcome::Network;
  else if (outcome == "http")
    a.outcome = WebAnswer::Outcome::Http;
  else
    return false;
  // An answer carries either a picture's size or a body, as toJson writes it; when "picture" is
  // there, a body is neither required nor read.
  if (const auto p = e.find("picture"); p != e.end()) {
    // The size is checked again against the request's limits when it is played back.
    const auto side = [](const Json& v, long& out) {
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 65535) return false;
      out = static_cast<long>(v.get<std::int64_t>());
      return true;
    };
    long w = 0, h = 0;
    if (!p->is_array() || p->size() != 2 || !side((*p)[0], w) || !side((*p)[1], h)) return false;
    a.picture = true;
    a.width = static_cast<int>(w);
    a.height = static_cast<int>(h);
    return true;
  }
  return text("body", a.body);
}

// Reads one field or says which one is wrong.
struct Reader {
  const Json& root;
  std::string& error;
  // Looks up a required field and applies the given Json type test, such as &Json::is_string.
  // Returns null with `error` set when it is absent or of another type. The pointer leads into
  // `root`, so it is good only while that document lives.
  const Json* field(const char* name, bool (Json::*isType)() const noexcept, const char* what) {
    const auto it = root.find(name);
    if (it == root.end()) {
      error = std::string("missing \"") + name + "\"";
      return nullptr;
    }
    if (!((*it).*isType)()) {
      error = std::string("\"") + name + "\" is not " + what;
      return nullptr;
    }
    return &*it;
  }
};

}  // namespace

std::string EndState::describe() const {
  // Decimal for people, and still exact: the shortest form that reads back as the same
  // float, so two ends that print alike are alike to the bit.
  return fmt::format("outcome {}, coins {} ({} this attempt), car at ({}, {}, {})", outcome, coins, levelCoins, car.x,
                     car.y, car.z);
}

// Completion wins if both flags are set. Without a menu script or its car, the position keeps its
// default.
EndState EndState::of(World& world) {
  EndState e;
  e.outcome = GameManager::of(world).isGameComplete ? "complete"
              : GameManager::of(world).isGameOver   ? "failed"
                                                    : "none";
  e.coins = GameManager::of(world).Coins.get();
  e.levelCoins = GameManager::of(world).CurrentLevelCoins;
  if (MainMenuScript* flow = MainMenuScript::instance(world).get(); flow && flow->pc)
    e.car = flow->pc->transform().position();
  return e;
}

// Built once on the first call, so the returned reference stays good for the rest of the program.
const std::vector<const char*>& recordedStoreKeys() {
  using K = GameManager::keys;
  static const std::vector<const char*> keys{K::Coins,   K::playerLevel, K::displayPlayerLevel, K::isLevelUpgraded100,
                                             K::isRated, K::isSoundOn,   K::isMusicOn};
  return keys;
}

// Folds the relative path and the bytes of each .json file into one 64-bit number, so renaming a
// file changes the result as well as editing it. Files with other extensions have no effect.
std::string contentFingerprint(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With `ec`, an error in opening or advancing the walk ends it instead of throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified and the hash depends on order, so without sorting the same
  // content could give different fingerprints.
  std::sort(files.begin(), files.end());
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& bytes) {
    // unsigned char keeps bytes above 127 from being sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  };
  for (const auto& f : files) {
    // Relative, with forward slashes, so the content folder can sit elsewhere and still match.
    mix(std::filesystem::relative(f, contentDir, ec).generic_string());
    std::string bytes;
    readWholeFile(f, bytes);
    mix(bytes);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Extends the last run when this frame directly follows it, else opens a new one. Held on 12, 13
// and 15 gives [12, 13] and [15, 15].
void Recording::recordHold(int frame, bool held) {
  // Counted before the early return, so frames without a hold still lengthen the recording; replay
  // steps exactly this many.
  frames = std::max(frames, frame);
  if (!held) return;
  if (!holds.empty() && holds.back().second == frame - 1)
    holds.back().second = frame;
  else
    holds.emplace_back(frame, frame);
}

// With runs [12, 480] and [500, 2100], frame 490 finds the first run, which ended at 480, so it is
// not held; frame 500 finds the second and is. Before the first run there is nothing to step back
// to, hence the check against begin().
bool Recording::heldAt(int frame) const {
  // Runs are sorted and apart: the last run starting at or before the frame decides.
  auto it = std::upper_bound(holds.begin(), holds.end(), frame,
                             [](int f, const std::pair<int, int>& run) { return f < run.first; });
  return it != holds.begin() && frame <= std::prev(it)->second;
}

std::string Recording::toJson() const {
  Json j;
  j["format"] = "holdrive-replay";
  j["version"] = 1;
  j["seed"] = seed;
  j["dt"] = hexFloat(dt);
  j["scene"] = scene;
  j["content"] = content;
  j["contentHash"] = contentHash;
  // Made an object explicitly: a default Json is null, and fromJson would refuse a null "store".
  // The arrays below are made explicitly for the same reason.
  Json s = Json::object();
  for (const auto& [key, value] : store) s[key] = value;
  j["store"] = s;
  j["frames"] = frames;
  Json h = Json::array();
  for (const auto& [a, b] : holds) h.push_back(Json::array({a, b}));
  j["holds"] = h;
  Json p = Json::array();
  for (const auto& [f, op] : presses) p.push_back(Json::array({f, op}));
  j["presses"] = p;
  if (end) {
    j["end"] = {{"outcome", end->outcome},
                {"coins", end->coins},
                {"levelCoins", end->levelCoins},
                {"car", Json::array({hexFloat(end->car.x), hexFloat(end->car.y), hexFloat(end->car.z)})}};
  }
  // Tests for presence, not for entries: a run that made no requests writes an empty list, which
  // reads back as a list and not as none.
  if (network) {
    Json n = Json::array();
    for (const WebAnswer& a : *network) {
      Json e = {{"frame", a.frame},       {"method", a.method}, {"url", a.url}, {"outcome", outcomeName(a.outcome)},
                {"code", a.responseCode}, {"error", a.error}};
      if (a.picture)
        e["picture"] = Json::array({a.width, a.height});
      else
        e["body"] = a.body;
      n.push_back(std::move(e));
    }
    j["network"] = std::move(n);
  }
  // Bodies from the network may hold bytes that are not UTF-8; they are kept as they are.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Checks each value before it is narrowed or stored and gives up at the first problem, so a
// returned Recording has passed every check here. "content", "contentHash", "end" and "network"
// may be missing; the other fields are required.
std::optional<Recording> Recording::fromJson(const std::string& text, std::string& error) {
  // The false turns off exceptions; bad text comes back as a discarded value instead.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Reader r{j, error};
  Recording rec;
  const Json* f = r.field("format", &Json::is_string, "a string");
  if (!f) return std::nullopt;
  if (f->get<std::string>() != "holdrive-replay") {
    error = "\"format\" is not \"holdrive-replay\"";
    return std::nullopt;
  }
  if (!(f = r.field("version", &Json::is_number_integer, "a whole number"))) return std::nullopt;
  if (f->get<long long>() != 1) {
    error = "version " + f->dump() + " is not supported (only 1)";
    return std::nullopt;
  }
  // Unsigned, so the full 64-bit range of seeds is accepted and a negative one is refused.
  if (!(f = r.field("seed", &Json::is_number_unsigned, "a whole number of at least 0"))) return std::nullopt;
  rec.seed = f->get<std::uint64_t>();
  const auto dt = j.find("dt");
  if (dt == j.end() || !parseHexFloat(*dt, rec.dt) || !(rec.dt >= kMinDt && rec.dt <= kMaxDt)) {
    error = "\"dt\" is missing or not from 0.0001 to 0.25 seconds";
    return std::nullopt;
  }
  if (!(f = r.field("scene", &Json::is_string, "a string"))) return std::nullopt;
  rec.scene = f->get<std::string>();
  if (!isPlainName(rec.scene)) {
    error = "\"scene\" is not the name of a scene in the content folder";
    return std::nullopt;
  }
  // Both are informative only: when missing or not text they stay empty, and the recording still
  // loads.
  if (const auto c = j.find("content"); c != j.end() && c->is_string()) rec.content = c->get<std::string>();
  if (const auto c = j.find("contentHash"); c != j.end() && c->is_string()) rec.contentHash = c->get<std::string>();
  if (!(f = r.field("store", &Json::is_object, "an object"))) return std::nullopt;
  for (const auto& [key, value] : f->items()) {
    if (!value.is_number_integer()) {
      error = "store value \"" + key + "\" is not a whole number";
      return std::nullopt;
    }
    const auto v = value.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
      error = "store value \"" + key + "\" is out of range";
      return std::nullopt;
    }
    rec.store.emplace_back(key, static_cast<int>(v));
  }
  if (!(f = r.field("frames", &Json::is_number_unsigned, "a whole number of at least 0"))) return std::nullopt;
  // This bound also makes the conversion to int below fit.
  if (f->get<std::uint64_t>() > 100'000'000ull) {
    error = "\"frames\" is implausibly large";
    return std::nullopt;
  }
  rec.frames = f->get<int>();
  if (!(f = r.field("holds", &Json::is_array, "an array"))) return std::nullopt;
  // The end of the previous run. Starting at 0 makes frame 1 the earliest a run may begin.
  int last = 0;
  for (const auto& run : *f) {
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number_integer()) {
      error = "a hold run is not a pair of frame numbers";
      return std::nullopt;
    }
    const auto a = run[0].get<long long>(), b = run[1].get<long long>();
    // After [12, 480], a run from 480 is refused and one from 481 accepted. heldAt's binary search
    // needs this order.
    if (a <= last || b < a || b > rec.frames) {
      error = "hold run [" + std::to_string(a) + ", " + std::to_string(b) + "] is out of order or past the last frame";
      return std::nullopt;
    }
    rec.holds.emplace_back(static_cast<int>(a), static_cast<int>(b));
    last = static_cast<int>(b);
  }
  if (!(f = r.field("presses", &Json::is_array, "an array"))) return std::nullopt;
  last = 0;
  for (const auto& p : *f) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_string()) {
      error = "a press is not a frame number and an operation name";
      return std::nullopt;
    }
    const auto frame = p[0].get<long long>();
    // Unlike hold runs, presses may share a frame; their order in the list is the order they are
    // replayed in.
    if (frame < last || frame < 1 || frame > rec.frames) {
      error = "press at frame " + std::to_string(frame) + " is out of order or past the last frame";
      return std::nullopt;
    }
    rec.presses.emplace_back(static_cast<int>(frame), p[1].get<std::string>());
    last = static_cast<int>(frame);
  }
  if (const auto e = j.find("end"); e != j.end()) {
    EndState end;
    const auto car = e->find("car");
    // is_object is tested first, so the lookups by name after it run only on an object.
    if (!e->is_object() || !e->contains("outcome") || !(*e)["outcome"].is_string() || !e->contains("coins") ||
        !(*e)["coins"].is_number_integer() || !e->contains("levelCoins") || !(*e)["levelCoins"].is_number_integer() ||
        car == e->end() || !car->is_array() || car->size() != 3 || !parseHexFloat((*car)[0], end.car.x) ||
        !parseHexFloat((*car)[1], end.car.y) || !parseHexFloat((*car)[2], end.car.z)) {
      error = "\"end\" is not an outcome, coins, levelCoins and a car position";
      return std::nullopt;
    }
    end.outcome = (*e)["outcome"].get<std::string>();
    end.coins = (*e)["coins"].get<int>();
    end.levelCoins = (*e)["levelCoins"].get<int>();
    rec.end = end;
  }
  if (const auto n = j.find("network"); n != j.end()) {
    if (!n->is_array()) {
      error = "\"network\" is not a list of answers";
      return std::nullopt;
    }
    std::vector<WebAnswer> answers;
    long lastFrame = 0;
    for (const auto& e : *n) {
      WebAnswer a;
      // Answers may share a frame too, but their frames may not go backwards.
      if (!readAnswer(e, a) || a.frame < lastFrame || a.frame > rec.frames) {
        error = "an answer in \"network\" is malformed, out of order or past the last frame";
        return std::nullopt;
      }
      lastFrame = a.frame;
      answers.push_back(std::move(a));
    }
    rec.network = std::move(answers);
  }
  return rec;
}

bool Recording::save(const std::filesystem::path& file, std::string& error) const {
  // Binary mode writes the line end as it is on every platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  out << toJson();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Puts the file's name before fromJson's message, as in "run.json: not a replay: not JSON".
std::optional<Recording> Recording::load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (readWholeFile(file, text) != WholeFile::Read) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  auto rec = fromJson(text, error);
  if (!rec) error = file.string() + ": not a replay: " + error;
  return rec;
}

}  // namespace hd
