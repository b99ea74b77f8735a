#pragma once
// Scenes are builder functions registered by name; loads take effect at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/gameobject.hpp"
#include "engine/core/registry.hpp"

namespace sextet {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> rootObjects() const;
    // Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const {
        compact();
        return objects_;
    }
    // By name or path, active objects only.
    GameObject* find(std::string_view nameOrPath) const;

    // Enabled components on active objects that are T or derive from it (none pending
    // destruction). Costs the number of component classes in the scene plus the matches.
    template <class T> std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& list : byType_) {
            if (list->empty() || !dynamic_cast<T*>(&(*list)[0])) continue;
            for (std::size_t i = 0; i < list->size(); ++i) {
                Component& c = (*list)[i];
                if (!c.isDestroying()) out.push_back(dynamic_cast<T*>(&c));
            }
        }
        return out;
    }
    template <class T> T* findComponent() const {
        for (const auto& list : byType_) {
            if (list->empty() || !dynamic_cast<T*>(&(*list)[0])) continue;
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!(*list)[i].isDestroying()) return dynamic_cast<T*>(&(*list)[i]);
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend struct CoreAccess;
    // The list of enabled components whose class is exactly `type`.
    Registry<Component>& componentsOfType(std::type_index type);
    void add(std::unique_ptr<GameObject> go);
    // Frees the object at once; its empty place goes at the next walk over the objects, so a
    // removal costs the same in any scene.
    void release(GameObject& go);
    void compact() const;

    std::string name_;
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::size_t holes_ = 0;   // freed places in objects_
    std::vector<std::unique_ptr<Registry<Component>>> byType_;
    std::unordered_map<std::type_index, Registry<Component>*> typeLookup_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Registration works before the engine boots (the app registers every scene at start-up).
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool isRegistered(const std::string& name);
    static std::vector<std::string> registeredScenes();
    // Takes effect at the end of the frame; an unknown name logs an error and changes nothing.
    static bool loadScene(const std::string& name);
    static const std::string& activeSceneName();
    static Scene& activeScene();
};

}  // namespace sextet
