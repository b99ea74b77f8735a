#pragma once
// The items the box collects.
#include "engine/core/component.hpp"

namespace sextet::vindrel {

// An item: the box takes it by touching it.
class ItemPickUp final : public Component {
public:
    bool pooled = false;

protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace sextet::vindrel
