// The browser build's web layer: the same WebSystem over the browser's own fetch().
//
// The toolchain's emscripten_fetch cannot serve here: closing one of its requests in
// flight frees the request while the browser still writes the answer into it, and it
// cannot bound a body while it downloads. So a few lines of JavaScript run fetch() with
// an AbortController and read the body chunk by chunk, stopping at the caller's limit;
// the C++ side knows each request by a number only and asks, once a frame in the Web
// phase, whether it has finished. There are no threads in this build, so a picture is
// decoded on the main thread in the frame its download completes, through the same
// limits as on the desktop. Nothing calls back into C++ from the browser, so a
// request always finishes inside a frame's step, as with curl, and an abandoned one is
// simply forgotten on both sides.
#include "engine/web/WebSystem.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/web/RecordedAnswer.h"
#include "engine/web/WebTransfer.h"

// clang-format off
EM_JS(int, hd_fetch_start, (const char* method, const char* url, const char* body, int bodyLength, double maxBytes), {
  var all = Module.hdFetches || (Module.hdFetches = {next: 1, live: {}});
  var id = all.next++;
  var req = {state: 0, status: 0, statusText: "", error: "", body: null, controller: new AbortController()};
  all.live[id] = req;
  var options = {method: UTF8ToString(method), signal: req.controller.signal, redirect: "follow", credentials: "omit"};
  if (bodyLength >= 0) {
    options.body = HEAPU8.slice(body, body + bodyLength);
    options.headers = {"Content-Type": "application/x-www-form-urlencoded"};
  }
  var overLimit = function() { req.state = 3; req.controller.abort(); };
  fetch(UTF8ToString(url), options).then(function(res) {
    req.status = res.status;
    req.statusText = res.statusText || "";
    var declared = Number(res.headers.get("Content-Length"));
    if (declared > maxBytes) return overLimit();
    var chunks = [], total = 0;
    var finish = function() {
      var bytes = new Uint8Array(total), at = 0;
      chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
      req.body = bytes;
      req.state = 1;
    };
    if (!res.body || !res.body.getReader) {
      return res.arrayBuffer().then(function(b) {
        if (b.byteLength > maxBytes) return overLimit();
        chunks.push(new Uint8Array(b)); total = b.byteLength; finish();
      });
    }
    var reader = res.body.getReader();
    var pump = function() {
      return reader.read().then(function(r) {
        if (req.state !== 0) return;
        if (r.done) return finish();
        total += r.value.length;
        if (total > maxBytes) return overLimit();
        chunks.push(r.value);
        return pump();
      });
    };
    return pump();
  }).catch(function(e) {
    if (req.state !== 0) return;
    req.state = 2;
    req.error = (e && e.message) ? String(e.message) : String(e);
  });
  return id;
});

// 0 running, 1 answered, 2 no answer (network), 3 body over the limit; -1 unknown.
EM_JS(int, hd_fetch_state, (int id), {
  var req = Module.hdFetches && Module.hdFetches.live[id];
  return req ? req.state : -1;
});
EM_JS(int, hd_fetch_status, (int id), { return Module.hdFetches.live[id].status; });
EM_JS(int, hd_fetch_body_length, (int id), {
  var b = Module.hdFetches.live[id].body;
  return b ? b.length : 0;
});
EM_JS(void, hd_fetch_copy_body, (int id, char* out), {
  var b = Module.hdFetches.live[id].body;
  if (b) HEAPU8.set(b, out);
});
// which: 0 the status text, 1 the error; at most `capacity` bytes with the terminator.
EM_JS(void, hd_fetch_copy_text, (int id, int which, char* out, int capacity), {
  var req = Module.hdFetches.live[id];
  stringToUTF8(which === 0 ? req.statusText : req.error, out, capacity);
});
EM_JS(void, hd_fetch_forget, (int id), {
  var all = Module.hdFetches;
  var req = all && all.live[id];
  if (!req) return;
  if (req.state === 0) req.controller.abort();
  delete all.live[id];
});
// clang-format on

namespace hd {

namespace {

bool hasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::string fetchText(int id, int which) {
  std::array<char, 512> buf{};
  hd_fetch_copy_text(id, which, buf.data(), static_cast<int>(buf.size()));
  return buf.data();
}

int idOf(const detail::WebTransfer& t) { return static_cast<int>(reinterpret_cast<std::intptr_t>(t.easy)); }

}  // namespace

struct WebSystem::Impl {
  std::vector<std::shared_ptr<detail::WebTransfer>> running;
  // Requests refused before they reached the browser (a bad address); they finish in
  // the next step like any other, so callers never see a request done inside the call
  // that made it.
  std::vector<std::pair<std::shared_ptr<detail::WebTransfer>, std::string>> refused;

  std::function<void(const WebAnswer&)> recorder;
  const Time* time = nullptr;  // the world's clock: recorded answers are keyed by its frame
  detail::RecordedPlayback playback;
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {}

WebSystem::~WebSystem() {
  auto running = std::move(impl_->running);
  for (auto& t : running) {
    release(*t);
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, "stopped: the world shut down");
  }
  for (auto& [t, reason] : impl_->refused) {
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, reason);
  }
  impl_->playback.failWaiting("stopped: the world shut down");
}

WebSystem& WebSystem::of(World& world) {
  if (auto* existing = world.system<WebSystem>()) return *existing;
  auto created = std::make_unique<WebSystem>();
  created->impl_->time = &world.time();
  WebSystem& system = *created;
  world.addSystem(FramePhase::Web, std::move(created));
  return system;
}

std::size_t WebSystem::activeCount() const {
  return impl_->running.size() + impl_->refused.size() + impl_->playback.waitingCount();
}

void WebSystem::recordAnswers(std::function<void(const WebAnswer&)> sink) { impl_->recorder = std::move(sink); }

void WebSystem::playBack(std::vector<WebAnswer> answers) { impl_->playback.load(std::move(answers)); }

void WebSystem::completed(const detail::WebTransfer& t) {
  if (impl_->recorder) impl_->recorder(detail::recordedAnswer(t, impl_->time ? impl_->time->frame() : 0));
}

void WebSystem::start(const std::shared_ptr<detail::WebTransfer>& transfer) {
  detail::WebTransfer& t = *transfer;
  t.system = this;
  if (impl_->playback.active()) {
    impl_->playback.take(transfer);
    return;
  }
  if (!hasWebScheme(t.url)) {
    impl_->refused.emplace_back(transfer, "only http and https addresses are allowed");
    return;
  }
  const int id = hd_fetch_start(t.isPost ? "POST" : "GET", t.url.c_str(), t.postBody.data(),
                                t.isPost ? static_cast<int>(t.postBody.size()) : -1, static_cast<double>(t.maxBytes));
  t.easy = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
  impl_->running.push_back(transfer);
}

void WebSystem::release(detail::WebTransfer& t) {
  if (t.easy) hd_fetch_forget(idOf(t));
  t.easy = nullptr;
}

void WebSystem::abort(detail::WebTransfer& t) {
  if (t.system != this || t.done()) return;
  release(t);
  std::erase_if(impl_->running, [&](const auto& p) { return p.get() == &t; });
  std::erase_if(impl_->refused, [&](const auto& p) { return p.first.get() == &t; });
  impl_->playback.forget(t);
  t.system = nullptr;
  t.fail(detail::WebTransfer::Failure::Network, "aborted");
}

void WebSystem::step(float) {
  auto refused = std::move(impl_->refused);
  impl_->refused.clear();
  for (auto& [t, reason] : refused) {
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, reason);
    completed(*t);
  }
  impl_->playback.deliver(impl_->time ? impl_->time->frame() : 0);
  for (std::size_t i = 0; i < impl_->running.size();) {
    const std::shared_ptr<detail::WebTransfer> t = impl_->running[i];
    const int state = hd_fetch_state(idOf(*t));
    if (state == 0) {
      ++i;
      continue;
    }
    impl_->running.erase(impl_->running.begin() + static_cast<long>(i));
    finish(*t, state);
    completed(*t);
  }
}

void WebSystem::finish(detail::WebTransfer& t, int state) {
  using Failure = detail::WebTransfer::Failure;
  const int id = idOf(t);
  if (state == 1 || state == 3) t.responseCode = hd_fetch_status(id);
  if (state == 1) {
    t.body.resize(static_cast<std::size_t>(hd_fetch_body_length(id)));
    if (!t.body.empty()) hd_fetch_copy_body(id, t.body.data());
  }
  const std::string statusText = state >= 0 ? fetchText(id, 0) : std::string();
  const std::string error = state >= 0 ? fetchText(id, 1) : std::string();
  release(t);
  t.system = nullptr;
  if (state == 3) {
    t.body.clear();
    t.fail(Failure::Network, fmt::format("response larger than {} bytes", t.maxBytes));
  } else if (state != 1) {
    // The browser says little about why (an unknown host, a refused connection and a
    // page the server's CORS headers do not allow all read "Failed to fetch").
    t.fail(Failure::Network, fmt::format("no answer: {}", error.empty() ? "the request was lost" : error));
  } else if (t.responseCode >= 400) {
    t.fail(Failure::Http, statusText.empty() ? fmt::format("HTTP {}", t.responseCode)
                                             : fmt::format("HTTP {} {}", t.responseCode, statusText));
  } else if (t.wantsTexture) {
    std::string pictureError;
    auto texture = Texture::decode({reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size()}, pictureError,
                                   t.pictureLimits);
    t.body.clear();
    if (texture) {
      t.texture = std::move(texture);
      t.succeed();
    } else {
      t.fail(Failure::Network, pictureError);
    }
  } else {
    t.succeed();
  }
}

}  // namespace hd
