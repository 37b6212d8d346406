/*
 * Converts finished transfers to recorded answers and back, and plays a loaded recording in place
 * of the network. load() fills the answers, take() pairs a request with one answer's index when it
 * starts, and deliver() finishes it once that answer's frame is reached. answers_ and used_ run in
 * parallel, and waiting_ holds indexes into them, so their order must not change while requests
 * wait.
 */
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
  // A picture that failed keeps the size 0x0, and its body is not recorded.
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
  // The recorded size is the one after shrinking: a 4000x3000 picture fitted to 1000x1000 was
  // recorded as 1000x750 and passes here. The sides are tested before w * h, so the product is
  // only formed from bounded values.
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

void RecordedPlayback::load(std::vector<WebAnswer> answers) {
  active_ = true;
  // Sized before the move, after which answers.size() could not be relied on.
  used_.assign(answers.size(), false);
  answers_ = std::move(answers);
}

void RecordedPlayback::take(std::shared_ptr<WebTransfer> transfer) {
  const WebTransfer& t = *transfer;
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    const WebAnswer& a = answers_[i];
    // Two identical requests get the first and second matching answers, in the order they were
    // taken.
    if (used_[i] || a.method != t.method || a.url != t.url || a.picture != t.wantsTexture) continue;
    used_[i] = true;
    waiting_.emplace_back(std::move(transfer), i);
    return;
  }
  waiting_.emplace_back(std::move(transfer), kNeverAnswered);
}

void RecordedPlayback::deliver(long frame) {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [t, index] : waiting) {
    // Unfinished requests go back in their old order. An answer from frame 120 finishes its
    // request at the first call with frame 120 or later.
    if (index == kNeverAnswered || answers_[index].frame > frame) {
      waiting_.emplace_back(std::move(t), index);
      continue;
    }
    t->system = nullptr;
    finishWithRecordedAnswer(*t, answers_[index]);
  }
}

void RecordedPlayback::forget(const WebTransfer& transfer) {
  std::erase_if(waiting_, [&](const auto& p) { return p.first.get() == &transfer; });
}

void RecordedPlayback::failWaiting(const std::string& reason) {
  for (auto& [t, index] : waiting_) {
    t->system = nullptr;
    t->fail(WebTransfer::Failure::Network, reason);
  }
  waiting_.clear();
}

}  // namespace hd::detail
