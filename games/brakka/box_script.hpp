#pragma once
// One box of the lane (row markers included): its value and colour band, its sideways or
// vertical motion, falling one layer into a gap, and breaking when its value is used up.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::brakka {

class BoxScript final : public Component {
public:
    static const std::string sBox, sMoving_Box, sDownUp_Box, sEmptyBox;
    static Rng rand;      // draws box values; seeded from the clock once per process
    static float range;   // the shared value range R
    // Colours by the row's value range instead of the hits a box needs (a graphics option;
    // off by default). Read from the preference store when the scene starts.
    static bool bandsByValue;

    std::int64_t pointNumber = 0;
    float ownSpeed = 0;
    std::int32_t colorIndex = 1, colorIndexSave = 1;
    bool first = false;
    bool downTransform = false;
    float tempY = 0;
    float moveXY = -1.5f;
    std::shared_ptr<Material> c1, c2, c3, c4;   // body per band
    std::shared_ptr<Material> e1, e2, e3, e4;   // break effect per band
    Ref<TextMesh> number;
    Template effectBox;
    Ref<MeshRenderer> rendererMain;

    // Rewrites the value text and the colour band (after a ball hit).
    void color();
    // The body material of the band the box shows now.
    const std::shared_ptr<Material>& bandMaterial() const { return bodyMaterial(colorIndex); }
    // What the bands are worked out from now: the turret's damage a hit (four times the level
    // under quad damage), or -1 for the value range.
    static std::int64_t bandBasis();
    void finishBox();

    // Seeds `rand` from the wall clock unless something (a test) seeded it already.
    static void seedOnce();
    static void seed(std::uint64_t s);

protected:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    // The box start: on its first frame, and on the first frame after each reuse from the pool.
    void begin();
    bool beginDue_ = false;
    std::int64_t shownBasis_ = 0;   // the band basis the colour was worked out from
    void fall();
    void sweep();
    void bob();
    const std::shared_ptr<Material>& bodyMaterial(int band) const;
    const std::shared_ptr<Material>& effectMaterial(int band) const;
    bool isMarker() const;
};

// The burst left by a broken box (or turret): plays its sound, then removes itself.
class DestroyBoxEffect final : public Component {
public:
    float secondsLeft = 3;   // seconds left
    ClipRef clip;

protected:
    void onEnable() override;
    void update() override;
};

}  // namespace sextet::brakka
