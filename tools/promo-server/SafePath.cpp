/*
 * Turns a request path into a verdict and a file. Both public resolvers share resolveInside,
 * passing it a type function and an optional index name. It checks the text first, rebuilds the
 * path under the root, canonicalises it, and then tests containment and file type.
 */
#include "SafePath.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace promo {

namespace {

// Compares whole path components, so "/srv/ads2" is not inside "/srv/ads" as a plain string prefix
// would suggest. The root itself does not count as inside.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& file) {
  auto r = root.begin(), f = file.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return false;
  return f != file.end();
}

}  // namespace

std::string_view pictureType(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // Lower-casing lets "A.PNG" match; the unsigned char parameter matters because tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return {};
}

std::string_view siteType(const std::filesystem::path& file) {
  if (const std::string_view picture = pictureType(file); !picture.empty()) return picture;
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // Browsers compile WebAssembly as it streams in only when it comes as application/wasm.
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".data") return "application/octet-stream";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".ico") return "image/x-icon";
  return {};
}

namespace {

using TypeOf = std::string_view (*)(const std::filesystem::path&);

ResolvedPath resolveInside(const std::filesystem::path& root, std::string_view urlPath, TypeOf typeOf,
                           const char* index) {
  if (urlPath.empty() || urlPath.front() != '/') return {PathVerdict::Refused, {}};
  if (urlPath.find('\0') != std::string_view::npos || urlPath.find('\\') != std::string_view::npos)
    return {PathVerdict::Refused, {}};

  std::filesystem::path relative;
  std::size_t begin = 1;
  while (begin <= urlPath.size()) {
    const std::size_t end = std::min(urlPath.find('/', begin), urlPath.size());
    const std::string_view segment = urlPath.substr(begin, end - begin);
    // Refused even where the result would stay inside, as in "/a/../b".
    if (segment == "..") return {PathVerdict::Refused, {}};
    // Empty and "." segments are dropped, so "/a//./b.png" becomes "a/b.png".
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    begin = end + 1;
  }
  // "/", "//" and "/." all end up here.
  if (relative.empty()) {
    if (!index) return {PathVerdict::NotFound, {}};
    relative = index;
  }

  // canonical() follows every symbolic link, so a link that leads out of the folder
  // lands outside `root` and is refused below.
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(root / relative, ec);
  if (ec) return {PathVerdict::NotFound, {}};
  // Containment comes before the type test, so a link leading outside is Refused whatever its
  // extension. PromoServer tries the site folder only after NotFound, so a refusal here is final.
  if (!isInside(root, file)) return {PathVerdict::Refused, {}};
  // An existing directory or a file of an unlisted type looks the same to the caller as a missing
  // one.
  if (!std::filesystem::is_regular_file(file, ec) || typeOf(file).empty()) return {PathVerdict::NotFound, {}};
  return {PathVerdict::Ok, file};
}

}  // namespace

// With no index name, "/" gives NotFound, which leaves the site folder to answer it.
ResolvedPath resolvePicture(const std::filesystem::path& root, std::string_view urlPath) {
  return resolveInside(root, urlPath, &pictureType, nullptr);
}

ResolvedPath resolveSiteFile(const std::filesystem::path& root, std::string_view urlPath) {
  return resolveInside(root, urlPath, &siteType, "index.html");
}

}  // namespace promo
