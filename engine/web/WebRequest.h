#pragma once
// One HTTP request run by a world while its frames go on. Made by a factory, it starts
// at once and finishes during a later frame of that world, bad addresses included; a
// routine waits for it with `co_await waitFor(request)`:
//
//   Routine FetchList() {
//     WebForm form;
//     form.add("GameToken", token);
//     WebRequest list = WebRequest::post(world(), url, form, maxBytes);
//     co_await waitFor(list);
//     if (list.isNetworkError() || list.isHttpError()) {
//       Log::error(list.error());
//       co_return;
//     }
//     use(list.text());
//   }
//
// Only http and https addresses are accepted, redirects included. Every body is
// bounded by the caller's `maxBytes`: a longer answer stops downloading and fails with
// "response larger than N bytes". There is no time limit; a request that never ends is
// dropped by destroying its handle.
//
// Destroying the handle of an unfinished request stops it. Handles move, never copy.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/scene/Routine.h"
#include "engine/web/Texture.h"
#include "engine/web/WebForm.h"

namespace hd {

class World;

namespace detail {
struct WebTransfer;
}

class WebRequest {
 public:
  // A form post (application/x-www-form-urlencoded).
  [[nodiscard]] static WebRequest post(World& world, std::string url, const WebForm& form, std::size_t maxBytes);
  // A plain download; the body is in text().
  [[nodiscard]] static WebRequest get(World& world, std::string url, std::size_t maxBytes);
  // A picture download: PNG or JPEG, decoded within `limits` into texture() off the main
  // thread when the download completes (isDone() turns true only after the decode).
  [[nodiscard]] static WebRequest getTexture(World& world, std::string url, std::size_t maxBytes,
                                             const PictureLimits& limits = {});

  // No request: reads as done with a network error.
  WebRequest();
  ~WebRequest();
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  [[nodiscard]] bool isDone() const;
  // Finished without a usable answer: a bad address, no connection, a broken or cut
  // transfer, a body over the size limit, or a picture that does not decode. Together
  // with isHttpError() it covers every failure, so a request with neither flag set
  // succeeded.
  [[nodiscard]] bool isNetworkError() const;
  // The server answered with a status of 400 or more; text() holds its body.
  [[nodiscard]] bool isHttpError() const;
  [[nodiscard]] bool succeeded() const { return isDone() && !isNetworkError() && !isHttpError(); }
  // What went wrong, with the method and address: "HTTP 500 Internal Server Error
  // (POST http://127.0.0.1:3000/getAddList)". Empty while running and on success.
  [[nodiscard]] const std::string& error() const;
  // The HTTP status of the last answer (after redirects); 0 when none arrived.
  [[nodiscard]] long responseCode() const;
  // The body received so far: all of it once done, also for an HTTP error; empty after
  // a body over the size limit, and after a picture request's decode (the body went to the
  // decoder).
  [[nodiscard]] const std::string& text() const;
  // The decoded picture of a successful getTexture(); null otherwise.
  [[nodiscard]] std::shared_ptr<const Texture> texture() const;
  [[nodiscard]] const std::string& url() const;

  // Stops an unfinished request; it reads as done with a network error "aborted".
  void abort();

  friend RoutineWait waitFor(const WebRequest& request);

 private:
  explicit WebRequest(std::shared_ptr<detail::WebTransfer> state);
  static WebRequest start(World& world, std::shared_ptr<detail::WebTransfer> state);
  std::shared_ptr<detail::WebTransfer> state_;
};

// Resumes the routine in the first frame at which `request` is done. The wait holds
// its own share of the request, so it is safe even if the handle moves meanwhile.
RoutineWait waitFor(const WebRequest& request);

}  // namespace hd
