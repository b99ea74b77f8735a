#pragma once
// Components whose only job is to move on to another scene.
#include "engine/core/component.hpp"

namespace sextet::shell {

// Shows its scene for a few seconds, then goes on to Vindrel. The wait is a routine on real
// time, so the frame loop (and whatever the splash animates) keeps running meanwhile.
class Splash final : public Component {
public:
    static constexpr float kDelaySeconds = 3.0f;
    static constexpr const char* kNextScene = "Game_Vindrel";

protected:
    void start() override;

private:
    Routine waitThenLoad();
};

// Loads "MainGame" whatever level it is asked for; a build without that scene logs the
// engine's "not registered" error and stays where it is.
class SceneLoader final : public Component {
public:
    static constexpr const char* kScene = "MainGame";

    void LoadScene(int level);
};

}  // namespace sextet::shell
