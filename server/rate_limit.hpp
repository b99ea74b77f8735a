#pragma once
// Token buckets by key (a player id, an address): `rate` posts a second on average, `burst`
// at once. Each server instance counts its own; behind a balancer spreading players over n
// instances a player gets at most n times the rate.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sextet::server {

class RateLimit {
public:
    RateLimit(double rate, double burst) : rate_(rate), burst_(burst) {}
    // Takes one token at time `now` (seconds); false when the key has none left.
    bool take(const std::string& key, double now);
    bool unlimited() const { return rate_ <= 0; }

private:
    struct Bucket {
        double tokens;
        double at;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace sextet::server
