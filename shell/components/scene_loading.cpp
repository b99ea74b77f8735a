/*
 * Moves on to a fixed scene, either after a real-time wait begun in start or on request.
 */
#include "shell/components/scene_loading.hpp"

#include "engine/core/scene.hpp"

namespace sextet::shell {

void Splash::start() { startRoutine(waitThenLoad()); }

Routine Splash::waitThenLoad() {
    co_await WaitSecondsRealtime{kDelaySeconds};
    SceneManager::loadScene(kNextScene);
}

void SceneLoader::LoadScene(int /*level*/) { SceneManager::loadScene(kScene); }

}  // namespace sextet::shell
