# Runs the layering check on small source trees and holds it to the includes it must refuse
# and to the ones it must let through:
#   cmake -DCHECKER=<check_layers.cmake> -DFIXTURES=<fixtures folder> -P check_fixtures.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")

# Runs the check on FIXTURES/<tree>; `want` is the list of refusals it must print, each once,
# and nothing else (empty: the tree passes).
function(expect_check tree)
  set(want ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURES}/${tree} -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  list(LENGTH want n)
  if(n EQUAL 0)
    if(NOT rc EQUAL 0)
      list(APPEND failures "${tree}: refused a clean tree:\n${out}")
    endif()
  else()
    if(rc EQUAL 0)
      list(APPEND failures "${tree}: passed, but ${n} include(s) break the rules")
    endif()
    if(NOT out MATCHES "check_layers: ${n} include\\(s\\) outside")
      list(APPEND failures "${tree}: expected exactly ${n} refusals:\n${out}")
    endif()
    foreach(w ${want})
      string(FIND "${out}" "${w}" at)
      if(at EQUAL -1)
        list(APPEND failures "${tree}: missing \"${w}\"")
      endif()
    endforeach()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The standard library, glm, engine/math and the same game's rules pass; the runtime beside
# the rules may use anything its module may.
expect_check(pure)

# Every other include from a rules/ folder (a nested one too) is refused, and a rules/ folder
# is still held to the module graph.
expect_check(impure
  "games/tiles/rules/board.cpp: includes nlohmann/json.hpp, but games/tiles/rules"
  "games/tiles/rules/board.cpp: includes SDL.h, but games/tiles/rules"
  "games/tiles/rules/board.cpp: includes board.hpp, but games/tiles/rules"
  "games/tiles/rules/board.cpp: includes engine/core/object.hpp, but games/tiles/rules"
  "games/tiles/rules/board.cpp: includes games/common/pref_key.hpp, but games/tiles/rules"
  "games/tiles/rules/board.cpp: includes games/tiles/look.hpp, but games/tiles/rules"
  "games/tiles/rules/deep/cell.hpp: includes engine/storage/prefs.hpp, but games/tiles/rules"
  "games/other/rules/moves.hpp: includes games/tiles/rules/board.hpp, but games/other/rules"
  "games/other/rules/moves.hpp: includes games/tiles/rules/board.hpp, but games/other may not depend on games/tiles")

# Every folder of engine/ is a module: the camera is one below render, and a module's detail/
# headers are its own (the core's internals too).
expect_check(folders)
expect_check(strays
  "engine/camera/camera.cpp: includes engine/render/mesh.hpp, but engine/camera may not depend on engine/render"
  "engine/physics3d/world.cpp: includes engine/core/detail/engine_internals.hpp, private to engine/core"
  "engine/render/texture.cpp: includes engine/camera/detail/view.hpp, private to engine/camera")

# The platform sits below the core and takes nothing from it; storage may call it, while
# render and the games reach the system only through the modules that own those calls.
expect_check(platform
  "engine/platform/platform_desktop.cpp: includes engine/core/log.hpp, but engine/platform may not depend on engine/core"
  "engine/render/texture.cpp: includes engine/platform/platform.hpp, but engine/render may not depend on engine/platform"
  "games/tiles/scene.cpp: includes engine/platform/platform.hpp, but games/tiles may not depend on engine/platform")

if(failures)
  foreach(f ${failures})
    message(NOTICE "  ${f}")
  endforeach()
  message(FATAL_ERROR "check_fixtures: the layering check let a fault through or refused a clean tree")
endif()
