#pragma once
// Runs a callback that may throw (a component hook, a listener, a posted task) so that whatever
// it throws stays there: one error line naming the site, and the caller carries on.
#include <exception>
#include <utility>

#include "engine/core/log.hpp"

namespace sextet {

// Calls f(); anything thrown is logged as "<site...> failed[: reason]" and swallowed. The site
// is given in pieces (joined only on failure, so the happy path builds no string). True when
// f returned normally.
template <class F, class... Site> bool guardedCall(F&& f, const Site&... site) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::error(site..., " failed: ", e.what());
    } catch (...) {
        Log::error(site..., " failed");
    }
    return false;
}

}  // namespace sextet
