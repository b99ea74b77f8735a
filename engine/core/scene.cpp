#include "engine/core/scene.hpp"

#include <algorithm>
#include <map>

#include "engine/core/detail/engine_internals.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/core/screen.hpp"

namespace sextet {
namespace {
std::map<std::string, SceneBuilder>& registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}
const std::string noScene;

// Collects the object and its descendants, children first, so parents outlive their children;
// each once, though a child may also have been destroyed on its own.
void collectTree(GameObject& go, std::vector<GameObject*>& out) {
    if (CoreAccess::collected(go)) return;
    for (Transform* ch : go.transform().children()) collectTree(ch->gameObject(), out);
    CoreAccess::collected(go) = true;
    out.push_back(&go);
}
}  // namespace

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    registry()[name] = std::move(builder);
}

bool SceneManager::isRegistered(const std::string& name) { return registry().count(name) > 0; }

std::vector<std::string> SceneManager::registeredScenes() {
    std::vector<std::string> out;
    for (auto& [name, b] : registry()) out.push_back(name);
    return out;
}

bool SceneManager::loadScene(const std::string& name) {
    if (!isRegistered(name)) {
        Log::error("scene '", name, "' is not registered; staying in '", activeSceneName(), "'");
        return false;
    }
    if (!Engine::exists()) return false;
    // A further request made before the load happens replaces this one.
    Engine::get().internals().pendingScene = name;
    return true;
}

const std::string& SceneManager::activeSceneName() {
    // The reference belongs to the active scene, so copy the name if it must survive a load.
    return Engine::exists() ? Engine::get().activeScene().name() : noScene;
}

Scene& SceneManager::activeScene() { return Engine::get().activeScene(); }

void Engine::Internals::wake(Component& c) {
    CoreAccess::pendingAwake(c) = false;
    if (c.isDestroying() || !c.gameObject().activeInHierarchy()) return;
    if (!CoreAccess::awoken(c)) {
        // Set before the call, so awake() runs once per component even if the call fails or leads
        // back here.
        CoreAccess::awoken(c) = true;
        guarded(c, "awake", [&] { CoreAccess::awake(c); });
    }
    // awake() may have deactivated the object or disabled the component.
    if (c.enabled() && c.gameObject().activeInHierarchy() && !CoreAccess::enableCalled(c) && !c.isDestroying()) {
        markEnabled(c);
        guarded(c, "onEnable", [&] { CoreAccess::onEnable(c); });
    }
}

void Engine::Internals::flushAwakes() {
    // Per component in creation order, awake() then onEnable(), as the classic engines do.
    while (!pendingAwake.empty()) {
        std::vector<Component*> batch;
        // The batch is taken out first because awake() and onEnable() can queue more components;
        // those are woken by the next round.
        batch.swap(pendingAwake);
        for (Component* c : batch) wake(*c);
    }
}

void Engine::processDestroyQueue() {
    auto& in = *internals_;
    // Timed destroys that are due join the queue.
    in.delayedDestroy.takeDue(clock_->time + 1e-9, in.dueDestroys);
    for (auto& d : in.dueDestroys) {
        Object* o = d.link->object;
        // The link outlives its object: releaseObjects() nulls the pointer, so a timed destroy of
        // an object already gone is dropped.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) Object::destroy(go);
        else if (auto* c = dynamic_cast<Component*>(o)) Object::destroy(c);
    }
    in.dueDestroys.clear();
    // The batch and object lists keep their capacity: churn every frame allocates nothing here.
    auto& batch = in.destroyBatch;
    auto& objects = in.destroyObjects;
    while (!in.destroyQueue.empty()) {
        batch.clear();
        // Callbacks below may queue more destroys; they land in the emptied queue and are handled
        // by the next round.
        batch.swap(in.destroyQueue);
        objects.clear();
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                collectTree(*go, objects);   // may repeat a child that was destroyed on its own
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                // onDisable() is owed only after onEnable(), and onDestroy() only after awake().
                if (CoreAccess::enableCalled(*c)) {
                    in.markDisabled(*c);
                    guarded(*c, "onDisable", [&] { CoreAccess::onDisable(*c); });
                }
                c->stopAllRoutines();
                if (CoreAccess::awoken(*c)) guarded(*c, "onDestroy", [&] { CoreAccess::onDestroy(*c); });
                // These lists must let go of the component before the last erase below, which
                // frees it.
                in.forget(*c);
                components_.remove(CoreAccess::liveSlot(*c));
                if (CoreAccess::pendingAwake(*c)) std::erase(in.pendingAwake, c);
                auto& owned = CoreAccess::components(c->gameObject());
                std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        // The whole batch of objects gets its callbacks before the first one is freed, so a
        // callback can still reach the others.
        for (GameObject* go : objects) {
            CoreAccess::runDisable(*go);
            for (auto& c : CoreAccess::components(*go))
                if (CoreAccess::awoken(*c)) guarded(*c, "onDestroy", [&] { CoreAccess::onDestroy(*c); });
        }
        releaseObjects(objects);
    }
}

void Engine::releaseObjects(const std::vector<GameObject*>& objects) {
    if (objects.empty()) return;
    auto& in = *internals_;
    // Detaching and unlinking the whole set first makes the order of freeing irrelevant;
    // unloadScene() may pass objects in creation order, with parents before their children.
    for (GameObject* go : objects) {
        go->transform().setParent(nullptr, false);
        go->link()->object = nullptr;
        for (auto& c : CoreAccess::components(*go)) {
            c->stopAllRoutines();
            c->link()->object = nullptr;
            in.forget(*c);
            components_.remove(CoreAccess::liveSlot(*c));
            if (CoreAccess::pendingAwake(*c)) std::erase(in.pendingAwake, c.get());
        }
    }
    for (GameObject* go : objects) go->scene().release(*go);
}

void Engine::unloadScene() {
    if (!scene_) return;
    eachSystem([&](System& s) { s.sceneWillUnload(*scene_); });
    // onDestroy() may create objects (debris, popups); they belong to the dying scene too.
    constexpr int kTeardownPasses = 8;
    // An object spawned by onDestroy() in the first pass is destroyed in the second; if objects
    // remain after 8 passes, the forced release below ends it.
    for (int pass = 0; pass < kTeardownPasses && !scene_->objects().empty(); ++pass) {
        for (GameObject* root : scene_->rootObjects()) Object::destroy(root);
        processDestroyQueue();
    }
    if (!scene_->objects().empty()) {
        Log::error("scene '", scene_->name(), "' kept creating objects while it was unloaded");
        std::vector<GameObject*> rest;
        for (auto& o : scene_->objects()) rest.push_back(o.get());
        releaseObjects(rest);   // without callbacks: they are what keeps making more
    }
    internals_->delayedDestroy.clear();
    // Routines whose owners are gone were stopped with them; drop the records.
    internals_->compactRoutines();
}

void Engine::buildScene(const std::string& name) {
    auto& builder = registry().at(name);
    eachSystem([&](System& s) { s.sceneWillLoad(name); });
    // A frame-rate cap is the business of the scene that sets it; the next starts without.
    Application::targetFrameRate = -1;
    scene_ = std::make_unique<Scene>(name);
    internals_->buildingScene = scene_.get();
    ++internals_->buildDepth;
    guardedCall([&] { builder(*scene_); }, "building scene '", name, "'");
    --internals_->buildDepth;
    internals_->buildingScene = nullptr;
    internals_->flushAwakes();
    eachSystem([&](System& s) { s.sceneLoaded(*scene_); });
}

void Engine::loadPendingScene() {
    if (!internals_->pendingScene) return;
    std::string name = *internals_->pendingScene;
    // Cleared before the unload, so a loadScene() call made during teardown or building is kept
    // for the next load.
    internals_->pendingScene.reset();
    unloadScene();
    buildScene(name);
}

}  // namespace sextet
