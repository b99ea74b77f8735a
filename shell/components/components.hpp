#pragma once
// The shell's reusable scene components and their builders.
#include "shell/components/builders.hpp"
#include "shell/components/buttons.hpp"
#include "shell/components/decor.hpp"
#include "shell/components/fps_display.hpp"
#include "shell/components/layout.hpp"
#include "shell/components/pause_card.hpp"
#include "shell/components/scene_loading.hpp"
