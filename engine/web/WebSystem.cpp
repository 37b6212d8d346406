/*
 * Runs HTTP requests through curl's multi interface, driven by step() on the caller's thread
 * without blocking. start() puts a transfer in one of three places: the playback, the refused list
 * or the running list. step() finishes refused and recorded requests, lets curl move data, and
 * hands completed picture bodies to the worker, whose results collectPictures() picks up. A
 * transfer's system pointer is set while it waits at any of these stages and cleared when it ends,
 * which is what lets abort() work throughout.
 */
#include "engine/web/WebSystem.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/web/PictureWorker.h"
#include "engine/web/RecordedAnswer.h"
#include "engine/web/WebTransfer.h"

namespace hd {

// curl writes error text of up to CURL_ERROR_SIZE bytes into this buffer without knowing its real
// size.
static_assert(sizeof(detail::WebTransfer::curlError) >= CURL_ERROR_SIZE);

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;

bool hasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<detail::WebTransfer*>(user);
  const std::size_t n = size * count;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100 and 60
  // bytes held, a chunk of 40 is kept and one of 41 stops the transfer.
  if (n > t.maxBytes - t.body.size()) {
    // Returning short makes curl stop the transfer at once with a write error.
    t.overLimit = true;
    return 0;
  }
  t.body.append(data, n);
  return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<detail::WebTransfer*>(user);
  const std::size_t n = size * count;
  std::string_view line(data, n);
  // Each answer in a redirect chain starts with its own status line, so the last one wins and
  // matches the response code read in finish().
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    t.statusLine.assign(line);
  }
  return n;
}

// "HTTP/1.1 500 Internal Server Error" -> "Internal Server Error"; empty for HTTP/2.
std::string_view reasonPhrase(std::string_view statusLine) {
  // Drops the version and the code, one field per pass; with no second space there is no phrase.
  for (int field = 0; field < 2; ++field) {
    const auto space = statusLine.find(' ');
    if (space == std::string_view::npos) return {};
    statusLine.remove_prefix(space + 1);
  }
  return statusLine;
}

}  // namespace

struct WebSystem::Impl {
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<detail::WebTransfer>> running;
  std::vector<std::shared_ptr<detail::WebTransfer>> decoding;
  PictureWorker pictures;
  // Requests refused before they reached curl (a bad address); they finish in the next
  // step like any other, so callers never see a request done inside the call that made it.
  std::vector<std::pair<std::shared_ptr<detail::WebTransfer>, std::string>> refused;

  // Called from step() for requests that end there, but not for aborted or played back ones, nor
  // for those ended by shutdown.
  std::function<void(const WebAnswer&)> recorder;
  const Time* time = nullptr;  // the world's clock: recorded answers are keyed by its frame
  detail::RecordedPlayback playback;
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {
  // A static, so curl's global setup runs once per process however many worlds exist.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (curlReady) impl_->multi = curl_multi_init();
  if (!impl_->multi) Log::error("web: curl could not start; every request will fail");
}

WebSystem::~WebSystem() {
  // A handle may outlive this system. Clearing the pointer keeps its later abort() from calling
  // into a destroyed object, and failing the transfer lets anything waiting on it see it as done.
  auto running = std::move(impl_->running);
  for (auto& t : running) {
    release(*t);
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, "stopped: the world shut down");
  }
  for (auto& t : impl_->decoding) {
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, "stopped: the world shut down");
  }
  impl_->decoding.clear();
  for (auto& [t, reason] : impl_->refused) {
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, reason);
  }
  impl_->playback.failWaiting("stopped: the world shut down");
  // Last, because release() still needs the multi handle to detach each transfer.
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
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
  return impl_->running.size() + impl_->decoding.size() + impl_->refused.size() + impl_->playback.waitingCount();
}

void WebSystem::recordAnswers(std::function<void(const WebAnswer&)> sink) { impl_->recorder = std::move(sink); }

void WebSystem::playBack(std::vector<WebAnswer> answers) { impl_->playback.load(std::move(answers)); }

void WebSystem::completed(const detail::WebTransfer& t) {
  if (impl_->recorder) impl_->recorder(detail::recordedAnswer(t, impl_->time ? impl_->time->frame() : 0));
}

void WebSystem::start(const std::shared_ptr<detail::WebTransfer>& transfer) {
  detail::WebTransfer& t = *transfer;
  // Setting system lets the owner abort a refused request before the next step reports it.
  auto refuse = [&](std::string reason) {
    t.system = this;
    impl_->refused.emplace_back(transfer, std::move(reason));
  };
  // Checked before the address, because refusals are recorded too and must come back from the
  // recording.
  if (impl_->playback.active()) {
    t.system = this;
    impl_->playback.take(transfer);
    return;
  }
  if (!hasWebScheme(t.url)) return refuse("only http and https addresses are allowed");
  CURL* easy = impl_->multi ? curl_easy_init() : nullptr;
  if (!easy) return refuse("the web layer is not available");
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Signals would interrupt the game; no timeouts are set on purpose: a request lasts
  // until it ends or its owner drops it (curl's own default applies to connecting).
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curlError.data());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  // step() reads this pointer back to find the transfer a curl message belongs to. It stays valid
  // because a share is held until the easy handle is released.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  // A declared length over the limit is refused before the body starts; bodies of
  // unknown length are cut in onBody. (0 would mean "no limit" to curl.)
  if (t.maxBytes > 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
  if (t.isPost) {
    // The size has to come first: curl copies that many bytes in the next call, and without it
    // would stop at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, t.postBody.c_str());
    // curl would otherwise wait for "100 Continue" before sending a larger form.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // curl does not copy the list, so it must live until release() has freed the easy handle.
    t.headers = headers;
  }
  t.easy = easy;
  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    release(t);
    return refuse("could not start the request");
  }
  t.system = this;
  impl_->running.push_back(transfer);
}

void WebSystem::release(detail::WebTransfer& t) {
  if (t.easy) {
    // The easy handle leaves the multi handle before it is destroyed, and the header list goes
    // after that. The nulls make a second call do nothing.
    curl_multi_remove_handle(impl_->multi, static_cast<CURL*>(t.easy));
    curl_easy_cleanup(static_cast<CURL*>(t.easy));
    t.easy = nullptr;
  }
  if (t.headers) {
    curl_slist_free_all(static_cast<curl_slist*>(t.headers));
    t.headers = nullptr;
  }
}

// The caller must hold its own share of t, since erasing it from the lists may drop the system's
// last one while t is still in use.
void WebSystem::abort(detail::WebTransfer& t) {
  if (t.system != this || t.done()) return;
  release(t);
  std::erase_if(impl_->running, [&](const auto& p) { return p.get() == &t; });
  if (t.decodeJob) impl_->pictures.cancel(t.decodeJob);
  std::erase_if(impl_->decoding, [&](const auto& p) { return p.get() == &t; });
  std::erase_if(impl_->refused, [&](const auto& p) { return p.first.get() == &t; });
  impl_->playback.forget(t);
  t.system = nullptr;
  t.fail(detail::WebTransfer::Failure::Network, "aborted");
}

void WebSystem::step(float) {
  // Taken out first, so a request refused while the recorder runs waits for the next step instead
  // of changing this loop.
  auto refused = std::move(impl_->refused);
  impl_->refused.clear();
  for (auto& [t, reason] : refused) {
    t->system = nullptr;
    t->fail(detail::WebTransfer::Failure::Network, reason);
    completed(*t);
  }
  impl_->playback.deliver(impl_->time ? impl_->time->frame() : 0);
  // Only transfers curl accepted are in running, so multi is not null inside.
  if (!impl_->running.empty()) {
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* owner = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
      auto it = std::find_if(impl_->running.begin(), impl_->running.end(),
                             [owner](const auto& p) { return p.get() == owner; });
      if (it == impl_->running.end()) continue;
      const std::shared_ptr<detail::WebTransfer> t = *it;
      impl_->running.erase(it);
      // Frees the easy handle, so msg must not be read after this.
      finish(*t, msg->data.result);
      if (t->phase == detail::WebTransfer::Phase::Decoding) {
        t->decodeJob = impl_->pictures.post(std::move(t->body), t->pictureLimits);
        // A moved-from string has no promised content; this makes text() reliably empty.
        t->body.clear();
        impl_->decoding.push_back(t);
      } else {
        completed(*t);
      }
    }
  }
  collectPictures();
}

void WebSystem::finish(detail::WebTransfer& t, int curlResult) {
  using Failure = detail::WebTransfer::Failure;
  long code = 0;
  // Has to be read before release() destroys the handle.
  curl_easy_getinfo(static_cast<CURL*>(t.easy), CURLINFO_RESPONSE_CODE, &code);
  t.responseCode = code;
  release(t);
  const auto result = static_cast<CURLcode>(curlResult);
  // Tested first, since the short return from onBody also shows up as a curl write error, which
  // would hide the real reason.
  if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
    t.body.clear();
    t.system = nullptr;
    t.fail(Failure::Network, fmt::format("response larger than {} bytes", t.maxBytes));
  } else if (result != CURLE_OK) {
    t.system = nullptr;
    t.fail(Failure::Network, t.curlError[0] ? std::string(t.curlError.data()) : curl_easy_strerror(result));
  } else if (code >= 400) {
    t.system = nullptr;
    const std::string_view reason = reasonPhrase(t.statusLine);
    t.fail(Failure::Http, reason.empty() ? fmt::format("HTTP {}", code) : fmt::format("HTTP {} {}", code, reason));
  } else if (t.wantsTexture) {
    // system stays set, so the owner can still abort during the decode.
    t.phase = detail::WebTransfer::Phase::Decoding;
  } else {
    t.system = nullptr;
    t.succeed();
  }
}

void WebSystem::collectPictures() {
  if (impl_->decoding.empty()) return;
  for (PictureWorker::Done& done : impl_->pictures.take()) {
    auto it = std::find_if(impl_->decoding.begin(), impl_->decoding.end(),
                           [&](const auto& p) { return p->decodeJob == done.job; });
    if (it == impl_->decoding.end()) continue;
    const std::shared_ptr<detail::WebTransfer> t = *it;
    impl_->decoding.erase(it);
    t->system = nullptr;
    t->decodeJob = 0;
    if (done.texture) {
      t->texture = std::move(done.texture);
      t->succeed();
    } else {
      t->fail(detail::WebTransfer::Failure::Network, done.error);
    }
    completed(*t);
  }
}

}  // namespace hd
