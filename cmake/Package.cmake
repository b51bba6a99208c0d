# The Debian package, made by CPack from whichever build folder runs it: scripts/package makes
# the Release one for users, and the test run makes one from its own build to install and try.
# The package always lays its files out under /usr; the paths the programs carry (the sample
# folder, the hook's fallback to the app's tool) follow CMAKE_INSTALL_PREFIX, which is /usr for
# the user's package.
set(KESTROVE_PACKAGE_CONTACT "Tovra" CACHE STRING "The package's Maintainer field")

# Debian 12 names. The fonts stand in for the brand faces; the Qt plugins draw on X11 and read
# WebP, TIFF and SVG pictures; GStreamer plays the sign-in's clip.
set(_depends
  libc6 libstdc++6 libgcc-s1
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6network6 libqt6svg6 libqt6multimedia6
  qt6-qpa-plugins qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libcurl4 libssl3 libsecret-1-0 libglib2.0-0 libicu72 libre2-9 libncursesw6 libsimdjson14
  libheif1 libpoppler-cpp0v5 libzip4
  fonts-inter fonts-jetbrains-mono adwaita-icon-theme)
if(KESTROVE_SANITIZE)
  # Only the test run's package is built with the sanitizers.
  list(APPEND _depends libasan8 libubsan1)
endif()
list(JOIN _depends ", " _depends_field)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrove)
set(CPACK_PACKAGE_VENDOR "Tovra")
set(CPACK_PACKAGE_CONTACT "${KESTROVE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Work tracking for small teams and their coding agents")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrove is the client side of a work-tracking service for small teams and the coding agents
that work beside them: the desktop app Kestrove and the command-line tool kestrove, which also
records git pushes through a pre-push hook.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_depends_field}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "git, gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "antiword | catdoc")
if(KESTROVE_SANITIZE)
  # The test run's package is unpacked once, right away: packing it tightly would only cost time.
  set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
  # It packs what the run built: building again while the tests run would relink their programs.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
else()
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
