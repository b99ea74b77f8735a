#pragma once
// The renderer's public header: meshes, materials, renderer components, lights and quality,
// camera effects, animators, particles, video previews, screen capture and the 2D queue.
#include "engine/render/animator.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/fadable.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/video.hpp"
