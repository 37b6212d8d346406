#pragma once
// The player data record: the garage's car catalogue and the car the player drives.
// It is kept as compact JSON text in the store, each record an object whose members
// are the fields below in this order; the order is part of the stored format, so the
// writer uses an ordered JSON object. Scene data gives the built-in catalogue in the
// same shape.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldCodec.h"

namespace hd {

struct CarData {
  std::string CarName;
  int Price = 0;
  bool IsUnlocked = false;
  bool IsSelected = false;

  bool operator==(const CarData&) const = default;
};

struct ShopData {
  std::vector<CarData> Cars;

  bool operator==(const ShopData&) const = default;
};

struct PlayerData {
  int CurrentPlayerIndex = 0;
  ShopData _ShopData;

  bool operator==(const PlayerData&) const = default;
};

[[nodiscard]] Json toJson(const PlayerData& data);
// The text as stored: no white space, no line breaks.
[[nodiscard]] std::string toJsonText(const PlayerData& data);

// Members are matched by name: a missing one keeps the value of a new record and an
// unknown one is ignored. A member of the wrong type, a number that is not a 32-bit
// whole number or a root that is not an object makes the whole read fail, with
// `error` saying where; `out` is then left as it was.
bool readPlayerData(const Json& j, PlayerData& out, std::string& error);
bool readPlayerDataText(std::string_view text, PlayerData& out, std::string& error);

// How a record kept in the store was read.
struct StoredRecordReading {
  // False when nothing of it could be read: not JSON, or not an object.
  bool readable = false;
  // Members that could not be read; each took the value the same place has in the
  // base record (or a new record's, past its end).
  std::vector<std::string> problems;
  // Members kept as another type and read exactly ("Price" "5000" read as 5000).
  std::vector<std::string> conversions;

  // The record is exactly what was kept: nothing was guessed.
  [[nodiscard]] bool whole() const { return readable && problems.empty(); }
};

// Reads a record kept in the store member by member, keeping every car it can: see
// StoredRecordReading. `out` is replaced when the text is readable at all.
StoredRecordReading readStoredPlayerData(std::string_view text, const PlayerData& base, PlayerData& out);

// The built-in catalogue in scene data. Beyond the shape of the record it must name
// at least one car and start on one of them, since the player's car is built from
// that index before anyone can choose.
template <>
struct FieldCodec<PlayerData> {
  static void read(const Json& j, PlayerData& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(PlayerData&, const RemapTable&) {}
};

}  // namespace hd
