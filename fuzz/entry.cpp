// libFuzzer's entry point for the target named by SEXTET_FUZZ_NAME.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_target.hpp"

namespace {

// Aborts on an unknown name, so a misnamed build stops at its first input instead of running
// nothing.
sextet::fuzz::Entry chosen() {
    for (const auto& t : sextet::fuzz::targets())
        if (std::strcmp(t.name, SEXTET_FUZZ_NAME) == 0) return t.entry;
    std::fprintf(stderr, "no fuzz target named %s\n", SEXTET_FUZZ_NAME);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Looked up on the first input only, then reused.
    static const sextet::fuzz::Entry entry = chosen();
    return entry(data, size);
}
