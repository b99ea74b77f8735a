/*
 * Builds a tagged main camera with the caller's background colour and a 60 field of view; its
 * position is left alone here.
 */
#include "games/numora/scene_camera.hpp"

#include "engine/camera/camera.hpp"

namespace sextet::numora {

GameObject& makeSceneCamera(Color background) {
    GameObject& go = GameObject::create("Main Camera");
    go.setTag("MainCamera");
    auto& cam = go.addComponent<sextet::Camera>();
    cam.backgroundColor = background;
    cam.fieldOfView = 60;
    return go;
}

}  // namespace sextet::numora
