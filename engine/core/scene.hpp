#pragma once
// Scenes are builder functions registered by name; loads take effect at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/gameobject.hpp"

namespace sextet {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // By name or path, active objects only.
    GameObject* find(std::string_view nameOrPath) const;

private:
    friend class GameObject;
    friend class Engine;
    friend struct CoreAccess;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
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
