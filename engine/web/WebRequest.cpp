/*
 * Gives callers a move-only handle on a transfer that the world's WebSystem runs. The factories
 * fill in a transfer and pass it to start(), after which the handle and the system share it; the
 * getters just read the shared state as the system updates it. state_ is never null, because empty
 * and moved-from handles point at one shared, already failed transfer.
 */
#include "engine/web/WebRequest.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/web/WebSystem.h"
#include "engine/web/WebTransfer.h"

namespace hd {

void detail::WebTransfer::fail(Failure kind, std::string_view reason) {
  failure = kind;
  error = fmt::format("{} ({} {})", reason, method, url);
  phase = Phase::Done;
}

namespace {

std::shared_ptr<detail::WebTransfer> makeTransfer(std::string method, std::string url, std::size_t maxBytes) {
  auto t = std::make_shared<detail::WebTransfer>();
  t->method = std::move(method);
  t->url = std::move(url);
  t->maxBytes = maxBytes;
  return t;
}

const std::shared_ptr<detail::WebTransfer>& noRequest() {
  static const std::shared_ptr<detail::WebTransfer> none = [] {
    auto t = makeTransfer("GET", "", 0);
    t->fail(detail::WebTransfer::Failure::Network, "no request was made");
    return t;
  }();
  return none;
}

}  // namespace

WebRequest::WebRequest() : state_(noRequest()) {}
WebRequest::WebRequest(std::shared_ptr<detail::WebTransfer> state) : state_(std::move(state)) {}
WebRequest::WebRequest(WebRequest&& o) noexcept : state_(std::exchange(o.state_, noRequest())) {}

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  if (this != &o) {
    // Stops the request held so far, since no handle would be left to stop it. The self-move test
    // keeps a handle from aborting its own request.
    abort();
    state_ = std::exchange(o.state_, noRequest());
  }
  return *this;
}

WebRequest::~WebRequest() { abort(); }

WebRequest WebRequest::start(World& world, std::shared_ptr<detail::WebTransfer> state) {
  // Has to come before the move below, which empties state.
  WebSystem::of(world).start(state);
  return WebRequest(std::move(state));
}

WebRequest WebRequest::post(World& world, std::string url, const WebForm& form, std::size_t maxBytes) {
  auto t = makeTransfer("POST", std::move(url), maxBytes);
  t->isPost = true;
  // Encoded here, so later changes to the form do not affect the request.
  t->postBody = form.encode();
  return start(world, std::move(t));
}

WebRequest WebRequest::get(World& world, std::string url, std::size_t maxBytes) {
  return start(world, makeTransfer("GET", std::move(url), maxBytes));
}

WebRequest WebRequest::getTexture(World& world, std::string url, std::size_t maxBytes, const PictureLimits& limits) {
  auto t = makeTransfer("GET", std::move(url), maxBytes);
  t->wantsTexture = true;
  t->pictureLimits = limits;
  return start(world, std::move(t));
}

void WebRequest::abort() {
  // The pointer is cleared when a request ends, so aborting a finished one does nothing.
  if (state_->system) state_->system->abort(*state_);
}

bool WebRequest::isDone() const { return state_->done(); }
bool WebRequest::isNetworkError() const { return state_->failure == detail::WebTransfer::Failure::Network; }
bool WebRequest::isHttpError() const { return state_->failure == detail::WebTransfer::Failure::Http; }
const std::string& WebRequest::error() const { return state_->error; }
long WebRequest::responseCode() const { return state_->responseCode; }
const std::string& WebRequest::text() const { return state_->body; }
std::shared_ptr<const Texture> WebRequest::texture() const { return state_->done() ? state_->texture : nullptr; }
const std::string& WebRequest::url() const { return state_->url; }

RoutineWait waitFor(const WebRequest& request) {
  // Captures the shared state rather than the handle; if the handle is destroyed, its abort()
  // marks the state done and the wait ends too.
  return waitUntil([state = request.state_] { return state->done(); });
}

}  // namespace hd
