#pragma once
// The writer thread's view for readers: content handed over but not yet renamed into place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sextet::detail {

// The newest content handed over for the path and not yet on disk, or null.
std::shared_ptr<const std::vector<std::uint8_t>> pendingSave(const std::string& path);

}  // namespace sextet::detail
