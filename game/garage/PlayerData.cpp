/*
 * Converts the garage record to and from JSON. The reading entry points share Reader, which runs
 * strictly for readPlayerData and the scene field codec, where the first problem rejects the
 * record, and leniently for readStoredPlayerData, where problems are listed and reading goes on.
 * Each entry point fills a temporary record and moves it into the caller's only on success, so a
 * rejected read leaves the caller's data as it was.
 */
#include "game/garage/PlayerData.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/store/Store.h"

namespace hd {

namespace {

// Reads members by name into an already-constructed record. Strict, it stops at the
// first problem and says where. Lenient (a record from the store), it reads what
// converts exactly (5000 kept as "5000" or 5000.0, a flag kept as 1 or "true"), and a
// member that does not takes the value of the same place in `base`, so one bad member
// never costs the player the rest of the record.
class Reader {
 public:
  // A null lenient pointer selects strict mode. The references and pointers are kept, so what they
  // refer to must outlive the reader.
  Reader(std::string& error, StoredRecordReading* lenient, const PlayerData* base)
      : error_(error), lenient_(lenient), base_(base) {}

  [[nodiscard]] bool ok() const { return error_.empty(); }

  void playerData(const Json& j, PlayerData& out) {
    if (!object(j, "the record")) return;
    // Set as soon as the top level proves to be an object. Problems found deeper are listed but do
    // not take it back.
    if (lenient_) lenient_->readable = true;
    // A missing index keeps the value of a new record; only one that is present but unusable falls
    // back to the base.
    if (const Json* m = member(j, "CurrentPlayerIndex"))
      if (!wholeNumber(*m, "CurrentPlayerIndex", out.CurrentPlayerIndex) && base_)
        out.CurrentPlayerIndex = base_->CurrentPlayerIndex;
    if (const Json* m = member(j, "_ShopData")) shopData(*m, out._ShopData);
  }

 private:
  void shopData(const Json& j, ShopData& out) {
    if (!object(j, "_ShopData")) return;
    const Json* cars = member(j, "Cars");
    // A missing or null list is no error and leaves the cars as they were constructed.
    if (!cars || cars->is_null()) return;
    if (!cars->is_array()) {
      fail("_ShopData.Cars", "expected a list of cars");
      return;
    }
    out.Cars.clear();
    out.Cars.reserve(cars->size());
    for (std::size_t i = 0; i < cars->size() && ok(); ++i) {
      // Cars are paired with the base by position, not by name. If the base has 2 cars, a third
      // one in the record has no counterpart and falls back to a new car's values.
      const CarData* baseCar = base_ && i < base_->_ShopData.Cars.size() ? &base_->_ShopData.Cars[i] : nullptr;
      CarData car = baseCar ? *baseCar : CarData{};
      carData((*cars)[i], "_ShopData.Cars[" + std::to_string(i) + "]", car, baseCar);
      out.Cars.push_back(std::move(car));
    }
  }

  // `out` starts as the base's car (lenient) or a new one.
  void carData(const Json& j, const std::string& at, CarData& out, const CarData* base) {
    if (!object(j, at)) return;
    const CarData fallback = base ? *base : CarData{};
    // A null name keeps what the car started with, the base's name in lenient mode, and reports
    // nothing. A name of another type keeps it too but is reported, while a missing name is
    // cleared.
    if (const Json* m = member(j, "CarName")) {
      if (m->is_string())
        out.CarName = m->get<std::string>();
      else if (!m->is_null())
        fail(at + ".CarName", "expected a string");
    } else {
      out.CarName = {};
    }
    // Absent and unusable differ: with a base price of 5000, a record without Price gives 0, while
    // one whose Price is a list gives 5000.
    const auto read = [&](const char* name, auto& field, auto reader, auto defaultValue, auto baseValue) {
      if (const Json* m = member(j, name)) {
        if (!(this->*reader)(*m, at + "." + name, field)) field = baseValue;
      } else {
        field = defaultValue;  // a missing member keeps the value of a new record
      }
    };
    read("Price", out.Price, &Reader::wholeNumber, 0, fallback.Price);
    read("IsUnlocked", out.IsUnlocked, &Reader::boolean, false, fallback.IsUnlocked);
    read("IsSelected", out.IsSelected, &Reader::boolean, false, fallback.IsSelected);
  }

  const Json* member(const Json& j, const char* name) const {
    // After a strict error every lookup finds nothing, so the rest of the record is passed over
    // and the first message stands.
    if (!ok()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  }

  bool object(const Json& j, const std::string& at) {
    if (j.is_object()) return true;
    fail(at, "expected an object");
    return false;
  }

  static std::optional<std::int64_t> exactWhole(const Json& j) {
    // Tested first because is_number_integer is also true for unsigned values. Without the range
    // test, 18446744073709551615 would turn into -1 and pass as a valid number.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    return std::nullopt;
  }

  bool wholeNumber(const Json& j, const std::string& at, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (const auto whole = exactWhole(j); whole && *whole >= lo && *whole <= hi) {
      out = static_cast<int>(*whole);
      return true;
    }
    // Only floats and strings get a second chance. A whole number beyond 32 bits, such as
    // 3000000000, is refused in this mode too.
    if (lenient_) {
      std::optional<int> converted;
      if (j.is_number_float()) converted = storedAsInt(StoredValue(j.get<double>()));
      if (j.is_string()) converted = storedAsInt(StoredValue(j.get<std::string>()));
      if (converted) {
        // Kept so the caller can report what was changed: a Price of "5000" in the first car gives
        // _ShopData.Cars[0].Price "5000" read as 5000.
        lenient_->conversions.push_back(fmt::format("{} {} read as {}", at, j.dump(), *converted));
        out = *converted;
        return true;
      }
    }
    fail(at, "expected a 32-bit whole number");
    return false;
  }

  bool boolean(const Json& j, const std::string& at, bool& out) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if (lenient_) {
      std::optional<bool> converted;
      if (j.is_number()) {
        // Only 0 and 1 become flags; 2 or 0.5 is listed as a problem. Strings must match exactly,
        // so "True" is refused.
        const auto whole = storedAsInt(StoredValue(j.get<double>()));
        if (whole == 0 || whole == 1) converted = whole == 1;
      } else if (j.is_string()) {
        if (j == "true") converted = true;
        if (j == "false") converted = false;
      }
      if (converted) {
        lenient_->conversions.push_back(fmt::format("{} {} read as {}", at, j.dump(), *converted));
        out = *converted;
        return true;
      }
    }
    fail(at, "expected true or false");
    return false;
  }

  void fail(const std::string& at, std::string_view what) {
    // Leaves error_ empty in lenient mode, which keeps ok() true and lets the remaining members be
    // read.
    if (lenient_) {
      lenient_->problems.push_back(at + ": " + std::string(what));
      return;
    }
    if (ok()) error_ = at + ": " + std::string(what);
  }

  std::string& error_;
  StoredRecordReading* lenient_;
  const PlayerData* base_;
};

}  // namespace

// Writes the cars in list order, which matters because a lenient read matches them to the base by
// position.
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
  Reader reader(error, nullptr, nullptr);
  reader.playerData(j, read);
  if (!reader.ok()) return false;
  out = std::move(read);
  return true;
}

bool readPlayerDataText(std::string_view text, PlayerData& out, std::string& error) {
  // With exceptions turned off, bad text comes back as a discarded value instead of throwing.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return readPlayerData(j, out, error);
}

StoredRecordReading readStoredPlayerData(std::string_view text, const PlayerData& base, PlayerData& out) {
  StoredRecordReading reading;
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    reading.problems.push_back("not valid JSON");
    return reading;
  }
  // Reader needs an error string, but in lenient mode its problems go to the reading, so this one
  // stays empty.
  std::string unused;
  PlayerData read;
  Reader reader(unused, &reading, &base);
  reader.playerData(j, read);
  if (reading.readable) out = std::move(read);
  return reading;
}

// Adds rules that the plain readers do not apply: there must be at least one car, and the index
// must name one, so with 3 cars it runs from 0 to 2. A record that breaks either fails the load
// and leaves out untouched.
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
