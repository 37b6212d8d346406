/*
 * Finds, loads, counts and lets go of assets by type and name. fetch looks in the type's bucket,
 * loads on a miss, then records who holds the entry: the store for good, the asset being loaded,
 * or the recent list. release undoes such a hold and passes on to whatever the erased entry used.
 * Holders keep plain Entry pointers, which std::map leaves valid until that very entry is erased.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "engine/core/FreeMemory.h"
#include "engine/core/Log.h"

namespace hd {

Asset* Assets::fetch(const Kind& kind, std::string_view name, bool recent) {
  Bucket& bucket = buckets_[kind.type];
  Entry* e = nullptr;
  if (auto it = bucket.find(name); it != bucket.end()) {
    e = &it->second;
  } else {
    std::pair<std::type_index, std::string> id{kind.type, std::string(name)};
    if (recent)
      if (auto failed = failedRecent_.find(id); failed != failedRecent_.end()) {
        lastError_ = failed->second;
        return nullptr;
      }
    // Longer circles end here too: if A loads B and B asks for A, A is still in the set.
    if (loading_.count(id)) {
      lastError_ = std::string(kind.prefix) + " '" + id.second + "' refers to itself";
      return nullptr;
    }
    // Room is made before the read, not after: the level let go and the one being read
    // are never in memory together.
    if (recent) {
      // The capacity is at least 1, so this cannot wrap below zero; at 1 it empties the list
      // before the read.
      makeRoom(recentCapacity_ - 1);
      if (beforeRecentRead_) beforeRecentRead_();
    }
    loading_.insert(id);
    std::vector<Entry*> uses;
    // Loads nest, so the outer list is set aside and put back afterwards; each asset collects only
    // what it resolved directly.
    std::vector<Entry*>* outer = std::exchange(loadingUses_, &uses);
    std::string error;
    std::unique_ptr<Asset> loaded = kind.load(*this, name, error);
    loadingUses_ = outer;
    loading_.erase(id);
    if (!loaded) {
      lastError_ = error.empty() ? std::string(kind.prefix) + " '" + id.second + "' not found" : error;
      // The failed asset never becomes a user, so the counts taken for it are given back.
      for (Entry* u : uses) release(*u);
      if (recent) failedRecent_.emplace(std::move(id), lastError_);
      return nullptr;
    }
    loaded->name = id.second;
    auto placed = bucket.emplace(std::move(id.second), Entry{}).first;
    e = &placed->second;
    e->asset = std::move(loaded);
    e->uses = std::move(uses);
    e->home = &bucket;
    e->key = &placed->first;
  }
  if (!kind.mayBeLetGo) e->kept = true;
  if (loadingUses_) {
    // A dependency resolved twice in one load counts once, matching the single release later.
    if (std::find(loadingUses_->begin(), loadingUses_->end(), e) == loadingUses_->end()) {
      loadingUses_->push_back(e);
      ++e->users;
    }
  } else if (!recent) {
    e->kept = true;
  }
  Asset* asset = e->asset.get();
  if (recent && touch(*e)) returnFreeMemory();
  return asset;
}

void Assets::put(const Kind& kind, std::string name, std::unique_ptr<Asset> asset) {
  Bucket& bucket = buckets_[kind.type];
  failedRecent_.erase({kind.type, name});
  asset->name = name;
  auto [it, added] = bucket.try_emplace(std::move(name));
  // The entry stays at its address when a name is replaced, so pointers from its users still hold.
  Entry& e = it->second;
  // Whatever used the old one now uses this one; the old one's own uses stay counted.
  e.asset = std::move(asset);
  e.kept = true;
  e.home = &bucket;
  e.key = &it->first;
}

bool Assets::touch(Entry& e) {
  if (auto at = std::find(recent_.begin(), recent_.end(), &e); at != recent_.end()) {
    recent_.erase(at);
    recent_.insert(recent_.begin(), &e);
    return false;
  }
  // The recent list counts as one user, given back when makeRoom drops the entry.
  ++e.users;
  recent_.insert(recent_.begin(), &e);
  makeRoom(recentCapacity_);
  return true;
}

void Assets::makeRoom(std::size_t keep) {
  while (recent_.size() > keep) {
    Entry* oldest = recent_.back();
    recent_.pop_back();
    release(*oldest);
  }
}

// With a mesh used by two templates, letting one go takes its count from 2 to 1 and it stays; the
// second brings it to 0 and erases it, unless it is kept.
void Assets::release(Entry& e) {
  if (--e.users > 0 || e.kept) return;
  // Moved out first, because the erase destroys the entry along with its list.
  std::vector<Entry*> uses = std::move(e.uses);
  // Erasing destroys the asset, so every Ref to it reads null from here on.
  e.home->erase(*e.key);
  for (Entry* u : uses) release(*u);
}

std::filesystem::path Assets::templateFile(std::string_view name) {
  // The folders are walked once, at the first call; files added later are not found.
  if (!templatesIndexed_) {
    templatesIndexed_ = true;
    for (const char* folder : {"templates", "levels"}) {
      const auto root = contentDir_ / folder;
      std::error_code ec;
      if (!std::filesystem::is_directory(root, ec)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (!templateIndex_.emplace(stem, entry.path()).second)
          Log::warningf("two templates are named '{}': {} is ignored", stem, entry.path().string());
      }
    }
  }
  auto it = templateIndex_.find(name);
  return it == templateIndex_.end() ? std::filesystem::path{} : it->second;
}

}  // namespace hd
