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
