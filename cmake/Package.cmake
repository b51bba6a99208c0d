# The Debian package, made by CPack from whichever build folder runs it: scripts/package makes
# the Release one for users, and the test run makes one from its own build to install and try.
# The package always lays its files out under /usr; the paths the programs carry (the sample
# folder, the hook's fallback to the app's tool) follow CMAKE_INSTALL_PREFIX, which is /usr for
# the user's package.
set(KESTROVE_PACKAGE_CONTACT "Tovra <packages@kestrove.com>" CACHE STRING
    "The package's Maintainer field: a name and an e-mail address")

# dpkg-shlibdeps writes the versioned dependencies on every library the programs and modules are
# linked against. Named here is only what they open at run time, which it cannot see: libcurl,
# libssl and libsecret (opened on first use), Qt's platform and picture plugins (X11; WebP, TIFF
# and the others), GStreamer's plugins, which play the sign-in's clip, the fonts that stand in for
# the brand faces and the icon theme. The sanitized build's runtime, where it is a shared library,
# is found by dpkg-shlibdeps as well.
# glibc 2.36 as well, the first to load packed relative relocations: the programs ask for it by a
# version that no symbol carries, which dpkg-shlibdeps does not see.
set(_depends
  "libc6 (>= 2.36)" libcurl4 libssl3 libsecret-1-0
  qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-inter fonts-jetbrains-mono adwaita-icon-theme)
list(JOIN _depends ", " _depends_field)

# Documentation as Debian asks of every package: the licences in the machine-readable copyright
# format, and the changelog compressed with gzip -9n (no name or time in it, for the same bytes
# from every build).
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog" "${CMAKE_BINARY_DIR}/debian/changelog" @ONLY)
set(_changelog "${CMAKE_BINARY_DIR}/debian/changelog.gz")
add_custom_command(OUTPUT "${_changelog}"
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh "${CMAKE_BINARY_DIR}/debian/changelog" "${_changelog}"
  DEPENDS "${CMAKE_BINARY_DIR}/debian/changelog"
  VERBATIM)
add_custom_target(kestrove-changelog ALL DEPENDS "${_changelog}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" "${_changelog}"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrove")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrove)
set(CPACK_PACKAGE_VENDOR "Tovra")
set(CPACK_PACKAGE_CONTACT "${KESTROVE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Work tracking for small teams and their coding agents")
# Each line at most 80 columns as the control file shows it (with its leading space).
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrove is the client side of a work-tracking service for small teams and
the coding agents that work beside them: the desktop app Kestrove and the
command-line tool kestrove, which also records git pushes through a pre-push
hook.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_depends_field}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "git, gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "antiword | catdoc")
if(KESTROVE_SANITIZE)
  # The test run's package is unpacked once, right away: packing it tightly would only cost time.
  set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
  # It packs what the run built: building again while the tests run would relink their programs.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
  # lintian's note on the test run's package alone: the sanitized build is compiled at -O0,
  # where glibc's checked functions (_FORTIFY_SOURCE) do not exist, so its programs call the
  # unchecked ones (I: hardening-no-fortify-functions). The Release build defines
  # _FORTIFY_SOURCE=2; both link their programs position-independent with -z relro and -z now.
else()
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()
# The installed programs and modules are stripped as Debian strips what it ships (symbol and line
# tables, and the compiler's .comment and .note sections); the build folder's keep theirs for the
# tests' reports.
find_program(KESTROVE_STRIP_PROGRAM NAMES strip)
install(CODE "
  file(GLOB _installed_modules \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kestrove/*.so\")
  foreach(_program Kestrove kestrove)
    execute_process(COMMAND \"${KESTROVE_STRIP_PROGRAM}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${_program}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  foreach(_module IN LISTS _installed_modules)
    execute_process(COMMAND \"${KESTROVE_STRIP_PROGRAM}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                    \"\${_module}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
# lintian's notes on every build's package, and why they stay:
# - I: package-contains-documentation-outside-usr-share-doc names two PDF files of the sample
#   workspace (share/kestrove/Samples): they are files attached to sample questions and requests,
#   which the app opens as it would a received file, not the package's documentation.
# - I: spelling-error-in-binary "dimentional" is in an error message of nlohmann-json's reader,
#   whose header Debian ships and both programs compile in; in the Release build "complet" and
#   "coul" are the compiler's merged text constants, where one text ends inside another ("could",
#   "completed"), no word of ours.
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
