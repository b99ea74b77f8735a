# Fails when a source file includes a project header outside the modules its own module may
# use, or another module's detail/ headers. ctest runs it:
#   cmake -DSOURCE_DIR=<checkout> -P scripts/check_layers.cmake
#
# The module graph (each module may include itself and the modules listed for it):
#   compat          (the standard library's gaps; below everything)
#   platform        <- compat (the system's calls: SDL, POSIX, the page)
#   math            <- compat
#   core            <- math
#   input, camera, physics_common, audio   <- core
#   storage         <- core, platform
#   physics2d       <- physics_common
#   physics3d       <- physics_common
#   picking         <- input, camera, physics3d
#   render          <- camera
#   ui              <- input, render
#   services        <- input, storage, render, platform
#   window          <- input, render, audio, platform
#   shell, ads      <- every engine module but the window and the platform
#   games/common    <- shell, ads
#   games/<name>    <- games/common; never another game
#   app, tools      <- anything
#   server          <- nothing of the engine or the games (a program of its own)
#
# A game's rules/ folder holds its pure rules: it includes only the C++ standard library
# (with engine/compat, its gaps), glm, engine/math and the same game's rules/ headers, so the
# rules build and test without the runtime.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: pass -DSOURCE_DIR=<source root>")
endif()

# Checks every include of a file in games/<game>/rules/, angle-bracket ones too. A standard
# header is named without a dot or a slash (<vector>, <cstdint>); anything else is a library.
function(check_rules_file src game)
  file(STRINGS "${SOURCE_DIR}/${src}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      if(inc MATCHES "^glm/" OR inc MATCHES "^[a-z0-9_]+$")
        continue()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      if(inc MATCHES "^engine/(math|compat)/" OR inc MATCHES "^games/${game}/rules/")
        continue()
      endif()
    else()
      continue()
    endif()
    list(APPEND violations
      "${src}: includes ${inc}, but games/${game}/rules may use only the standard library, engine/compat, glm, engine/math and its own rules")
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(base engine/compat engine/math engine/core)
set("allow_engine/compat")
set("allow_engine/platform" engine/compat)
set("allow_engine/math" engine/compat)
set("allow_engine/core" engine/compat engine/math)
foreach(m input camera physics_common audio)
  set("allow_engine/${m}" ${base})
endforeach()
set("allow_engine/storage" ${base} engine/platform)
set("allow_engine/physics2d" ${base} engine/physics_common)
set("allow_engine/physics3d" ${base} engine/physics_common)
set("allow_engine/picking" ${base} engine/input engine/camera engine/physics3d)
set("allow_engine/render" ${base} engine/camera)
set("allow_engine/ui" ${base} engine/input engine/render engine/camera)
set("allow_engine/services" ${base} engine/input engine/storage engine/render engine/camera engine/platform)
set("allow_engine/window" ${base} engine/input engine/render engine/camera engine/audio engine/platform)
set(engine_below_window
  ${base} engine/input engine/storage engine/camera engine/physics_common engine/physics2d
  engine/physics3d engine/picking engine/render engine/ui engine/audio engine/services)
set("allow_shell" ${engine_below_window})
set("allow_ads" ${engine_below_window})
set("allow_games/common" ${engine_below_window} shell ads)
set(allow_game ${engine_below_window} shell ads games/common)
set("allow_server")

# The module a source-relative path belongs to; empty for files outside every module.
function(module_of path out)
  if(path MATCHES "^(engine/[a-z0-9_]+)/")
    set(m ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(shell|ads|app|tools|server)/")
    set(m ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(games/[a-z0-9_]+)/")
    set(m ${CMAKE_MATCH_1})
  else()
    set(m "")
  endif()
  set(${out} "${m}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/engine/*.hpp" "${SOURCE_DIR}/engine/*.cpp"
  "${SOURCE_DIR}/shell/*.hpp" "${SOURCE_DIR}/shell/*.cpp"
  "${SOURCE_DIR}/ads/*.hpp" "${SOURCE_DIR}/ads/*.cpp"
  "${SOURCE_DIR}/games/*.hpp" "${SOURCE_DIR}/games/*.cpp"
  "${SOURCE_DIR}/server/*.hpp" "${SOURCE_DIR}/server/*.cpp")
foreach(src ${sources})
  if(src MATCHES "^games/([a-z0-9_]+)/rules/")
    check_rules_file("${src}" "${CMAKE_MATCH_1}")
  endif()
  module_of("${src}" from)
  if(from STREQUAL "")
    continue()
  endif()
  if(from MATCHES "^games/" AND NOT from STREQUAL "games/common")
    set(allowed ${allow_game})
  else()
    set(allowed ${allow_${from}})
  endif()
  file(STRINGS "${SOURCE_DIR}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    module_of("${inc}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(inc MATCHES "/detail/")
      list(APPEND violations "${src}: includes ${inc}, private to ${to}")
    elseif(NOT to IN_LIST allowed)
      list(APPEND violations "${src}: includes ${inc}, but ${from} may not depend on ${to}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations n)
  foreach(v ${violations})
    message(NOTICE "  ${v}")
  endforeach()
  message(FATAL_ERROR "check_layers: ${n} include(s) outside the module graph")
endif()
list(LENGTH sources n)
message(STATUS "check_layers: ${n} files keep to the module graph")
