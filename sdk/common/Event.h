#pragma once
// One event of an SDK with its subscribed handlers. Subscribing and unsubscribing go by
// component and method, as the game's controllers do it while they are enabled:
//
//   events.rewardedVideoAdOpened.subscribe(*this, &Controller::onOpened);
//   events.rewardedVideoAdOpened.unsubscribe(*this, &Controller::onOpened);
//
// Unsubscribing drops every handler of that component and method and no other.
// Handlers whose component is gone are dropped and never run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/common/Handler.h"

namespace hd::sdk {

template <typename... Args>
class Event {
 public:
  template <typename T, typename M>
  void subscribe(T& owner, M method) {
    subscribe(Handler<Args...>(owner, method));
  }
  void subscribe(Handler<Args...> handler) {
    if (handler) entries_.push_back({nextId_++, std::move(handler)});
  }

  template <typename T, typename M>
  void unsubscribe(const T& owner, M method) {
    const auto key = detail::MethodKey::of(method);
    std::erase_if(entries_, [&](const Entry& e) { return e.handler.belongsTo(owner) && e.handler.methodKey() == key; });
  }
  void unsubscribeAll(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.handler.belongsTo(owner); });
  }

  // Handlers that would run now.
  [[nodiscard]] std::size_t size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handler.expired(); }));
  }
  template <typename T, typename M>
  [[nodiscard]] std::size_t count(const T& owner, M method) const {
    const auto key = detail::MethodKey::of(method);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return !e.handler.expired() && e.handler.belongsTo(owner) && e.handler.methodKey() == key;
    }));
  }

  // Runs the handlers in the order they subscribed. A handler that subscribes another
  // one does not see it run this time; one that unsubscribes a later one stops it.
  void emit(const Args&... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.handler.expired(); });
    const std::uint64_t last = nextId_;
    for (std::uint64_t id = 0; id < last;) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id >= id; });
      if (it == entries_.end() || it->id >= last) break;
      id = it->id + 1;
      Handler<Args...> handler = it->handler;  // the vector may change while it runs
      handler(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler<Args...> handler;
  };
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace hd::sdk
