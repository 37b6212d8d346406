#pragma once
// The world's content by name. Each asset type T provides `kPrefix` (the word before
// the colon in scene data) and `static std::unique_ptr<T> load(Assets&, name, error)`;
// an asset is loaded on first use.
//
// Two ways to hold one. `get` keeps it for the life of the store: scenes, the small
// shared templates and everything code asks for by name. `getRecent` keeps it only
// while it is among the few most recently asked for that way, which is how sixty level
// templates and their road meshes cost the memory of one. An asset type opts in to
// being let go with `static constexpr bool kMayBeLetGo = true`; any other type (a
// material the game recolours, a clip) is kept once loaded, however it was asked for.
// While an asset loads, what it resolves counts as used by it; one that is let go lets
// go in turn of what only it used, and nothing that anything kept uses.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace hd {

class Assets {
 public:
  // The game asks for its level templates this way, one at a time: the level in play is
  // what a retry builds again, and a scene load has torn the previous level down before
  // the next is read, so one is all that stays. A template let go takes with it the
  // meshes only it used, so whoever asks for an older one must not still be showing a
  // copy of the newest.
  static constexpr std::size_t kDefaultRecentCapacity = 1;

  explicit Assets(std::filesystem::path contentDir, std::size_t recentCapacity = kDefaultRecentCapacity)
      : contentDir_(std::move(contentDir)), recentCapacity_(recentCapacity < 1 ? 1 : recentCapacity) {}
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  [[nodiscard]] const std::filesystem::path& contentDir() const { return contentDir_; }

  // The asset named `name`, loading it on first use and keeping it; null (and
  // `lastError()` says why) when it cannot be had.
  template <typename T>
  T* get(std::string_view name) {
    return static_cast<T*>(fetch(kindOf<T>(), name, false));
  }

  // The same, kept only while among the `recentCapacity` assets most recently asked
  // for this way. A name that failed is not read again: the same error comes back.
  template <typename T>
  T* getRecent(std::string_view name) {
    return static_cast<T*>(fetch(kindOf<T>(), name, true));
  }

  // Puts an asset in place by hand (tests, generated content), kept; replaces one of
  // that name.
  template <typename T>
  T& add(std::string name, std::unique_ptr<T> asset) {
    T& ref = *asset;
    put(kindOf<T>(), std::move(name), std::move(asset));
    return ref;
  }

  // Whether an asset of that type and name is in memory now.
  template <typename T>
  [[nodiscard]] bool holds(std::string_view name) const {
    const auto bucket = buckets_.find(typeid(T));
    return bucket != buckets_.end() && bucket->second.find(name) != bucket->second.end();
  }

  [[nodiscard]] const std::string& lastError() const { return lastError_; }

  // Runs before an asset asked for with getRecent is read from its file, once room has
  // been made for it: the world's modules then let go of what they keep for building
  // the last one again, which is of no use once another is on its way.
  void beforeRecentRead(std::function<void()> hook) { beforeRecentRead_ = std::move(hook); }

  // Where the JSON file of a template lives: content/templates/**/NAME.json or
  // content/levels/**/NAME.json.
  [[nodiscard]] std::filesystem::path templateFile(std::string_view name);

 private:
  using Loader = std::unique_ptr<Asset> (*)(Assets&, std::string_view, std::string&);
  struct Kind {
    std::type_index type;
    const char* prefix;
    Loader load;
    bool mayBeLetGo;
  };

  template <typename T>
  static Kind kindOf() {
    constexpr bool mayBeLetGo = [] {
      if constexpr (requires { T::kMayBeLetGo; })
        return T::kMayBeLetGo;
      else
        return false;
    }();
    return {typeid(T), T::kPrefix,
            [](Assets& a, std::string_view n, std::string& e) -> std::unique_ptr<Asset> { return T::load(a, n, e); },
            mayBeLetGo};
  }

  struct Entry {
    std::unique_ptr<Asset> asset;
    std::vector<Entry*> uses;  // what it resolved while it loaded
    int users = 0;             // loaded assets that use it, and the recent list
    bool kept = false;
    std::map<std::string, Entry, std::less<>>* home = nullptr;
    const std::string* key = nullptr;
  };
  using Bucket = std::map<std::string, Entry, std::less<>>;

  Asset* fetch(const Kind& kind, std::string_view name, bool recent);
  void put(const Kind& kind, std::string name, std::unique_ptr<Asset> asset);
  // Puts `e` first among the recent; true when it was not among them (so it was just
  // loaded, and the oldest may have been let go).
  bool touch(Entry& e);
  void makeRoom(std::size_t keep);  // lets go of the oldest recent until `keep` are left
  void release(Entry& e);

  std::filesystem::path contentDir_;
  std::size_t recentCapacity_;
  std::unordered_map<std::type_index, Bucket> buckets_;
  std::vector<Entry*> recent_;                                 // most recent first
  std::vector<Entry*>* loadingUses_ = nullptr;                 // the uses of the asset loading now
  std::set<std::pair<std::type_index, std::string>> loading_;  // guards a file that names itself
  std::map<std::pair<std::type_index, std::string>, std::string> failedRecent_;
  std::map<std::string, std::filesystem::path, std::less<>> templateIndex_;
  bool templatesIndexed_ = false;
  std::string lastError_;
  std::function<void()> beforeRecentRead_;
};

}  // namespace hd
