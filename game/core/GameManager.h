#pragma once
// The player's persistent progress and settings, and the game-wide state of the
// current level attempt. Persistent values are never cached: every read goes to the
// store and every write goes straight back, so all parts of the game see one copy.
#include "engine/store/Store.h"

#include <string>
#include <string_view>

namespace hd {

// A whole number kept in the store under a key.
class StoredInt {
public:
  using Setter = void (*)(int);
  constexpr StoredInt(const char* key, int fallback, Setter afterSet = nullptr)
      : key_(key), fallback_(fallback), afterSet_(afterSet) {}

  [[nodiscard]] int get() const;
  void set(int value) const;
  operator int() const { return get(); }
  const StoredInt& operator=(int value) const {
    set(value);
    return *this;
  }
  const StoredInt& operator+=(int delta) const {
    set(get() + delta);
    return *this;
  }
  const StoredInt& operator-=(int delta) const {
    set(get() - delta);
    return *this;
  }
  [[nodiscard]] const char* key() const { return key_; }

private:
  const char* key_;
  int fallback_;
  Setter afterSet_;
};

// A switch kept as 1 or 0; only a stored 1 reads as true.
class StoredBool {
public:
  constexpr StoredBool(const char* key, bool fallback) : key_(key), fallback_(fallback) {}

  [[nodiscard]] bool get() const;
  void set(bool value) const;
  operator bool() const { return get(); }
  const StoredBool& operator=(bool value) const {
    set(value);
    return *this;
  }
  [[nodiscard]] const char* key() const { return key_; }

private:
  const char* key_;
  bool fallback_;
};

class GameManager {
public:
  // Writing the balance also refreshes the flow controller's and the garage's labels.
  static void onCoinsSet(int value);

  static constexpr StoredInt Coins{"Coins", 0, &GameManager::onCoinsSet};
  static constexpr StoredInt playerLevel{"lastUnlockedLevel", 1};
  static constexpr StoredInt displayPlayerLevel{"displayPlayerLevel", 1};
  static constexpr StoredBool isLevelUpgraded100{"isLevelUpgraded_100", false};
  static constexpr StoredBool isSoundOn{"isSoundOn", true};
  static constexpr StoredBool isMusicOn{"isMusicOn", true};
  static constexpr StoredBool isRated{"isRated", false};

  // State of this run of the app: survives scene loads, not a restart.
  static inline int CurrentLevelCoins = 0;
  static inline int adCount = 0;
  static inline bool isGameStart = false;
  static inline bool isGameComplete = false;
  static inline bool isGameOver = false;
  static inline bool isUnrated = false;

  // Sends one analytics event to both services and writes it to the log.
  static void LogEvent(std::string_view eventName);

  // A new run of the app starts from zero; tests and the runner call this.
  static void resetRunState();
};

}  // namespace hd
