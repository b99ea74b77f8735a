#pragma once
// Base of everything the scene owns, and the checked reference components keep across frames.
#include <cstdint>
#include <memory>
#include <string>

namespace sextet {

class GameObject;
class Component;

// Shared between an object and every Ref to it; cleared when the object is removed.
struct ObjectLink {
    class Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::uint64_t instanceId() const { return id_; }
    // True once destroy() was called; the object is removed at the end of the frame.
    bool isDestroying() const { return destroying_; }

    // Deferred destruction (end of this frame, or after `delay` seconds of game time).
    static void destroy(GameObject* go, float delay = 0.0f);
    static void destroy(Component* c, float delay = 0.0f);
    static void destroy(GameObject& go, float delay = 0.0f) { destroy(&go, delay); }
    static void destroy(Component& c, float delay = 0.0f) { destroy(&c, delay); }

    const std::shared_ptr<ObjectLink>& link() const { return link_; }

protected:
    std::string name_;

private:
    friend class Engine;
    friend class GameObject;
    friend struct CoreAccess;
    std::uint64_t id_;
    bool destroying_ = false;
    std::shared_ptr<ObjectLink> link_;
};

// A weak reference that reads as null once its object has been removed (or marked for removal).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* t) {
        if (t) link_ = t->link();
    }
    Ref(T& t) : link_(t.link()) {}
    template <class U> Ref(const Ref<U>& other) : link_(other.rawLink()) {
        static_assert(std::is_base_of_v<T, U>);
    }

    T* get() const {
        if (!link_ || !link_->object || link_->object->isDestroying()) return nullptr;
        return static_cast<T*>(link_->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::shared_ptr<ObjectLink>& rawLink() const { return link_; }

private:
    std::shared_ptr<ObjectLink> link_;
};

}  // namespace sextet
