/*
 * Creates scene objects, attaches and wakes their components, and carries activity changes from
 * parent to child. Destruction here only flags a subtree; the object is freed when
 * Scene::release() empties its slot. An object stores its index in the scene's list, so release()
 * needs no search, and compact() closes the gaps and renumbers. Lookups walk that list and skip
 * objects being destroyed.
 */
#include "engine/core/gameobject.hpp"

#include <cassert>
#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/core/detail/engine_internals.hpp"

namespace sextet {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this) {
    name_ = std::move(name);
}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, Transform* parent) {
    Engine& e = Engine::get();
    Scene& scene = e.internals().buildingScene ? *e.internals().buildingScene : e.activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(scene, std::move(name)));
    GameObject& go = *owned;
    scene.add(std::move(owned));
    if (parent) go.transform_.setParent(parent, false);
    return go;
}

bool GameObject::isGone(const Component& c) { return c.isDestroying(); }

// A bit survives only if each component lacks that hook: 0b0110 and 0b0011 leave 0b0010. With no
// components the result is 0xFFFF.
void GameObject::refreshDeafContacts() {
    std::uint16_t deaf = 0xFFFF;
    for (const auto& c : components_) deaf &= c->missingContacts_;
    deafContacts_ = deaf;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& comp = *c;
    comp.gameObject_ = this;
    comp.name_ = name_;
    components_.push_back(std::move(c));
    deafContacts_ = 0;   // nothing is known yet of the newcomer's hooks
    Engine& e = Engine::get();
    e.components_.expect(1);
    e.components_.add(comp, comp.liveSlot_);
    // Component is polymorphic, so typeid on the reference yields the concrete class and the
    // component is filed under that type.
    comp.typeList_ = &scene_->componentsOfType(typeid(comp));
    auto& in = e.internals();
    in.expect(comp, e.components_.size());
    // During a build the component waits in pendingAwake; its flag keeps
    // refreshActiveInHierarchy() from waking it early if the object is activated meanwhile.
    if (in.buildDepth > 0) {
        comp.pendingAwake_ = true;
        in.pendingAwake.push_back(&comp);
    } else {
        in.wake(comp);
    }
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_.parent();
    refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::runDisable() {
    for (auto& c : components_) {
        if (c->enableCalled_) {
            Engine::get().internals().markDisabled(*c);
            guarded(*c, "onDisable", [&] { c->onDisable(); });
        }
        // Outside the check, so routines stop even on a component whose enableCalled_ is unset.
        c->stopAllRoutines();
    }
}

// Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
// descent: switching an object off under an inactive parent runs nothing. The new value is stored
// before any hook can read it; an object being destroyed gets the value but no hooks.
void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (Engine::exists() && !destroying_) {
        if (now) {
            auto& in = Engine::get().internals();
            // Components added by an onEnable() wake on their own; removals wait for the
            // end of the frame, so the list only grows while this runs.
            const std::size_t count = components_.size();
            for (std::size_t i = 0; i < count; ++i) {
                Component* c = components_[i].get();
                if (!c->pendingAwake_) in.wake(*c);
            }
        } else {
            runDisable();
        }
    }
    for (Transform* ch : transform_.children()) ch->gameObject().refreshActiveInHierarchy(now);
}

// Object::destroy() queues only the top object, so the flags must reach the descendants here; a
// Ref to one of them then reads null at once.
void GameObject::markDestroyingTree() {
    destroying_ = true;
    for (auto& c : components_) c->destroying_ = true;
    for (Transform* ch : transform_.children()) ch->gameObject().markDestroyingTree();
}

namespace {
bool matchesPath(const GameObject& go, std::string_view path) {
    // "a/b/c": the object is c, its parent b, b's parent a; a leading '/' pins a to the root.
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const Transform* t = &go.transform();
    // Compares names from the last one upwards: for "/a/b" the first pass checks "b" and the
    // second "a", which must then have no parent. Running out of parents earlier is a mismatch.
    while (true) {
        auto slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject().name() != part) return false;
        if (slash == std::string_view::npos) return !rooted || t->parent() == nullptr;
        path = path.substr(0, slash);
        t = t->parent();
    }
}
}  // namespace

GameObject* GameObject::find(std::string_view nameOrPath) {
    if (!Engine::exists()) return nullptr;
    return Engine::get().activeScene().find(nameOrPath);
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    if (!Engine::exists()) return nullptr;
    for (auto& o : Engine::get().activeScene().objects())
        if (o->activeInHierarchy_ && !o->isDestroying() && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!Engine::exists()) return out;
    for (auto& o : Engine::get().activeScene().objects())
        if (o->activeInHierarchy_ && !o->isDestroying() && o->tag_ == tag) out.push_back(o.get());
    return out;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (auto& o : objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        if (isPath ? matchesPath(*o, nameOrPath) : o->name() == nameOrPath) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects())
        if (!o->transform().parent() && !o->isDestroying()) out.push_back(o.get());
    return out;
}

void Scene::add(std::unique_ptr<GameObject> go) {
    go->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(go));
}

// Leaves a null in place so the other objects' slots stay valid. The reset frees go, which must
// not be used afterwards. With 40 slots the 33rd hole triggers compact(), with 100 the 51st.
void Scene::release(GameObject& go) {
    auto& slot = objects_[go.sceneSlot_];
    assert(slot.get() == &go);
    ++holes_;
    slot.reset();
    // Reclaimed once they are half the list, so a scene nobody walks does not grow.
    if (holes_ > 32 && holes_ * 2 > objects_.size()) compact();
}

void Scene::compact() const {
    if (holes_ == 0) return;
    // Erasing keeps the relative order, so find() still returns the earliest added match.
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    holes_ = 0;
}

}  // namespace sextet
