#pragma once
// The HTTP side: POST /getAddList answers the catalogue as JSON for the right game
// token, and GET of any other path serves a picture from the ads folder.
#include "AdCatalog.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace promo {

class PromoServer {
public:
  PromoServer(AdCatalog catalog, std::string gameToken);
  ~PromoServer();

  // Binds 127.0.0.1:`port` (0 picks a free port); the bound port, or -1.
  int bind(int port);
  // Serves until the process ends.
  bool run();

private:
  AdCatalog catalog_;
  std::string gameToken_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace promo
