#pragma once
// Templates (object factories) registered by name, instantiate(), and asset files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/gameobject.hpp"

namespace sextet {

// Fills a freshly created root object with children and components. Held by value.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds a copy of the template in the active scene. Components of the copy receive awake()
// and onEnable() once the whole copy exists.
GameObject& instantiate(const Template& t, Transform* parent = nullptr);
GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

class Resources {
public:
    static void registerTemplate(const Template& t);
    // Null (and an error line) when no template has that name.
    static const Template* load(const std::string& name);

    // Asset files live below one root folder: --assets-dir, $SEXTET_ASSETS_DIR, else the
    // folder the build was configured with.
    static void setAssetRoot(std::string path);
    static const std::string& assetRoot();
    // A relative name inside the asset root; absolute names and ".." are refused.
    static std::optional<std::vector<std::uint8_t>> loadBytes(const std::string& name);
    static std::optional<std::string> loadText(const std::string& name);
    static std::optional<std::string> assetPath(const std::string& name);
};

}  // namespace sextet
