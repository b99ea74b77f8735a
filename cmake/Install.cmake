# cmake --install: bin/sextet, the assets under share/sextet, the desktop entry, icons and
# AppStream metadata; `make package` turns the same tree into a Debian package with CPack.
include(GNUInstallDirs)

set(SEXTET_APP_ID org.sextet.Sextet)
set(dist "${CMAKE_SOURCE_DIR}/dist/linux")

# The 256-pixel icon is drawn by our own tool at build time.
set(icon_png "${CMAKE_BINARY_DIR}/dist/${SEXTET_APP_ID}.png")
add_custom_command(OUTPUT "${icon_png}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/dist"
  COMMAND sextet_icongen "${icon_png}" 256
  DEPENDS sextet_icongen
  COMMENT "Drawing the app icon")
add_custom_target(sextet_icon ALL DEPENDS "${icon_png}")

install(TARGETS sextet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sextet)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/sextet COMPONENT sextet)
install(FILES "${dist}/${SEXTET_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT sextet)
install(FILES "${dist}/${SEXTET_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT sextet)
install(FILES "${icon_png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT sextet)
install(FILES "${dist}/${SEXTET_APP_ID}.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT sextet)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sextet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Sextet team <team@sextet.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Six casual games in one portrait app")
set(CPACK_PACKAGE_DESCRIPTION
  "Sextet gathers a brick shooter, an idle tapping game, a tunnel runner, a two-block dodger,\
 a sliding-tile merge puzzle and a pipe-rotation puzzle behind one main menu.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL sextet)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Debian 12 runtime packages of the libraries we link, plus the font and GL driver we use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libepoxy0, \
libbullet3.24, libbox2d2, libstb0, libgl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
