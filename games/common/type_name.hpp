#pragma once
// The unqualified, readable name of a type ("GameManager"), for object names and log lines.
#include <string>
#include <typeinfo>

namespace sextet {

std::string readableTypeName(const std::type_info& type);
template <class T> const std::string& typeNameOf() {
    static const std::string name = readableTypeName(typeid(T));
    return name;
}

}  // namespace sextet
