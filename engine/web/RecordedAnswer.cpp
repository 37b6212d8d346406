#include "engine/web/RecordedAnswer.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/web/WebTransfer.h"

namespace hd::detail {

WebAnswer recordedAnswer(const WebTransfer& t, long frame) {
  WebAnswer a;
  a.frame = frame;
  a.method = t.method;
  a.url = t.url;
  a.outcome = t.failure == WebTransfer::Failure::None      ? WebAnswer::Outcome::Ok
              : t.failure == WebTransfer::Failure::Network ? WebAnswer::Outcome::Network
                                                           : WebAnswer::Outcome::Http;
  a.responseCode = t.responseCode;
  a.error = t.error;
  a.picture = t.wantsTexture;
  if (t.wantsTexture && t.texture) {
    a.width = t.texture->width;
    a.height = t.texture->height;
  } else if (!t.wantsTexture) {
    a.body = t.body;
  }
  return a;
}

void finishWithRecordedAnswer(WebTransfer& t, const WebAnswer& a) {
  using Failure = WebTransfer::Failure;
  t.responseCode = a.responseCode;
  if (a.outcome != WebAnswer::Outcome::Ok) {
    // The recorded text already names the method and the address.
    t.body = a.body;
    t.failure = a.outcome == WebAnswer::Outcome::Http ? Failure::Http : Failure::Network;
    t.error = a.error;
    t.phase = WebTransfer::Phase::Done;
    return;
  }
  if (!t.wantsTexture) {
    t.body = a.body;
    t.succeed();
    return;
  }
  const PictureLimits& limits = t.pictureLimits;
  const auto w = static_cast<std::size_t>(std::max(a.width, 0)), h = static_cast<std::size_t>(std::max(a.height, 0));
  if (w == 0 || h == 0 || w > static_cast<std::size_t>(limits.maxSide) ||
      h > static_cast<std::size_t>(limits.maxSide) || w * h > limits.maxPixels ||
      (limits.fitWidth > 0 && w > static_cast<std::size_t>(limits.fitWidth)) ||
      (limits.fitHeight > 0 && h > static_cast<std::size_t>(limits.fitHeight))) {
    t.fail(Failure::Network, fmt::format("picture of {}x{} pixels is larger than allowed", w, h));
    return;
  }
  auto blank = std::make_shared<Texture>();
  blank->width = static_cast<int>(w);
  blank->height = static_cast<int>(h);
  blank->pixels.assign(w * h * 4, 0x80);
  t.texture = std::move(blank);
  t.succeed();
}

}  // namespace hd::detail
