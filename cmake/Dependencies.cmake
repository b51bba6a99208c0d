# Every library comes from Debian's packages (scripts/setup installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(Boost 1.81 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
# HEIC and HEIF Task images, which Qt's own image plugins do not read on Linux.
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
# The text of PDF knowledge sources, and of Word and OpenDocument ones from their zip containers.
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The desktop app. Qt's imported targets put its headers on the system include path, so its
# headers stay out of our warnings-as-errors.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Network Svg)
# The sign-in's arrival video; on Linux it decodes through GStreamer.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
if(KESTROVE_TESTS)
  find_package(GTest REQUIRED)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
if(KESTROVE_BENCH OR KESTROVE_TESTS)
  find_package(benchmark REQUIRED)
endif()

# Sources are collected per folder so that adding a file needs no edit of a shared list.
function(kestrove_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# A manual page as Debian ships one: compressed with gzip -9n, which leaves the file's name and
# time out, so that the same page gives the same bytes. `out` names the compressed file.
function(kestrove_gzip_page input out)
  get_filename_component(name "${input}" NAME)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${output}"
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh "${input}" "${output}"
    DEPENDS "${input}"
    VERBATIM)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# A program the package installs: position-independent with Debian's usual hardening (relocations
# read-only after start, -z relro, and all bound at start, -z now), in the sanitized build as
# well, so that the install test checks the programs as they are linked. Outside it, linked for
# a cheap start. The relative relocations of a position-independent program are packed
# (-z pack-relative-relocs), which only GNU ld writes in a form Debian 12's loader accepts: mold
# 1.10 and lld 14 leave out the version glibc asks such a program to require, and it refuses to
# load one. Static constructors, exit-time destructors and the compiler's cold paths each in one
# place: a start pages in the constructors and hot code without the cold code spread among them.
# With ORDER (a list of symbols, bench/fullsize/start_order.py writes it) and lld, the functions a
# start runs stand side by side at the head of the code: the kernel maps code in blocks around
# each page a run touches, so the start's functions spread over the program would keep nearly all
# of it resident. Such a program keeps its relative relocations unpacked (the app: some 24,000,
# read once at start), since only lld places the functions in order.
function(kestrove_link_for_start target)
  cmake_parse_arguments(PARSE_ARGV 1 START "" "ORDER" "")
  set_property(TARGET ${target} PROPERTY KESTROVE_HARDENED ON)
  target_link_options(${target} PRIVATE -pie LINKER:-z,relro LINKER:-z,now)
  if(KESTROVE_SANITIZE)
    return()
  endif()
  if(START_ORDER AND LLD_PROGRAM)
    # A symbol the list names and the program no longer has is no fault: it was renamed or removed.
    target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:-z,keep-text-section-prefix
                        LINKER:--symbol-ordering-file=${START_ORDER} LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${START_ORDER})
  else()
    target_link_options(${target} PRIVATE -fuse-ld=bfd LINKER:-z,pack-relative-relocs)
  endif()
endfunction()
