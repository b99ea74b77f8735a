#include "server/rate_limit.hpp"

#include <algorithm>

namespace sextet::server {

namespace {
constexpr std::size_t kForgetAbove = 100000;   // buckets kept before full ones are dropped
}

bool RateLimit::take(const std::string& key, double now) {
    if (unlimited()) return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kForgetAbove) {
        // A full bucket is the same as none: dropping them bounds the memory an address sweep takes.
        std::erase_if(buckets_, [&](const auto& kv) { return kv.second.tokens + (now - kv.second.at) * rate_ >= burst_; });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * rate_);
    b.at = std::max(b.at, now);
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

}  // namespace sextet::server
