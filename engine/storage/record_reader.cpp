#include <cmath>
#include <limits>

#include "engine/storage/storage.hpp"

namespace sextet {
namespace {

using json = nlohmann::json;

// An integer field as the wider signed type, if it fits there at all.
std::optional<std::int64_t> asInt64(const json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
}

}  // namespace

const json* RecordReader::find(std::string_view name) const {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(std::string(name));
    return it == fields_.end() ? nullptr : &*it;
}

void RecordReader::fail(std::string_view name, const char* why) {
    if (error_.empty()) error_ = "field \"" + std::string(name) + "\" " + why;
}

const json* RecordReader::lookup(std::string_view name, bool (json::*isType)() const noexcept, const char* typeName) {
    const json* v = find(name);
    if (v && !(v->*isType)()) {
        fail(name, typeName);
        return nullptr;
    }
    return v;
}

RecordReader& RecordReader::field(std::string_view name, bool& out) {
    if (const json* v = lookup(name, &json::is_boolean, "is not a boolean")) out = v->get<bool>();
    return *this;
}

RecordReader& RecordReader::field(std::string_view name, std::int64_t& out) {
    const json* v = lookup(name, &json::is_number_integer, "is not an integer");
    if (!v) return *this;
    if (auto value = asInt64(*v)) out = *value;
    else fail(name, "is out of range");
    return *this;
}

RecordReader& RecordReader::field(std::string_view name, std::int32_t& out) {
    const json* v = lookup(name, &json::is_number_integer, "is not an integer");
    if (!v) return *this;
    auto value = asInt64(*v);
    if (value && *value >= std::numeric_limits<std::int32_t>::min() &&
        *value <= std::numeric_limits<std::int32_t>::max())
        out = static_cast<std::int32_t>(*value);
    else fail(name, "is out of range");
    return *this;
}

RecordReader& RecordReader::field(std::string_view name, double& out) {
    if (const json* v = lookup(name, &json::is_number, "is not a number")) out = v->get<double>();
    return *this;
}

RecordReader& RecordReader::field(std::string_view name, float& out) {
    const json* v = lookup(name, &json::is_number, "is not a number");
    if (!v) return *this;
    const double value = v->get<double>();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) fail(name, "is out of range");
    else out = static_cast<float>(value);
    return *this;
}

RecordReader& RecordReader::field(std::string_view name, std::string& out) {
    if (const json* v = lookup(name, &json::is_string, "is not a text")) out = v->get<std::string>();
    return *this;
}

}  // namespace sextet
