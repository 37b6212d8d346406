/*
 * Loads a folder's ads.json into a list of advertisements and builds the answer sent for a list
 * request. `load` checks the file from the outside in and stops at the first error, while pictures
 * that are merely absent become warnings. It leaves each advertisement's fields complete and in
 * sending order, so `answer` only has to copy them. A caller should use the catalog only after
 * `load` returned true, since a failure can leave it partly filled.
 */
#include "AdCatalog.h"

#include <fstream>

#include "SafePath.h"

namespace promo {

namespace {

// "pictures/a.png" -> "/pictures/a.png"; an empty path stays empty.
std::string servedPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return "/" + path;
}

}  // namespace

bool AdCatalog::load(const std::filesystem::path& dir, AdCatalog& out, std::string& error,
                     std::vector<std::string>& warnings) {
  std::error_code ec;
  // canonical also resolves symbolic links and reports an error for a path that does not exist.
  out.root = std::filesystem::canonical(dir, ec);
  if (ec || !std::filesystem::is_directory(out.root)) {
    error = dir.string() + ": not a folder";
    return false;
  }
  const auto file = out.root / "ads.json";
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
    error = file.string() + ": expected an object with an \"ads\" array";
    return false;
  }
  out.ads.clear();
  for (std::size_t i = 0; i < doc["ads"].size(); ++i) {
    const auto& entry = doc["ads"][i];
    const std::string where = file.string() + ": ads[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      error = where + ": expected an object";
      return false;
    }
    Ad ad;
    for (const char* name : kAdFields) {
      std::string value;
      if (auto it = entry.find(name); it != entry.end()) {
        if (!it->is_string()) {
          error = where + "." + name + ": expected text";
          return false;
        }
        value = it->get<std::string>();
      }
      // A member absent from the file is stored as empty text, so the loop below can read each
      // picture field as a string and every answer has the same members.
      ad.fields[name] = value;
    }
    for (const char* name : kPictureFields) {
      std::string path = servedPath(ad.fields[name].get<std::string>());
      ad.fields[name] = path;
      if (path.empty()) continue;
      const ResolvedPath resolved = resolvePicture(out.root, path);
      if (resolved.verdict == PathVerdict::Refused) {
        error = where + "." + name + ": \"" + path + "\" leaves the ads folder";
        return false;
      }
      // The advertisement stays in the list, so a catalog can be loaded before its pictures are
      // made.
      if (resolved.verdict == PathVerdict::NotFound) warnings.push_back(where + "." + name + ": no picture at " + path);
    }
    if (auto it = entry.find("art"); it != entry.end()) ad.art = *it;
    out.ads.push_back(std::move(ad));
  }
  return true;
}

nlohmann::ordered_json AdCatalog::answer(bool tokenAccepted) const {
  // Created as an array, so that a refused token or an empty catalog sends [] and not null.
  nlohmann::ordered_json content = nlohmann::ordered_json::array();
  if (tokenAccepted)
    for (const Ad& ad : ads) content.push_back(ad.fields);
  return {{"status", tokenAccepted ? 1 : 0}, {"content", content}};
}

}  // namespace promo
