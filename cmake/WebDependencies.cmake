# The web build's libraries, built from Debian's source packages by scripts/web_libs.sh into
# SEXTET_WEB_PREFIX; the targets carry the desktop build's names so no module changes.
if(NOT SEXTET_WEB_PREFIX OR NOT EXISTS "${SEXTET_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "SEXTET_WEB_PREFIX must name the folder scripts/web_libs.sh printed (make web does this)")
endif()
set(web "${SEXTET_WEB_PREFIX}")

function(sextet_web_library name)
  cmake_parse_arguments(L "NOT_SYSTEM" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${L_LIBS})
    list(APPEND libs "${web}/lib/${l}")
  endforeach()
  set(includes "")
  foreach(i ${L_INCLUDES})
    list(APPEND includes "${web}/include/${i}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs};${L_DEPS}")
  if(L_NOT_SYSTEM)
    set_target_properties(${name} PROPERTIES IMPORTED_NO_SYSTEM ON)
  endif()
endfunction()

sextet_web_library(glm::glm INCLUDES .)
sextet_web_library(nlohmann_json::nlohmann_json INCLUDES .)
sextet_web_library(PkgConfig::STB INCLUDES stb)
add_library(sextet_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb.cpp")
target_include_directories(sextet_web_stb SYSTEM PRIVATE "${web}/include/stb")
target_compile_options(sextet_web_stb PRIVATE -w)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_LINK_LIBRARIES sextet_web_stb)
# Plain -I for SDL2, not -isystem: emscripten's own SDL 1.2 headers sit among its system
# folders, and <SDL.h> must find SDL2's first.
sextet_web_library(SDL2::SDL2 NOT_SYSTEM INCLUDES SDL2 LIBS libSDL2.a)
sextet_web_library(freetype INCLUDES freetype2 LIBS libfreetype.a)
sextet_web_library(SDL2_ttf::SDL2_ttf NOT_SYSTEM INCLUDES SDL2 LIBS libSDL2_ttf.a DEPS SDL2::SDL2 freetype)
sextet_web_library(box2d::box2d INCLUDES . LIBS libbox2d.a)
sextet_web_library(PkgConfig::BULLET INCLUDES bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
# The web's GL is the browser's WebGL 2, through emscripten's own headers; no epoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
# No threads on the web (see engine/core/threading.hpp).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
