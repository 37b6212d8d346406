#pragma once
// What the recording keeps of a finished request, and how a recorded answer finishes a
// request on playback: shared by the desktop's and the browser's web layers, so a
// replay plays the same in both.
#include "engine/web/WebAnswer.h"

namespace hd::detail {

struct WebTransfer;

// A finished transfer as a recording keeps it: a picture by its size only.
[[nodiscard]] WebAnswer recordedAnswer(const WebTransfer& transfer, long frame);
// Finishes `transfer` with `answer`, a picture held to the request's own limits as a
// download would be.
void finishWithRecordedAnswer(WebTransfer& transfer, const WebAnswer& answer);

}  // namespace hd::detail
