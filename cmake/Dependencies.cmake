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
if(KESTROVE_BENCH)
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

# A program linked for a cheap start, outside the sanitized build. Position-dependent, as desktop
# and command-line programs commonly are: the loader has none of its relative relocations to
# apply and copies none of their pages at start. Its base is kept off a 2 MiB boundary, where the
# kernel would map the read-only data's large page-cache folios whole: megabytes of resident
# memory no run reads. Static constructors, exit-time destructors and the compiler's cold paths
# each in one place: a start pages in the constructors and hot code without the cold code spread
# among them. With ORDER (a list of symbols, bench/fullsize/start_order.py writes it) and lld, the
# functions a start runs stand side by side at the head of the code: the kernel maps code in blocks
# around each page a run touches, so the start's functions spread over the program would keep
# nearly all of it resident.
function(kestrove_link_for_start target)
  cmake_parse_arguments(PARSE_ARGV 1 START "" "ORDER" "")
  if(KESTROVE_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE -no-pie LINKER:-z,keep-text-section-prefix)
  if(START_ORDER AND LLD_PROGRAM)
    # A symbol the list names and the program no longer has is no fault: it was renamed or removed.
    target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:--image-base=0x401000
                        LINKER:--symbol-ordering-file=${START_ORDER} LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${START_ORDER})
  elseif(MOLD_PROGRAM)
    target_link_options(${target} PRIVATE LINKER:--image-base=0x401000)
  else()
    target_link_options(${target} PRIVATE LINKER:-Ttext-segment=0x401000)
  endif()
endfunction()
