# The installed tree, relocatable: bin/kolibri, bin/kolibri-backend and share/kolibri/ (the assets, the UI font
# and its licence, and examples/ with the development backend's configuration in test mode). The programs find share/kolibri/ from their own folder (platform/app/InstallTree), so the
# tree runs from wherever it is copied; the build folder is laid out the same way, its share/kolibri/ linked to
# the sources, so programs run from the build folder alike. CPack packs the same tree as .tar.gz and .deb.
set(KOLIBRI_SHARE_DIR "share/kolibri")

# The UI font comes from Debian's fonts-dejavu-core (scripts/deps) and is copied into the tree: the game never
# reads it from the system's folder, which a phone does not have.
find_file(KOLIBRI_UI_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(KOLIBRI_UI_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH REQUIRED)

set(staged "${PROJECT_BINARY_DIR}/${KOLIBRI_SHARE_DIR}")
set(KOLIBRI_TEST_MODE_EXAMPLE "${PROJECT_SOURCE_DIR}/docs/examples/dev-backend.json")
file(MAKE_DIRECTORY "${staged}/fonts" "${staged}/examples")
foreach(link "${staged}/assets" "${staged}/fonts/DejaVuSans-Bold.ttf" "${staged}/fonts/DejaVu-LICENSE.txt"
        "${staged}/examples/dev-backend.json")
  file(REMOVE "${link}")
endforeach()
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${staged}/assets" SYMBOLIC)
file(CREATE_LINK "${KOLIBRI_TEST_MODE_EXAMPLE}" "${staged}/examples/dev-backend.json" SYMBOLIC)
file(CREATE_LINK "${KOLIBRI_UI_FONT}" "${staged}/fonts/DejaVuSans-Bold.ttf" COPY_ON_ERROR SYMBOLIC)
file(CREATE_LINK "${KOLIBRI_UI_FONT_LICENSE}" "${staged}/fonts/DejaVu-LICENSE.txt" COPY_ON_ERROR SYMBOLIC)

# The font's distance-field atlas, rendered once here rather than each time the game starts.
set(KOLIBRI_UI_FONT_ATLAS "${staged}/fonts/DejaVuSans-Bold.sdf")
add_custom_command(OUTPUT "${KOLIBRI_UI_FONT_ATLAS}"
  COMMAND kolibri_sdfatlas "${KOLIBRI_UI_FONT}" "${KOLIBRI_UI_FONT_ATLAS}"
  DEPENDS kolibri_sdfatlas "${KOLIBRI_UI_FONT}" VERBATIM)
add_custom_target(kolibri_font_atlas ALL DEPENDS "${KOLIBRI_UI_FONT_ATLAS}")
add_dependencies(kolibri kolibri_font_atlas)

if(KOLIBRI_STRIP)
  # Every install, also the one CPack runs, strips what it installs (as `cmake --install --strip` would).
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS kolibri kolibri-backend RUNTIME DESTINATION bin)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${KOLIBRI_SHARE_DIR}/assets")
install(FILES "${KOLIBRI_UI_FONT}" DESTINATION "${KOLIBRI_SHARE_DIR}/fonts")
install(FILES "${KOLIBRI_UI_FONT_LICENSE}" DESTINATION "${KOLIBRI_SHARE_DIR}/fonts" RENAME DejaVu-LICENSE.txt)
install(FILES "${KOLIBRI_UI_FONT_ATLAS}" DESTINATION "${KOLIBRI_SHARE_DIR}/fonts")
install(FILES "${KOLIBRI_TEST_MODE_EXAMPLE}" DESTINATION "${KOLIBRI_SHARE_DIR}/examples")

set(CPACK_PACKAGE_NAME kolibri)
set(CPACK_PACKAGE_VENDOR "Kolibri")
set(CPACK_PACKAGE_CONTACT "Kolibri developers <kolibri@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D tennis game")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the packages of the shared libraries the programs load.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
