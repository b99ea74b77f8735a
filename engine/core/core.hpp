#pragma once
// The runtime's public header: objects, components, scenes, routines, time and services of
// the core. Games include this (and the headers of the modules they use).
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"
