/*
 * Demangles the compiler's type name, falls back to the raw one if that fails, and strips the
 * enclosing namespaces.
 */
#include "games/common/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace sextet {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces are dropped; template arguments (which may hold "::") are kept whole.
    const std::size_t open = name.find('<');
    // Searching backwards from the '<' skips any "::" in the arguments: "a::Box<b::C>" gives
    // "Box<b::C>".
    const std::size_t cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace sextet
