#include "PromoServer.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "FormBody.h"
#include "SafePath.h"

namespace promo {

namespace {

// A list request carries one short field; nothing legitimate comes near this.
constexpr std::size_t kMaxRequestBody = 64 * 1024;
constexpr std::size_t kWorkers = 32;

std::mutex outputMutex;

void logLine(const std::string& line) {
  std::lock_guard lock(outputMutex);
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

bool isForm(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

PromoServer::PromoServer(AdCatalog catalog, std::string gameToken, std::filesystem::path site)
    : catalog_(std::move(catalog)),
      gameToken_(std::move(gameToken)),
      site_(std::move(site)),
      server_(std::make_unique<httplib::Server>()) {
  server_->set_payload_max_length(kMaxRequestBody);
  // Each open connection holds a worker while it idles between requests, so a client
  // fetching many pictures at once must not run the pool dry; idle connections are let
  // go quickly for the same reason.
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server_->set_keep_alive_timeout(2);
  // The list and the pictures are public; a page from anywhere may read them.
  server_->set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  server_->Options(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "86400");
    res.status = 204;
  });

  server_->Post("/getAddList", [this](const httplib::Request& req, httplib::Response& res) {
    bool accepted = false;
    if (isForm(req)) {
      const auto fields = parseForm(req.body);
      const auto it = fields.find("GameToken");
      accepted = it != fields.end() && it->second == gameToken_;
    }
    res.set_content(catalog_.answer(accepted).dump(), "application/json");
    logLine(accepted ? "POST /getAddList: " + std::to_string(catalog_.ads.size()) + " ads"
                     : "POST /getAddList: unknown game token, empty list");
  });

  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    ResolvedPath resolved = resolvePicture(catalog_.root, req.path);
    std::string_view type;
    if (resolved.verdict == PathVerdict::Ok) {
      type = pictureType(resolved.file);
    } else if (!site_.empty() && resolved.verdict == PathVerdict::NotFound) {
      resolved = resolveSiteFile(site_, req.path);
      if (resolved.verdict == PathVerdict::Ok) type = siteType(resolved.file);
    }
    if (resolved.verdict == PathVerdict::Refused) {
      res.status = 403;
      res.set_content("outside the served folders\n", "text/plain");
      logLine("GET " + req.path + ": refused, outside the served folders");
      return;
    }
    std::ifstream in(resolved.file, std::ios::binary);
    if (resolved.verdict != PathVerdict::Ok || !in) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      logLine("GET " + req.path + ": not found");
      return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(std::move(bytes), std::string(type));
    // A rebuilt game must not be mixed with an older cached part of it.
    if (type.substr(0, 6) != "image/") res.set_header("Cache-Control", "no-cache");
  });
}

PromoServer::~PromoServer() = default;

int PromoServer::bind(const std::string& host, int port) {
  if (port == 0) return server_->bind_to_any_port(host);
  return server_->bind_to_port(host, port) ? port : -1;
}

bool PromoServer::run() { return server_->listen_after_bind(); }

}  // namespace promo
