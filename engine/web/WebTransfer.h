#pragma once
// The state of one request, shared by the caller's WebRequest handle and the
// WebSystem that runs it. Engine-internal: the game only sees WebRequest.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/Texture.h"

namespace hd {

class WebSystem;

namespace detail {

struct WebTransfer {
  enum class Phase { Running, Decoding, Done };
  enum class Failure { None, Network, Http };

  std::string method;  // "GET" or "POST", for error texts
  std::string url;
  std::string postBody;
  bool isPost = false;
  bool wantsTexture = false;
  PictureLimits pictureLimits;
  std::uint64_t decodeJob = 0;  // the picture worker's job while decoding
  std::size_t maxBytes = 0;

  Phase phase = Phase::Running;
  Failure failure = Failure::None;
  std::string error;
  long responseCode = 0;
  std::string statusLine;  // the last "HTTP/1.1 500 Internal Server Error" seen
  std::string body;
  bool overLimit = false;
  std::shared_ptr<const Texture> texture;

  // Owned by the system while running: the curl handle and its header list (curl
  // types stay out of this header).
  WebSystem* system = nullptr;
  void* easy = nullptr;
  void* headers = nullptr;
  std::array<char, 256> curlError{};  // CURL_ERROR_SIZE

  void fail(Failure kind, std::string_view reason);
  void succeed() { phase = Phase::Done; }
  [[nodiscard]] bool done() const { return phase == Phase::Done; }
};

}  // namespace detail
}  // namespace hd
