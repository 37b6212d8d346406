#pragma once
// The player's persistent progress and settings, and the state of this run of the app,
// for one world. Persistent values are never cached: every read goes to the world's
// store and every write goes straight back, so all parts of the game see one copy.
#include <functional>
#include <string>
#include <string_view>

namespace hd {

class World;

// A whole number kept in a world's store under a key.
class StoredInt {
 public:
  using AfterSet = std::function<void(int)>;
  StoredInt(World& world, const char* key, int fallback, AfterSet afterSet = {})
      : world_(world), key_(key), fallback_(fallback), afterSet_(std::move(afterSet)) {}
  StoredInt(const StoredInt&) = delete;

  [[nodiscard]] int get() const;
  void set(int value) const;
  operator int() const { return get(); }
  const StoredInt& operator=(int value) const {
    set(value);
    return *this;
  }
  // Sums stop at the ends of the stored 32-bit range instead of wrapping round, so a
  // balance at its largest stays there when a coin is added.
  const StoredInt& operator+=(int delta) const {
    set(saturatedSum(get(), delta));
    return *this;
  }
  const StoredInt& operator-=(int delta) const {
    set(saturatedSum(get(), -static_cast<long long>(delta)));
    return *this;
  }
  [[nodiscard]] const char* key() const { return key_; }

 private:
  [[nodiscard]] static int saturatedSum(long long a, long long b);

  World& world_;
  const char* key_;
  int fallback_;
  AfterSet afterSet_;
};

// A switch kept as 1 or 0; only a stored 1 reads as true.
class StoredBool {
 public:
  StoredBool(World& world, const char* key, bool fallback) : world_(world), key_(key), fallback_(fallback) {}
  StoredBool(const StoredBool&) = delete;

  [[nodiscard]] bool get() const;
  void set(bool value) const;
  operator bool() const { return get(); }
  const StoredBool& operator=(bool value) const {
    set(value);
    return *this;
  }
  [[nodiscard]] const char* key() const { return key_; }

 private:
  World& world_;
  const char* key_;
  bool fallback_;
};

// A world service: `GameManager::of(world())`. One per world, kept across scene loads,
// so a new world (a new run of the app, every test) starts from zero.
class GameManager {
 public:
  explicit GameManager(World& world);
  static GameManager& of(World& world);

  // Writing the balance also tells the coin labels (the coins-changed event).
  StoredInt Coins;
  StoredInt playerLevel;
  StoredInt displayPlayerLevel;
  StoredBool isLevelUpgraded100;
  StoredBool isSoundOn;
  StoredBool isMusicOn;
  StoredBool isRated;

  // State of this run of the app: survives scene loads, not a restart.
  int CurrentLevelCoins = 0;
  int adCount = 0;
  bool isGameStart = false;
  bool isGameComplete = false;
  bool isGameOver = false;
  bool isUnrated = false;

  // The store keys of the persistent values above (saved progress depends on them).
  struct keys {
    static constexpr const char* Coins = "Coins";
    static constexpr const char* playerLevel = "lastUnlockedLevel";
    static constexpr const char* displayPlayerLevel = "displayPlayerLevel";
    static constexpr const char* isLevelUpgraded100 = "isLevelUpgraded_100";
    static constexpr const char* isSoundOn = "isSoundOn";
    static constexpr const char* isMusicOn = "isMusicOn";
    static constexpr const char* isRated = "isRated";
  };

  // Sends one analytics event to both services and writes it to the log.
  static void LogEvent(std::string_view eventName);
};

}  // namespace hd
