# Helpers that keep the core free of windows.
#
# kova_core_library(name SOURCES ... LINKS ...) makes a library of the core:
# it may link Qt6::Core and other core targets, never Qt6::Widgets or Qt6::Gui.
# Its sources are checked at configure time, so a stray window include in a
# core folder breaks the build instead of hiding in a review.

function(kova_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  foreach(link IN LISTS ARG_LINKS)
    if(link MATCHES "Qt6::(Widgets|Gui|Test)")
      message(FATAL_ERROR "core target ${name} must not link ${link}")
    endif()
  endforeach()
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Qt(Widgets|Gui)|^[ \t]*#[ \t]*include[ \t]*<Q(Widget|Application|GuiApplication|Dialog|MessageBox)[>.]")
    if(includes)
      message(FATAL_ERROR "core target ${name}: ${source} includes a window header: ${includes}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()
