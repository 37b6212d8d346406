#pragma once
// The world's content by name. Each asset type T provides `kPrefix` (the word before
// the colon in scene data) and `static std::unique_ptr<T> load(Assets&, name, error)`;
// an asset is loaded on first use and kept.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/Asset.h"

namespace hd {

class Assets {
 public:
  explicit Assets(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  [[nodiscard]] const std::filesystem::path& contentDir() const { return contentDir_; }

  // The asset named `name`, loading it on first use; null (and `lastError()` says why)
  // when it cannot be had.
  template <typename T>
  T* get(std::string_view name) {
    auto& bucket = buckets_[typeid(T)];
    if (auto it = bucket.find(name); it != bucket.end()) return static_cast<T*>(it->second.get());
    std::string error;
    std::unique_ptr<T> loaded = T::load(*this, name, error);
    if (!loaded) {
      lastError_ = error.empty() ? std::string(T::kPrefix) + " '" + std::string(name) + "' not found" : error;
      return nullptr;
    }
    loaded->name = std::string(name);
    T* raw = loaded.get();
    bucket.emplace(std::string(name), std::move(loaded));
    return raw;
  }

  // Puts an asset in place by hand (tests, generated content); replaces one of that name.
  template <typename T>
  T& add(std::string name, std::unique_ptr<T> asset) {
    asset->name = name;
    T& ref = *asset;
    buckets_[typeid(T)][std::move(name)] = std::move(asset);
    return ref;
  }

  [[nodiscard]] const std::string& lastError() const { return lastError_; }

  // Where the JSON file of a template lives: content/templates/**/NAME.json or
  // content/levels/**/NAME.json.
  [[nodiscard]] std::filesystem::path templateFile(std::string_view name);

 private:
  std::filesystem::path contentDir_;
  std::unordered_map<std::type_index, std::map<std::string, std::unique_ptr<Asset>, std::less<>>> buckets_;
  std::map<std::string, std::filesystem::path, std::less<>> templateIndex_;
  bool templatesIndexed_ = false;
  std::string lastError_;
};

}  // namespace hd
