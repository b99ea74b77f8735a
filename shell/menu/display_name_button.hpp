#pragma once
// The settings' name button: the name the online leaderboard shows for the player. Each tap
// takes the next generated name, so no keyboard is needed and no name offends. Shown only when
// a leaderboard server is configured.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::menu {

class DisplayNameButton : public Component {
public:
    Ref<ui::Text> label;
    void next();   // the button's click

protected:
    void start() override;

private:
    void show();
};

}  // namespace sextet::menu
