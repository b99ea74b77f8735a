#pragma once
// The shop's smaller pieces: the preview firing from the shown gun, the chosen ball on its
// display points, parts that follow their parent's colour, spinners, the buttons the shop
// enables, the lock and price over locked items and the purchase flash. The shop's keys are in
// keyboard.hpp.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/pacing.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "games/brakka/rules/price_lists.hpp"

namespace sextet::brakka {

// On each muzzle of the shop's guns: ten balls a second, outward from the character.
class RotateSpawnBall final : public Component {
public:
    Cadence timeToBall{0.1};
    float timeSpawnBall = 0.1f;

protected:
    void start() override;
    void update() override;
};

// Shows the chosen ball, in its colour, standing on each display point.
class CreateNewBallShop final : public Component {
public:
    std::vector<Ref<GameObject>> place;

protected:
    void onEnable() override;
    void start() override;

private:
    void rebuild();
    const Template* builtFor_ = nullptr;   // the ball the shown ones were built from
    std::vector<Ref<GameObject>> shown_;
};

class ChangeColor final : public Component {
protected:
    void start() override;
    void update() override;

private:
    void follow();
};

class RotatePlayer final : public Component {
protected:
    void update() override;
};

class RotateLock final : public Component {
protected:
    void update() override;
};

// Enables the buttons tagged "bShop" once the shop has started.
class Shop final : public Component {
public:
    void EnableButtons();

protected:
    void start() override;

private:
    std::vector<Ref<GameObject>> buttons_;
};

// Over a shop item (following it): a lock and the price while it is not owned, and the item's
// parts dimmed.
class ShopItemLook final : public Component {
public:
    enum class Kind { Character, Gun, Ball, Colour };
    Kind kind = Kind::Character;
    Ref<GameObject> target;
    std::string name;    // characters and balls
    int id = 0;          // guns (barrels - 1) and colours (palette index)
    int cost = 0;
    Vec3 offset{0, 0, 0};
    Ref<GameObject> lock;
    Ref<TextMesh> price;

protected:
    void lateUpdate() override;

private:
    bool owned() const;
    int shownState_ = -1;
};

// A flash that fades out by itself and then hides: the white screen after a purchase, the
// note after a refused one. Fades the object's own graphic from `peak` alpha.
class ScreenFlash final : public Component {
public:
    float seconds = 0.35f;
    float peak = 0.6f;

protected:
    void onEnable() override;
    void update() override;

private:
    float left_ = 0;
};

}  // namespace sextet::brakka
