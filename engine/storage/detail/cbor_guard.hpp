#pragma once
// A structural check of CBOR bytes before the parser sees them: the parser recurses once per
// nesting level, indefinite-length strings included, so crafted input could exhaust the stack.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sextet::detail {

// Far deeper than any record we write.
constexpr int kMaxCborNesting = 64;

// Nothing if the bytes are one well-formed CBOR item of definite lengths nested at most
// kMaxCborNesting deep, with nothing after it; otherwise why not. Iterative, so any input is
// safe to check.
std::optional<std::string> checkCbor(std::span<const std::uint8_t> bytes);

}  // namespace sextet::detail
