# Run by CPack on its staging tree before the Debian package is made: a game's binary lives in
# /usr/games there (the Debian layout for section games), while `cmake --install` keeps bin/.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/sextet")
  message(FATAL_ERROR "DebLayout: no ${usr}/bin/sextet to move to games/")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/sextet" "${usr}/games/sextet")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
