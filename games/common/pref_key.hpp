#pragma once
// A preference named once with its type and default, over the engine's preference store:
//   constexpr PrefKey<int> kHighscore{"highscore", 0};
//   kHighscore.set(kHighscore.get() + 1);
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/storage/prefs.hpp"

namespace sextet {

template <class T> struct PrefKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the preference store holds ints, floats and strings");

    std::string_view key;
    T defaultValue{};

    // The stored value, or the default when the key is missing or holds another type.
    T get() const {
        if constexpr (std::is_same_v<T, int>) return Prefs::getInt(name(), defaultValue);
        else if constexpr (std::is_same_v<T, float>) return Prefs::getFloat(name(), defaultValue);
        else return Prefs::getString(name(), defaultValue);
    }
    void set(const T& value) const {
        if constexpr (std::is_same_v<T, int>) Prefs::setInt(name(), value);
        else if constexpr (std::is_same_v<T, float>) Prefs::setFloat(name(), value);
        else Prefs::setString(name(), value);
    }
    bool exists() const { return Prefs::hasKey(name()); }
    void erase() const { Prefs::deleteKey(name()); }

private:
    std::string name() const { return std::string(key); }
};

}  // namespace sextet
