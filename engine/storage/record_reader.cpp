/*
 * Converts stored JSON scalars into typed variables. Each overload checks the stored type, then
 * the range where the target is narrower, and assigns last, so a failed check adds one message and
 * leaves the variable alone. The enum, list, map and nested record templates hand their scalars to
 * these overloads; lists and maps compare the error count before and after to decide whether to
 * commit.
 */
#include <cmath>
#include <limits>

#include "engine/storage/records.hpp"

namespace sextet {
namespace {

using json = nlohmann::json;

// An integer field as the wider signed type, if it fits there at all.
std::optional<std::int64_t> asInt64(const json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // Anything above 9223372036854775807 would turn negative in the cast below, so
        // 9223372036854775808 gives nothing.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
}

}  // namespace

const json* RecordReader::find(std::string_view name) const {
    // Fields that are not an object act as if every field were missing, which is no error.
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(std::string(name));
    return it == fields_.end() ? nullptr : &*it;
}

void RecordReader::fail(std::string_view name, const char* why) {
    // For a reader with prefix "home." and name "cost", the message starts with field "home.cost".
    errors_.push_back("field \"" + prefix_ + std::string(name) + "\" " + why);
}

void RecordReader::value(const json& v, std::string_view label, bool& out) {
    if (!v.is_boolean()) return fail(label, "is not a boolean");
    out = v.get<bool>();
}

void RecordReader::value(const json& v, std::string_view label, std::int64_t& out) {
    if (!v.is_number_integer()) return fail(label, "is not an integer");
    if (auto value = asInt64(v)) out = *value;
    else fail(label, "is out of range");
}

void RecordReader::value(const json& v, std::string_view label, std::int32_t& out) {
    if (!v.is_number_integer()) return fail(label, "is not an integer");
    auto value = asInt64(v);
    if (value && *value >= std::numeric_limits<std::int32_t>::min() &&
        *value <= std::numeric_limits<std::int32_t>::max())
        out = static_cast<std::int32_t>(*value);
    else fail(label, "is out of range");
}

void RecordReader::value(const json& v, std::string_view label, double& out) {
    if (!v.is_number()) return fail(label, "is not a number");
    out = v.get<double>();
}

void RecordReader::value(const json& v, std::string_view label, float& out) {
    if (!v.is_number()) return fail(label, "is not a number");
    const double value = v.get<double>();
    // Only finite values can be out of range: 1e39 fails, while infinity and NaN carry over to the
    // float.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) fail(label, "is out of range");
    else out = static_cast<float>(value);
}

void RecordReader::value(const json& v, std::string_view label, std::string& out) {
    if (!v.is_string()) return fail(label, "is not a text");
    out = v.get<std::string>();
}

}  // namespace sextet
