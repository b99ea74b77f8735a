#pragma once
// Behaviour attached to a game object; the engine calls the protected hooks below.
#include <cstdint>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/routine.hpp"

namespace sextet {

class Collider;
class Collision;
class Collider2D;
class Collision2D;

// The hooks the engine calls every frame or physics step, each from its own list.
enum class FrameHook : std::uint8_t { fixedUpdate, update, lateUpdate };
inline constexpr int kFrameHookCount = 3;

// The contact hooks. Their own bodies, like the frame hooks', record that the class does not
// override them, so that a side none of whose components listens is passed over without a
// call (a stay comes every step; a crowd of balls brings enters and exits by the thousand).
enum class ContactHook : std::uint8_t {
    triggerEnter, triggerStay, triggerExit, collisionEnter, collisionStay, collisionExit,
    triggerEnter2D, triggerExit2D, collisionEnter2D, collisionStay2D, collisionExit2D
};

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name(); }
    const std::string& tag() const { return gameObject_->tag(); }
    bool compareTag(std::string_view t) const { return gameObject_->compareTag(t); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && !isDestroying(); }
    // True once start() has run.
    bool started() const { return started_; }

    template <class T> T* getComponent() const { return gameObject_->getComponent<T>(); }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        return gameObject_->getComponentInChildren<T>(includeInactive);
    }
    template <class T> T* getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

    // Runs the routine now up to its first wait. Refused (with a warning) on an inactive object.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The frame hooks' own bodies only record that the class does not override them: the
    // first call takes the component off that hook's list for good. An override has nothing
    // to gain from calling them.
    virtual void update() { markMissing(FrameHook::update); }
    virtual void fixedUpdate() { markMissing(FrameHook::fixedUpdate); }
    virtual void lateUpdate() { markMissing(FrameHook::lateUpdate); }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider&) { markMissing(ContactHook::triggerEnter); }
    virtual void onTriggerStay(Collider&) { markMissing(ContactHook::triggerStay); }
    virtual void onTriggerExit(Collider&) { markMissing(ContactHook::triggerExit); }
    virtual void onCollisionEnter(Collision&) { markMissing(ContactHook::collisionEnter); }
    virtual void onCollisionStay(Collision&) { markMissing(ContactHook::collisionStay); }
    virtual void onCollisionExit(Collision&) { markMissing(ContactHook::collisionExit); }
    virtual void onTriggerEnter2D(Collider2D&) { markMissing(ContactHook::triggerEnter2D); }
    virtual void onTriggerExit2D(Collider2D&) { markMissing(ContactHook::triggerExit2D); }
    virtual void onCollisionEnter2D(Collision2D&) { markMissing(ContactHook::collisionEnter2D); }
    virtual void onCollisionStay2D(Collision2D&) { markMissing(ContactHook::collisionStay2D); }
    virtual void onCollisionExit2D(Collision2D&) { markMissing(ContactHook::collisionExit2D); }
    // A press of the primary pointer on this object's collider.
    virtual void onPointerDown() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // An engine module's base class (renderer, light, ...) names, in its constructor, the
    // list the module keeps of its enabled components; the core keeps the component in it
    // exactly while onEnable() has run without onDisable(), whatever subclasses override.
    void joinEnabledList(Registry<Component>& list) { moduleList_ = &list; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentEvents;
    friend struct CoreAccess;
    static constexpr std::uint8_t bit(FrameHook h) { return static_cast<std::uint8_t>(1u << static_cast<int>(h)); }
    void markMissing(FrameHook h) { missingHooks_ |= bit(h); }
    bool overrides(FrameHook h) const { return (missingHooks_ & bit(h)) == 0; }
    static constexpr std::uint16_t bit(ContactHook h) { return static_cast<std::uint16_t>(1u << static_cast<int>(h)); }
    void markMissing(ContactHook h);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // onEnable ran without a matching onDisable
    bool pendingAwake_ = false;
    std::uint8_t missingHooks_ = 0;   // frame hooks found not overridden
    std::uint16_t missingContacts_ = 0;   // contact hooks found not overridden
    RoutineState* routines_ = nullptr;   // live routines owned, newest first
    std::int32_t startSlot_ = -1; // place in the engine's list of components awaiting start()
    RegistrySlot hookSlots_[kFrameHookCount];
    RegistrySlot liveSlot_;       // every live component
    RegistrySlot typeSlot_;       // enabled components of this exact class, in the scene
    Registry<Component>* typeList_ = nullptr;
    RegistrySlot moduleSlot_;
    Registry<Component>* moduleList_ = nullptr;
};

namespace detail {
class ContactTracker;
class ContactTracker2D;
class PointerPicking;
}  // namespace detail

// How the engine modules that deliver contacts (the physics worlds) and presses (picking)
// reach the protected hooks: theirs alone, so scene code never fires another object's hook.
class ComponentEvents {
public:
    // False once every component of the object is known not to override the hook.
    static bool hears(const GameObject& go, ContactHook h);

private:
    friend class detail::ContactTracker;
    friend class detail::ContactTracker2D;
    friend class detail::PointerPicking;
    static void triggerEnter(Component& c, Collider& o) { c.onTriggerEnter(o); }
    static void triggerStay(Component& c, Collider& o) { c.onTriggerStay(o); }
    static void triggerExit(Component& c, Collider& o) { c.onTriggerExit(o); }
    static void collisionEnter(Component& c, Collision& o) { c.onCollisionEnter(o); }
    static void collisionStay(Component& c, Collision& o) { c.onCollisionStay(o); }
    static void collisionExit(Component& c, Collision& o) { c.onCollisionExit(o); }
    static void triggerEnter2D(Component& c, Collider2D& o) { c.onTriggerEnter2D(o); }
    static void triggerExit2D(Component& c, Collider2D& o) { c.onTriggerExit2D(o); }
    static void collisionEnter2D(Component& c, Collision2D& o) { c.onCollisionEnter2D(o); }
    static void collisionStay2D(Component& c, Collision2D& o) { c.onCollisionStay2D(o); }
    static void collisionExit2D(Component& c, Collision2D& o) { c.onCollisionExit2D(o); }
    static void pointerDown(Component& c) { c.onPointerDown(); }
};

}  // namespace sextet
