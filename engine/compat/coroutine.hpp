#pragma once
// The coroutine support library under the names the engine uses (sextet::coro). Older
// libc++ (emscripten's) has it only as <experimental/coroutine>; its clang still finds that
// one for co_await, so only the names need a common home.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sextet::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sextet::coro
#else
#include <experimental/coroutine>
namespace sextet::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sextet::coro
#endif
