# Fails when a file of a core folder includes the window layer: a header of
# src/ui/ or src/app/, or a Qt Widgets or Qt Gui header in any spelling
# (<QtWidgets/QWidget>, <QtGui>, <QWidget>, <qpainter.h>, "QtWidgets/QLabel").
# Bare class headers are told apart by the file names in Qt's own QtWidgets
# and QtGui header folders, so a new Qt class is caught without a list here.
#
#   cmake -DTARGET=kova_text -DFOLDER=src/text -DQT_HEADERS=/usr/include/.../qt6
#         [-DSTAMP=file] -P KovaCoreCheck.cmake
#
# STAMP is touched when the folder is clean, for the build step that runs this.

cmake_minimum_required(VERSION 3.25)

foreach(folder IN ITEMS FOLDER QT_HEADERS)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "core check: ${folder} '${${folder}}' is not a folder")
  endif()
endforeach()

set(windowModules QtWidgets QtGui)

set(windowHeaders "")
foreach(module IN LISTS windowModules)
  file(GLOB moduleHeaders LIST_DIRECTORIES false RELATIVE "${QT_HEADERS}/${module}" "${QT_HEADERS}/${module}/*")
  list(APPEND windowHeaders ${moduleHeaders})
endforeach()

# The reason an included path is refused, or nothing when it is allowed.
function(kova_window_include_reason path outVar)
  string(REGEX REPLACE "^(\\.\\.?/)+" "" path "${path}")
  string(REGEX MATCH "^[^/]+" first "${path}")
  if(first STREQUAL "ui" OR first STREQUAL "app")
    set(reason "a header of ${first}/, above the core")
  elseif(first IN_LIST windowModules)
    set(reason "a ${first} header")
  elseif(path IN_LIST windowHeaders)
    set(reason "a Qt Widgets or Qt Gui header")
  else()
    set(reason "")
  endif()
  set(${outVar} "${reason}" PARENT_SCOPE)
endfunction()

get_filename_component(root "${FOLDER}/.." ABSOLUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*.h" "${FOLDER}/*.hpp" "${FOLDER}/*.cpp" "${FOLDER}/*.h.in")
set(offences "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH shownFile "${root}" "${file}")
  foreach(include IN LISTS includes)
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" spelled "${include}")
    kova_window_include_reason("${CMAKE_MATCH_1}" reason)
    if(reason)
      string(APPEND offences "\n  ${shownFile} includes ${spelled}, ${reason}")
    endif()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "core target ${TARGET} must stay free of windows:${offences}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
