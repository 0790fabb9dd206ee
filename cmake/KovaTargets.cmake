# Helpers that keep the core free of windows.
#
# kova_core_library(name SOURCES ... LINKS ...) makes a library of the core:
# it may link Qt6::Core and other core targets, never Qt6::Widgets or Qt6::Gui.
# Before the library compiles, every source and header of its folder is
# checked (cmake/KovaCoreCheck.cmake), again whenever one of them changes, so
# a stray window include in a core folder breaks the build instead of hiding
# in a review.

set(KOVA_CORE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KovaCoreCheck.cmake)
set(KOVA_QT_HEADERS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})

function(kova_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  foreach(link IN LISTS ARG_LINKS)
    if(link MATCHES "Qt6::(Widgets|Gui|Test)|kova_(ui|cli)")
      message(FATAL_ERROR "core target ${name} must not link ${link}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  kova_check_core_folder(${name})
endfunction()

function(kova_check_core_folder name)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS LIST_DIRECTORIES false
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h.in)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.corecheck)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND}
      -DTARGET=${name}
      -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR}
      -DQT_HEADERS=${KOVA_QT_HEADERS}
      -DSTAMP=${stamp}
      -P ${KOVA_CORE_CHECK_SCRIPT}
    DEPENDS ${checked} ${KOVA_CORE_CHECK_SCRIPT}
    COMMENT "Checking that ${name} stays free of windows"
    VERBATIM)
  add_custom_target(${name}_corecheck DEPENDS ${stamp})
  add_dependencies(${name} ${name}_corecheck)
endfunction()

# Hardening of Release builds: the compile and link flags Debian builds its
# packages with, from dpkg-buildflags with every hardening feature on
# (_FORTIFY_SOURCE, -fstack-protector-strong, -z relro, -z now, format
# checks), or the same list where dpkg-buildflags is missing; and
# position-independent executables. The optimisation and debug flags stay
# the build type's. Sanitized and fuzz builds keep their own instrumentation.
# DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_APPEND in the environment at
# configure time still apply.
option(KOVA_HARDENING "Release builds take the hardening flags of Debian's dpkg-buildflags" ON)
set(KOVA_HARDENED OFF)
if(KOVA_HARDENING AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT KOVA_SANITIZE AND NOT KOVA_SANITIZE_THREAD AND NOT KOVA_FUZZ)
  set(KOVA_HARDENED ON)
  find_program(KOVA_DPKG_BUILDFLAGS dpkg-buildflags)
  set(kovaHardeningFlags)
  if(KOVA_DPKG_BUILDFLAGS)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
      # Run from the source folder: its path in the binaries becomes ".".
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
          ${KOVA_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
      set(kovaHardening${kind} ${flags})
    endforeach()
  else()
    set(kovaHardeningCPPFLAGS -D_FORTIFY_SOURCE=2)
    set(kovaHardeningCXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(kovaHardeningLDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()
  add_compile_options(${kovaHardeningCPPFLAGS} ${kovaHardeningCXXFLAGS})
  add_link_options(${kovaHardeningLDFLAGS})
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  list(JOIN kovaHardeningCPPFLAGS " " cppFlags)
  list(JOIN kovaHardeningCXXFLAGS " " cxxFlags)
  list(JOIN kovaHardeningLDFLAGS " " ldFlags)
  message(STATUS "Hardening flags: ${cppFlags} ${cxxFlags}, linking ${ldFlags}")
endif()
