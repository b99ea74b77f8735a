#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"

namespace sextet {
namespace {

// Writes the preference store when a player could lose it: leaving a scene, going to the
// background, quitting, and every real second while it has unsaved changes.
class StorageSystem final : public System {
public:
    void frameEnd() override {
        if (!Prefs::isDirty()) return;
        const float now = Time::realtimeSinceStartup();
        if (now - lastWrite_ < Prefs::kAutosaveInterval) return;
        // A failed write waits for the next interval too, so a full disk is not hammered.
        lastWrite_ = now;
        Prefs::saveInBackground();
    }
    void sceneWillUnload(Scene&) override { Prefs::saveInBackground(); }
    void applicationPause(bool paused) override {
        if (paused) Prefs::saveInBackground();
    }
    // Quitting waits for every queued save, of the profile and the boards too.
    void applicationQuit() override {
        Prefs::saveInBackground();
        waitForSaves();
    }

private:
    float lastWrite_ = 0.0f;   // real seconds of this engine's clock
};

}  // namespace

void installStorage() { Engine::get().system<StorageSystem>(); }

}  // namespace sextet
