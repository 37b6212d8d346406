#pragma once
// Maps the path of a request onto a file inside the ads folder, and refuses anything
// that would leave it: ".." segments, backslashes, NUL bytes, and symbolic links that
// point outside. Only pictures are served.
#include <filesystem>
#include <string_view>

namespace promo {

enum class PathVerdict { Ok, NotFound, Refused };

struct ResolvedPath {
  PathVerdict verdict = PathVerdict::NotFound;
  std::filesystem::path file;  // canonical, when Ok
};

// `root` must be canonical. `urlPath` is the decoded request path ("/pictures/a.png").
ResolvedPath resolvePicture(const std::filesystem::path& root, std::string_view urlPath);
// The same for a file of a static site (the browser build): the folder's own
// index.html for "/", and only the kinds of file siteType() names.
ResolvedPath resolveSiteFile(const std::filesystem::path& root, std::string_view urlPath);

// "image/png" or "image/jpeg" for a served file's extension; empty for anything else.
std::string_view pictureType(const std::filesystem::path& file);
// The content type of a site file: the page, its script, the WebAssembly and its packed
// data, pictures, styles and JSON; empty for anything else.
std::string_view siteType(const std::filesystem::path& file);

}  // namespace promo
