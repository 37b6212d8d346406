#pragma once
// The HTTP side: POST /getAddList answers the catalogue as JSON for the right game
// token, and GET of any other path serves a picture from the ads folder or, when a site
// folder is given, a file of the browser build. Every answer may be read by a page of
// any origin (the game's page need not come from this server).
#include <filesystem>
#include <memory>
#include <string>

#include "AdCatalog.h"

namespace httplib {
class Server;
}

namespace promo {

class PromoServer {
 public:
  // `site`: a folder of static files served beside the pictures; empty for none. It
  // must be canonical.
  PromoServer(AdCatalog catalog, std::string gameToken, std::filesystem::path site = {});
  ~PromoServer();

  // Binds `host`:`port` (0 picks a free port); the bound port, or -1.
  int bind(const std::string& host, int port);
  // Serves until the process ends.
  bool run();

 private:
  AdCatalog catalog_;
  std::string gameToken_;
  std::filesystem::path site_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace promo
