#pragma once
// The wall the box stands on, and the moves between walls: flips to the opposite wall, and
// hand-overs at the corners.
#include <vector>

#include "games/common/scene_singleton.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

class ChangeDetector;

class ChangerManager final : public SceneSingleton<ChangerManager, SingletonRule::FoundOnFirstUse> {
public:
    std::vector<SideInfo> Sides;   // one per wall, the floor at index 3
    SideInfo CurrentSide;

    LevelSides Side() const { return CurrentSide.Side; }
    const SideInfo& GetSideInfo() const { return CurrentSide; }
    bool IsVertical() const { return isVerticalSide(CurrentSide.Side); }

    void Change(const ChangeDetector& detector);
    void Change(LevelSides side, bool isFlip, bool smooth);
    void Flip() { Change(CurrentSide.Opposite, true, true); }
    SideInfo GetSide(LevelSides side) const;

    // The four walls of a square tunnel whose box rests `offset` from the centre on each.
    static std::vector<SideInfo> squareTunnel(float offset);

protected:
    void awake() override;
};

// A zone that moves the box onto its wall when the box enters it.
class ChangeDetector final : public Component {
public:
    LevelSides Side = LevelSides::Down;

protected:
    void onTriggerEnter(Collider& other) override;
};

// A corner zone: while the box is inside it, pushing towards the corner hands it to the
// other wall of the corner.
class SideLimitDetector final : public Component {
public:
    LevelSides RightChange = LevelSides::Down;
    LevelSides LeftChange = LevelSides::Left;
    Ref<ChangerManager> CM;

protected:
    void start() override;
    void onTriggerStay(Collider& other) override;
};

}  // namespace sextet::vindrel
