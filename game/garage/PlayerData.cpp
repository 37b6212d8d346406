#include "game/garage/PlayerData.h"

#include <cstdint>
#include <limits>

namespace hd {

namespace {

// Reads members by name into an already-constructed record, remembering the first
// problem together with the path of the member it was found at.
class Reader {
public:
  explicit Reader(std::string& error) : error_(error) {}

  [[nodiscard]] bool ok() const { return error_.empty(); }

  void playerData(const Json& j, PlayerData& out) {
    if (!object(j, "the record")) return;
    if (const Json* m = member(j, "CurrentPlayerIndex")) wholeNumber(*m, "CurrentPlayerIndex", out.CurrentPlayerIndex);
    if (const Json* m = member(j, "_ShopData")) shopData(*m, out._ShopData);
  }

private:
  void shopData(const Json& j, ShopData& out) {
    if (!object(j, "_ShopData")) return;
    const Json* cars = member(j, "Cars");
    if (!cars || cars->is_null()) return;
    if (!cars->is_array()) {
      fail("_ShopData.Cars", "expected a list of cars");
      return;
    }
    out.Cars.clear();
    out.Cars.reserve(cars->size());
    for (std::size_t i = 0; i < cars->size() && ok(); ++i) {
      CarData car;
      carData((*cars)[i], "_ShopData.Cars[" + std::to_string(i) + "]", car);
      out.Cars.push_back(std::move(car));
    }
  }

  void carData(const Json& j, const std::string& at, CarData& out) {
    if (!object(j, at)) return;
    if (const Json* m = member(j, "CarName")) {
      if (m->is_string())
        out.CarName = m->get<std::string>();
      else if (!m->is_null())
        fail(at + ".CarName", "expected a string");
    }
    if (const Json* m = member(j, "Price")) wholeNumber(*m, at + ".Price", out.Price);
    if (const Json* m = member(j, "IsUnlocked")) boolean(*m, at + ".IsUnlocked", out.IsUnlocked);
    if (const Json* m = member(j, "IsSelected")) boolean(*m, at + ".IsSelected", out.IsSelected);
  }

  const Json* member(const Json& j, const char* name) const {
    if (!ok()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  }

  bool object(const Json& j, const std::string& at) {
    if (j.is_object()) return true;
    fail(at, "expected an object");
    return false;
  }

  void wholeNumber(const Json& j, const std::string& at, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    bool fits = false;
    if (j.is_number_unsigned()) fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
    else if (j.is_number_integer()) fits = j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    if (fits) out = j.get<int>();
    else fail(at, "expected a 32-bit whole number");
  }

  void boolean(const Json& j, const std::string& at, bool& out) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      fail(at, "expected true or false");
  }

  void fail(const std::string& at, std::string_view what) {
    if (ok()) error_ = at + ": " + std::string(what);
  }

  std::string& error_;
};

}  // namespace

Json toJson(const PlayerData& data) {
  Json cars = Json::array();
  for (const CarData& car : data._ShopData.Cars)
    cars.push_back(Json{{"CarName", car.CarName},
                        {"Price", car.Price},
                        {"IsUnlocked", car.IsUnlocked},
                        {"IsSelected", car.IsSelected}});
  return Json{{"CurrentPlayerIndex", data.CurrentPlayerIndex}, {"_ShopData", Json{{"Cars", std::move(cars)}}}};
}

std::string toJsonText(const PlayerData& data) {
  // A name that is not valid UTF-8 is written with replacement characters rather
  // than failing the save.
  return toJson(data).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool readPlayerData(const Json& j, PlayerData& out, std::string& error) {
  error.clear();
  PlayerData read;
  Reader reader(error);
  reader.playerData(j, read);
  if (!reader.ok()) return false;
  out = std::move(read);
  return true;
}

bool readPlayerDataText(std::string_view text, PlayerData& out, std::string& error) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return readPlayerData(j, out, error);
}

void FieldCodec<PlayerData>::read(const Json& j, PlayerData& out, LoadContext& ctx) {
  std::string error;
  PlayerData read;
  if (!readPlayerData(j, read, error)) {
    ctx.fail(error);
    return;
  }
  const auto count = static_cast<int>(read._ShopData.Cars.size());
  if (count == 0) {
    ctx.fail("the catalogue needs at least one car in _ShopData.Cars");
    return;
  }
  if (read.CurrentPlayerIndex < 0 || read.CurrentPlayerIndex >= count) {
    ctx.fail("CurrentPlayerIndex " + std::to_string(read.CurrentPlayerIndex) + " is not one of the " +
             std::to_string(count) + " cars");
    return;
  }
  out = std::move(read);
}

}  // namespace hd
