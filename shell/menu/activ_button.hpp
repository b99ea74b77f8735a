#pragma once
// The play button of one carousel box, live only while its box is selected, and the box's
// looping preview video.
#include "engine/core/core.hpp"
#include "engine/render/video.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::menu {

class ActivButton : public Component {
public:
    int curentIndex = 0;        // the last character of the object's name, as a digit
    Ref<ui::Button> bt;
    Ref<VideoPlayer> video;

protected:
    void start() override;
    void update() override;

private:
    void setLive(bool live);
};

class Video : public Component {
protected:
    void start() override;
};

}  // namespace sextet::menu
