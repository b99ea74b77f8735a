#pragma once
// A named, tagged node of the scene that owns a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace sextet {

class Component;
class Scene;

class GameObject final : public Object {
public:
    // Creates an object in the scene being built, or else the active scene.
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Adds a component; its awake()/onEnable() run now, or when the template or scene being
    // built is complete, so builders can set fields first.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachComponentInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    // The same components in the same order, handed to `f` one by one without building a list.
    template <class T, class F> void forEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) f(*t);
        for (Transform* ch : transform_.children()) ch->gameObject().forEachComponentInChildren<T>(f, includeInactive);
    }
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the active scene; like the engines the games were written for, find() and
    // the tag queries see active objects only. find() accepts a path ("Canvas/Panel/Text").
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Object;
    friend struct CoreAccess;
    friend class Component;
    friend class ComponentEvents;
    GameObject(Scene& scene, std::string name);
    void attach(std::unique_ptr<Component> c);
    // Recomputes which contact hooks no component of the object overrides.
    void refreshDeafContacts();
    void refreshActiveInHierarchy(bool parentActive);
    void markDestroyingTree();
    void runDisable();
    static bool isGone(const Component& c);

    Scene* scene_;
    Transform transform_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool collected_ = false;   // gathered for removal at the end of this frame
    std::uint16_t deafContacts_ = 0;   // contact hooks none of its components overrides
    std::size_t sceneSlot_ = 0;   // place in the scene's list of objects
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sextet
