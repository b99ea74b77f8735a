# cmake --install: bin/sextet, the assets under share/sextet, the desktop entry, icons,
# AppStream metadata, the manual page and the package documents; `make package` turns the same
# tree into a Debian package with CPack (cmake/DebLayout.cmake moves the game to /usr/games).
include(GNUInstallDirs)

set(SEXTET_APP_ID org.sextet.Sextet)
set(SEXTET_MAINTAINER "The Sextet team <team@sextet.example.org>" CACHE STRING
    "Name and address of the package's maintainer, for the package and its changelog")
set(dist "${CMAKE_SOURCE_DIR}/dist/linux")
set(dist_out "${CMAKE_BINARY_DIR}/dist")
set(docdir "${CMAKE_INSTALL_DATADIR}/doc/sextet")

# The icons, 256 pixels and scalable, are drawn by our own tool at build time from the games'
# registered colours.
set(icon_png "${dist_out}/${SEXTET_APP_ID}.png")
set(icon_svg "${dist_out}/${SEXTET_APP_ID}.svg")
add_custom_command(OUTPUT "${icon_png}" "${icon_svg}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${dist_out}"
  COMMAND sextet_icongen "${icon_png}" 256
  COMMAND sextet_icongen "${icon_svg}"
  DEPENDS sextet_icongen
  COMMENT "Drawing the app icon")

# The changelog's newest entry names the version being built, or the package would lie about it.
file(STRINGS "${CMAKE_SOURCE_DIR}/dist/debian/changelog.in" changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^sextet \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/debian/changelog.in starts with \"${changelog_head}\": "
                      "add an entry for version ${PROJECT_VERSION} at its top")
endif()
configure_file("${CMAKE_SOURCE_DIR}/dist/debian/changelog.in" "${dist_out}/changelog" @ONLY)

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" license)
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" license_body "${license}")
if(license_body STREQUAL license)
  message(FATAL_ERROR "LICENSE does not start with the MIT title and one copyright line")
endif()
string(STRIP "${license_body}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
file(WRITE "${dist_out}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Sextet

Files: *
Copyright: 2026 The Sextet team
License: Expat
 ${license_body}
")

# Debian ships the manual page and the changelog compressed, without a name or time inside.
foreach(doc sextet.6 changelog)
  if(doc STREQUAL "changelog")
    set(src "${dist_out}/changelog")
  else()
    set(src "${dist}/${doc}")
  endif()
  add_custom_command(OUTPUT "${dist_out}/gz/${doc}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dist_out}/gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${dist_out}/gz/${doc}"
    COMMAND gzip -9nf "${dist_out}/gz/${doc}"
    DEPENDS "${src}"
    COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(sextet_dist_files ALL
  DEPENDS "${icon_png}" "${icon_svg}" "${dist_out}/gz/sextet.6.gz" "${dist_out}/gz/changelog.gz")

install(TARGETS sextet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sextet)
# The leaderboard server installs on its own (cmake --install --component server); it reads
# the boards from share/sextet/config/services.json beside it. It is not in the app's package.
install(TARGETS sextet-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/sextet COMPONENT sextet)
install(FILES "${dist}/${SEXTET_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT sextet)
install(FILES "${dist}/${SEXTET_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT sextet)
install(FILES "${icon_png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT sextet)
install(FILES "${icon_svg}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT sextet)
install(FILES "${dist_out}/gz/sextet.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT sextet)
install(FILES "${dist_out}/gz/changelog.gz" "${dist_out}/copyright" DESTINATION ${docdir} COMPONENT sextet)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sextet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SEXTET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Six casual games in one portrait app")
# Debian wraps nothing: the lines are kept under 80 columns here.
set(CPACK_PACKAGE_DESCRIPTION
  "Sextet gathers six casual games behind one main menu with a drag carousel:
a brick shooter, an idle tapping game, a tunnel runner, a two-block dodger,
a sliding-tile merge puzzle and a pipe-rotation puzzle. Each plays with the
mouse alone or with the keyboard alone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL sextet)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The linked libraries' versioned dependencies come from their shlibs (dpkg-shlibdeps); the GL
# library and driver epoxy opens at run time and the font are added by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebLayout.cmake")
include(CPack)
