#include "engine/scene/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace hd {

void Routine::promise_type::unhandled_exception() {
  // A throwing routine ends; the frame goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::errorf("a routine stopped with an exception: {}", e.what());
  } catch (...) {
    Log::error("a routine stopped with an unknown exception");
  }
}

}  // namespace hd
