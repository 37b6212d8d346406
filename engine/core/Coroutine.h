#pragma once
// Coroutine types under one name whichever standard library builds us: libstdc++ and
// newer libc++ have <coroutine>; the libc++ of the WebAssembly toolchain still keeps
// them in <experimental/coroutine>, namespace std::experimental. The compiler's own
// coroutine support is the same in both, so only the names need bridging.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hd::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hd::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace hd::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hd::co
#else
#error "no coroutine support in this standard library"
#endif
