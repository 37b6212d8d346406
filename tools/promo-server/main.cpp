// promo-server: the local cross-promotion server. It answers the game's list request
// with the advertisements of a folder and serves their pictures; with --generate it
// paints those pictures instead.
//
// The first line on standard output is "promo-server listening on http://127.0.0.1:PORT",
// so a script or a test that asked for port 0 can read the port it got.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AdCatalog.h"
#include "BannerArt.h"
#include "PromoServer.h"
#include "SafePath.h"

#ifndef PROMO_DEFAULT_ADS_DIR
#define PROMO_DEFAULT_ADS_DIR "ads"
#endif
#ifndef PROMO_DEFAULT_SETTINGS
#define PROMO_DEFAULT_SETTINGS ""
#endif

namespace {

// The game decodes a picture on its main thread in one go; at this size that takes 1
// to 2 ms, and the cost grows with the number of pixels.
constexpr int kPortraitWidth = 270, kPortraitHeight = 480;

// The game's token from its settings file, with the same environment override the game
// itself honours, so the two always agree.
bool tokenFromSettings(const std::filesystem::path& file, std::string& token, std::string& error) {
  if (const char* env = std::getenv("HOLDRIVE_GAMETOKEN")) {
    token = env;
    return true;
  }
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  try {
    const auto settings = nlohmann::json::parse(in);
    if (!settings.is_object() || !settings.contains("gameToken") || !settings["gameToken"].is_string()) {
      error = file.string() + ": no \"gameToken\" text";
      return false;
    }
    token = settings["gameToken"].get<std::string>();
    return true;
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
}

int generate(const promo::AdCatalog& catalog) {
  int written = 0;
  for (const promo::Ad& ad : catalog.ads) {
    const std::string name = ad.fields["Name"].get<std::string>();
    promo::BannerStyle style;
    std::string error;
    if (!promo::readStyle(ad.art, name, style, error)) {
      std::fprintf(stderr, "promo-server: %s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
    for (const char* field : promo::kPictureFields) {
      const std::string path = ad.fields[field].get<std::string>();
      if (path.empty()) continue;
      const std::string_view f(field);
      const bool portrait = f.starts_with("Portrait");
      const int variant = f.ends_with('2') ? 1 : 0;
      const int w = portrait ? kPortraitWidth : kPortraitHeight;
      const int h = portrait ? kPortraitHeight : kPortraitWidth;
      // Paths were checked to stay inside the folder when the catalogue was read.
      const auto file = catalog.root / path.substr(1);
      std::filesystem::create_directories(file.parent_path());
      if (!promo::writePng(file, w, h, promo::paintBanner(w, h, style, variant))) {
        std::fprintf(stderr, "promo-server: cannot write %s\n", file.string().c_str());
        return 1;
      }
      std::printf("%-28s %4dx%-4d %s\n", name.c_str(), w, h, path.c_str());
      ++written;
    }
  }
  std::printf("%d pictures written\n", written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Holdrive's local cross-promotion server: answers POST /getAddList with the advertisements "
      "of a folder and serves their pictures, on 127.0.0.1 only."};
  std::filesystem::path dir = PROMO_DEFAULT_ADS_DIR;
  std::filesystem::path settings = PROMO_DEFAULT_SETTINGS;
  std::string token;
  int port = 3000;
  bool paint = false;
  app.add_option("--dir", dir, "Folder with ads.json and the pictures")->capture_default_str();
  app.add_option("--port", port, "Port on 127.0.0.1; 0 picks a free one")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  auto* tokenOption = app.add_option("--token", token, "Game token to accept (default: gameToken of --settings)");
  app.add_option("--settings", settings, "The game's settings.json, read for gameToken")
      ->capture_default_str()
      ->excludes(tokenOption);
  app.add_flag("--generate", paint, "Paint the pictures that ads.json lists, then exit");
  std::filesystem::path site;
  app.add_option("--site", site, "Also serve the static files of this folder (the browser build) at /")
      ->check(CLI::ExistingDirectory);
  std::string host = "127.0.0.1";
  app.add_option("--host", host,
                 "Address to listen on; 0.0.0.0 lets phones on the same network in (the default keeps it to "
                 "this machine)")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  promo::AdCatalog catalog;
  std::string error;
  std::vector<std::string> warnings;
  if (!promo::AdCatalog::load(dir, catalog, error, warnings)) {
    std::fprintf(stderr, "promo-server: %s\n", error.c_str());
    return 1;
  }
  if (paint) return generate(catalog);
  for (const auto& w : warnings) std::fprintf(stderr, "promo-server: warning: %s\n", w.c_str());

  if (!*tokenOption && !tokenFromSettings(settings, token, error)) {
    std::fprintf(stderr, "promo-server: %s (or pass --token)\n", error.c_str());
    return 1;
  }
  if (token.empty()) {
    std::fprintf(stderr, "promo-server: the game token is empty; refusing to accept any list request\n");
    return 1;
  }

  if (!site.empty()) {
    std::error_code ec;
    site = std::filesystem::canonical(site, ec);
    if (ec) {
      std::fprintf(stderr, "promo-server: %s: %s\n", site.string().c_str(), ec.message().c_str());
      return 1;
    }
  }
  promo::PromoServer server(std::move(catalog), token, site);
  const int bound = server.bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "promo-server: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  std::printf("promo-server listening on http://%s:%d\n", host.c_str(), bound);
  std::fflush(stdout);
  return server.run() ? 0 : 1;
}
