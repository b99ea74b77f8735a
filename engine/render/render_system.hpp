#pragma once
// The renderer's place in the frame: the scene is drawn in the render phase (after
// lateUpdate), screen widgets queue Draw2D commands in the widgets phase, and the queue is
// drawn over the scene in the present phase. Without a backend (headless runs and tests)
// nothing is drawn and each frame's Draw2D commands are dropped when the next frame starts.
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/draw2d.hpp"

namespace sextet {

class Light;

namespace detail {

class DrawList;

class Backend {
public:
    virtual ~Backend() = default;
    virtual void renderScene() = 0;
    virtual void present2D(std::span<const Draw2DCommand> commands) = 0;
    virtual RgbImage readScreen() = 0;
    // Where the picture (Screen::width() x Screen::height()) goes in a window of the given
    // size; the rest is black (a portrait game letterboxed on a landscape screen).
    virtual void setOutput(int x, int y, int windowWidth, int windowHeight) = 0;
};

Backend* activeBackend();
void setActiveBackend(Backend* backend);   // the window sets and clears it around its GL context

// The OpenGL renderer, for the GL context current on this thread; null (with the reason
// logged) if it cannot start.
std::unique_ptr<Backend> createGLBackend();

// The enabled renderers and lights; each component joins its list on enable and leaves on disable.
Registry<Component>& rendererList();
Registry<Component>& lightList();

// Every active, enabled renderer's geometry for the view already set in `list`, in creation
// order (equal sorting orders draw in that order).
void collectRenderers(DrawList& list);
// The light of the scene: the earliest created enabled one, or null.
const Light* sceneLight();

}  // namespace detail

// Counters of the last drawn frame, for benchmarks and the debug overlay.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int quads = 0;
    int cameras = 0;
    int msaaSamples = 0;        // multisampling of the scene
    bool smoothedEdges = false; // post-process anti-aliasing instead
    int keptScreenGroups = 0;   // widget canvases blended from their kept drawing
    static RenderStats& last();
};

class RenderSystem : public System {
public:
    int order() const override { return SystemPhase::kRender; }
    void render() override;
    void sceneWillUnload(Scene&) override;
};

class PresentSystem : public System {
public:
    ~PresentSystem() override;   // drops what its engine left queued, so the next engine adds its own
    int order() const override { return SystemPhase::kPresent; }
    void frameStart() override;
    void render() override;
};

// Adds both systems to the engine (the window does this; Draw2D adds the present system on
// its own when it is first used).
void installRender(Engine& engine);
void ensurePresentSystem(Engine& engine);

}  // namespace sextet
