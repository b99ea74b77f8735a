#pragma once
// A list of sounds played by index where the object stands.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"

namespace sextet::vindrel {

class PlayAudio final : public Component {
public:
    std::vector<ClipRef> Clips;
    void Play(int id);   // an index past the list plays nothing
};

}  // namespace sextet::vindrel
