/*
 * Checks the binary record format and the field reader on top of it. A second, separate
 * implementation of the framing builds expected bytes and wraps hand-made payloads with a correct
 * checksum, so that bad content gets as far as the payload checks. The decoder is then fed
 * truncated, altered, random and crafted input, and must refuse each with a reason. The last part
 * reads single fields into variables and checks that missing or unsuitable values leave them
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;
using json = nlohmann::json;

namespace {

constexpr std::string_view kMagic = "TST1";

// The documented layout, built independently of the encoder so tests can frame any payload.
std::uint32_t crc32(const std::vector<std::uint8_t>& bytes) {
    // This is the usual reflected CRC-32: start with all bits set, take each byte from its lowest
    // bit, and invert the result at the end.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        // Each of the eight rounds shifts out one bit and mixes in the polynomial when that bit
        // was 1.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // The lowest byte goes first, so version 3 becomes 03 00 00 00 whatever the machine's own byte
    // order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The result holds the magic at bytes 0 to 3, the version at 4, the payload size at 8, the
// checksum at 12 and the payload from 16 on.
std::vector<std::uint8_t> frame(std::uint32_t version, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    putWord(out, version);
    putWord(out, static_cast<std::uint32_t>(payload.size()));
    // Copied before the checksum is added, because the checksum covers the magic, version, size
    // and payload but not itself.
    std::vector<std::uint8_t> covered = out;
    covered.insert(covered.end(), payload.begin(), payload.end());
    putWord(out, crc32(covered));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Holds the values most likely to be altered on the way: both 64-bit limits, 2^31 + 5 just past
// the signed 32-bit range, a fraction, UTF-8 text, and nested and empty containers.
json sampleFields() {
    return {{"big", std::int64_t{1} << 40},
            {"max", std::numeric_limits<std::int64_t>::max()},
            {"min", std::numeric_limits<std::int64_t>::min()},
            {"above31", (std::int64_t{1} << 31) + 5},
            {"negative", -1},
            {"flag", false},
            {"ratio", 0.1},
            {"text", "Brakka \xE2\x9C\x93"},
            {"list", {1, 2, 3}},
            {"nested", {{"inner", true}}},
            {"empty", json::object()}};
}

TEST(Record, LayoutIsMagicHeaderThenCborMap) {
    const json fields = sampleFields();
    EXPECT_EQ(encodeRecord(kMagic, 3, fields), frame(3, json::to_cbor(fields)))
        << "files written by earlier runs depend on this layout";
}

TEST(Record, RoundTripKeepsEveryValueExactly) {
    const json fields = sampleFields();
    auto record = decodeRecord(encodeRecord(kMagic, 7, fields), kMagic);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, 7);
    EXPECT_EQ(record->fields, fields);
    // The JSON library compares an integer with a float by converting, so the limits are also read
    // back as 64-bit integers.
    EXPECT_EQ(record->fields["max"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(record->fields["min"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
}

TEST(Record, EveryTruncationIsRejected) {
    const auto bytes = encodeRecord(kMagic, 1, sampleFields());
    // Runs from no bytes at all up to one short of the full record, so cuts inside the magic, the
    // header and the payload are all tried.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(decodeRecord(std::span(bytes).first(n), kMagic, &error)) << "accepted " << n << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

TEST(Record, EverySingleBitFlipIsRejected) {
    const auto good = encodeRecord(kMagic, 1, {{"score", 1234}, {"on", true}});
    for (std::size_t i = 0; i < good.size() * 8; ++i) {
        auto bytes = good;
        // The bit number splits into a byte and a position: bit 19 is bit 3 of byte 2. Header bits
        // are included, which is why the checksum has to cover the version as well.
        bytes[i / 8] ^= static_cast<std::uint8_t>(1u << (i % 8));
        EXPECT_FALSE(decodeRecord(bytes, kMagic)) << "bit " << i;
    }
}

TEST(Record, RandomGarbageIsRejected) {
    // The fixed seed gives the same inputs in every run, so a round that fails can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> bytes(rng() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        // Even rounds get a valid magic so that the later checks are reached too. Inputs are 0 to
        // 63 bytes long, and the size test keeps the copy from running past a very short one.
        if (round % 2 == 0 && bytes.size() >= kMagic.size())
            std::copy(kMagic.begin(), kMagic.end(), bytes.begin());   // past the magic check
        EXPECT_FALSE(decodeRecord(bytes, kMagic)) << "round " << round;
    }
}

struct RejectCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Only a part of the message, so the wording around it may change without breaking the case.
    const char* reason;
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

class RecordReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RecordReject, SaysWhy) {
    std::string error;
    EXPECT_FALSE(decodeRecord(GetParam().bytes, kMagic, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

std::vector<std::uint8_t> withTrailingByte() {
    auto bytes = encodeRecord(kMagic, 1, {{"a", 1}});
    // The extra byte comes after the finished record, so the size in the header does not count it.
    bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> deepArrays(int depth) {
    // In CBOR 0x81 opens an array of one item, and the zero added below fills the innermost. The
    // payload is therefore well formed, and its depth is the only ground for refusing it.
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(depth), 0x81);   // [[[...
    payload.push_back(0x00);
    return frame(1, payload);
}

// A one-field map whose value opens indefinite-length texts inside each other: the parser
// would recurse once per byte.
std::vector<std::uint8_t> nestedIndefiniteTexts(int depth) {
    std::vector<std::uint8_t> payload{0xA1};
    payload.insert(payload.end(), static_cast<std::size_t>(depth), 0x7F);
    return frame(1, payload);
}

// Several payloads start with 0xA1, 0x61, 'a', a map of one entry with the key "a", so the fault
// lies in what follows. The two huge cases declare a length of eight bytes with almost no data
// behind it; the decoder has to compare that length with the bytes left instead of reserving room
// for it. DeepNesting must likewise end in an error and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RecordReject,
    ::testing::Values(
        RejectCase{"WrongMagic", encodeRecord("OTHR", 1, {{"a", 1}}), "not a TST1 record"},
        RejectCase{"Empty", {}, "truncated"},
        RejectCase{"TrailingBytes", withTrailingByte(), "unexpected bytes"},
        RejectCase{"NotAMap", frame(1, json::to_cbor(json::array({1, 2}))), "not a field map"},
        RejectCase{"BadCbor", frame(1, {0xFF, 0x00}), "indefinite-length"},
        RejectCase{"HugeDeclaredArray", frame(1, {0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                   "longer than the input"},
        RejectCase{"HugeDeclaredText", frame(1, {0xA1, 0x61, 'a', 0x7B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                   "longer than the input"},
        RejectCase{"DeepNesting", deepArrays(200000), "nests deeper"},
        RejectCase{"NestedIndefiniteTexts", nestedIndefiniteTexts(100000), "indefinite-length"},
        RejectCase{"IndefiniteMap", frame(1, {0xBF, 0x61, 'a', 0x01, 0xFF}), "indefinite-length"},
        RejectCase{"IndefiniteBytes", frame(1, {0xA1, 0x61, 'a', 0x5F, 0x41, 0x00, 0xFF}), "indefinite-length"},
        RejectCase{"Tagged", frame(1, {0xA1, 0x61, 'a', 0xC1, 0x01}), "tag"},
        RejectCase{"ReservedHead", frame(1, {0xA1, 0x61, 'a', 0x1C}), "reserved"},
        RejectCase{"ShortHead", frame(1, {0xA1, 0x61, 'a', 0x1A, 0x00}), "inside an item head"},
        RejectCase{"MissingValue", frame(1, {0xA1, 0x61, 'a'}), "ends inside an item"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Record, FileRoundTripAndMissingFile) {
    TempFolder dir;
    ASSERT_TRUE(writeRecordFile(dir / "rec", kMagic, 2, {{"a", 5}}));
    auto record = readRecordFile(dir / "rec", kMagic);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fields, json({{"a", 5}}));
    std::string error;
    EXPECT_FALSE(readRecordFile(dir / "none", kMagic, &error));
    // The path must be in the message, so a log line tells which file was missing.
    EXPECT_NE(error.find(dir / "none"), std::string::npos) << error;
}

// ---- RecordReader

enum class Mode : std::int32_t { A = 0, B = 1 };

// The starting values are unlike those in the tests' JSON, and apart from mode none is zero or
// empty, so both a wrong write and a reset would be noticed.
struct Target {
    bool flag = true;
    std::int32_t small = 11;
    std::int64_t large = 22;
    float ratio = 0.5f;
    std::string text = "keep";
    Mode mode = Mode::A;
};

// All six fields are visited each time, even after one has failed, so later calls must cope with a
// reader already in error.
void readAll(RecordReader& r, Target& t) {
    r.field("flag", t.flag).field("small", t.small).field("large", t.large);
    r.field("ratio", t.ratio).field("text", t.text).field("mode", t.mode);
}

TEST(RecordReader, ReadsPresentFieldsAndKeepsMissingOnes) {
    // Only small, large and mode are present. The value 2^33 fits only the 64-bit variable, and
    // the number 1 must arrive as the enum value B.
    const json fields = {{"small", -7}, {"large", std::int64_t{1} << 33}, {"mode", 1}, {"unknown", "ignored"}};
    Target t;
    RecordReader r(fields);
    readAll(r, t);
    EXPECT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(t.small, -7);
    EXPECT_EQ(t.large, std::int64_t{1} << 33);
    EXPECT_EQ(t.mode, Mode::B);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.ratio, 0.5f);
    EXPECT_EQ(t.text, "keep");
}

struct BadField {
    const char* name;
    json fields;
    const char* reason;
    friend void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }
};

class RecordReaderBad : public ::testing::TestWithParam<BadField> {};

TEST_P(RecordReaderBad, FailsAndLeavesTheVariable) {
    Target t;
    RecordReader r(GetParam().fields);
    // The bad field is followed by calls for fields that are missing; these must not clear the
    // failure or replace its message. With flag set to 1, for example, the very first call fails
    // and five more come after it.
    readAll(r, t);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find(GetParam().reason), std::string::npos) << r.error();
    const Target untouched;
    EXPECT_EQ(t.flag, untouched.flag);
    EXPECT_EQ(t.small, untouched.small);
    EXPECT_EQ(t.large, untouched.large);
    EXPECT_EQ(t.text, untouched.text);
    EXPECT_EQ(t.mode, untouched.mode);
}

// The range cases lie just outside the limits: 2147483648 is one above the 32-bit maximum and
// -2147483649 one below the minimum. The largest unsigned 64-bit number is still an integer, so it
// is out of range and not of the wrong type. A fraction such as 3.5 is refused, not rounded.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordReaderBad,
    ::testing::Values(BadField{"BoolAsNumber", {{"flag", 1}}, "\"flag\" is not a boolean"},
                      BadField{"IntAsText", {{"small", "3"}}, "\"small\" is not an integer"},
                      BadField{"IntAsFloat", {{"small", 3.5}}, "\"small\" is not an integer"},
                      BadField{"Int32Overflow", {{"small", std::int64_t{1} << 31}}, "\"small\" is out of range"},
                      BadField{"Int32Underflow", {{"small", -(std::int64_t{1} << 31) - 1}}, "\"small\" is out of range"},
                      BadField{"Int64Overflow", {{"large", std::numeric_limits<std::uint64_t>::max()}}, "\"large\" is out of range"},
                      BadField{"EnumAsText", {{"mode", "B"}}, "\"mode\" is not an integer"},
                      BadField{"TextAsNumber", {{"text", 5}}, "\"text\" is not a text"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
