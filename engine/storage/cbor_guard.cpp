/*
 * Walks CBOR bytes item by item without recursion and returns the first reason to refuse them, or
 * nothing. run() keeps a stack of the items still owed, while item() reads one head, steps over
 * string content and reports how many children follow. Lengths are compared with the bytes left
 * before they are used, so a forged one cannot move the position past the end.
 */
#include "engine/storage/detail/cbor_guard.hpp"

#include <vector>

namespace sextet::detail {
namespace {

// The order is the encoding: each value equals the top three bits of an item's head, which item()
// casts directly.
enum Major : std::uint8_t { Unsigned, Negative, Bytes, Text, Array, Map, Tag, Simple };

constexpr std::uint8_t kIndefinite = 31;

class Walker {
public:
    explicit Walker(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::string> run() {
        // Items still owed by each open array or map, innermost last; the root owes one.
        std::vector<std::uint64_t> owed{1};
        while (!owed.empty()) {
            if (owed.back() == 0) {
                owed.pop_back();
                continue;
            }
            // For the bytes 82 01 02 the root's 1 drops to 0 and the array pushes 2; the two
            // integers bring that to 0, both entries are popped, and the position, 3, equals the
            // size.
            --owed.back();
            std::uint64_t children = 0;
            if (auto why = item(children)) return why;
            if (children == 0) continue;
            // The root's entry is counted in the size, so 64 open containers fit and a 65th that
            // has items is refused.
            if (static_cast<int>(owed.size()) > kMaxCborNesting) return "nests deeper than " + std::to_string(kMaxCborNesting);
            owed.push_back(children);
        }
        if (at_ != bytes_.size()) return std::string("has bytes after its end");
        return std::nullopt;
    }

private:
    // Reads one item head (and a string's content); `children` learns how many items follow
    // inside it.
    std::optional<std::string> item(std::uint64_t& children) {
        if (at_ >= bytes_.size()) return std::string("ends inside an item");
        const std::uint8_t head = bytes_[at_++];
        const auto major = static_cast<Major>(head >> 5);
        const std::uint8_t info = head & 0x1F;
        if (info == kIndefinite) return std::string("holds an indefinite-length item");
        if (info >= 28) return std::string("holds a reserved item head");
        std::uint64_t argument = info;
        // Values 24 to 27 announce 1, 2, 4 or 8 further bytes: 25 gives 1 << 1, two bytes.
        if (info >= 24 && !readArgument(std::size_t{1} << (info - 24), argument))
            return std::string("ends inside an item head");
        const std::uint64_t left = bytes_.size() - at_;
        switch (major) {
            case Bytes:
            case Text:
                if (argument > left) return std::string("has a string longer than the input");
                at_ += static_cast<std::size_t>(argument);
                break;
            case Array:
            case Map:
                // Every item takes at least one byte, so a longer count cannot be honest.
                if (argument > left || (major == Map && argument > left / 2))
                    return std::string("has a list longer than the input");
                // A map owes a key and a value per entry. The check above keeps the count within
                // half the bytes left, so doubling cannot overflow.
                children = major == Map ? argument * 2 : argument;
                break;
            case Tag: return std::string("holds a tag");
            default: break;
        }
        return std::nullopt;
    }

    bool readArgument(std::size_t size, std::uint64_t& out) {
        if (bytes_.size() - at_ < size) return false;
        out = 0;
        // Most significant byte first: 01 00 becomes 256.
        for (std::size_t i = 0; i < size; ++i) out = (out << 8) | bytes_[at_++];
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<std::string> checkCbor(std::span<const std::uint8_t> bytes) { return Walker(bytes).run(); }

}  // namespace sextet::detail
