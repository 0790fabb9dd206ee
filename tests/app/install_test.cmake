# Installs the build into a scratch prefix and checks what a desktop needs:
# the programs, a valid menu entry and its icon. The build's own install
# manifest (which a user's uninstall relies on) is left as it was.
#   -DBUILD_DIR=... -DPREFIX=... -DPROGRAMS=a,b -DVALIDATOR=desktop-file-validate

cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "install test: ${message}")
endfunction()

set(manifest "${BUILD_DIR}/install_manifest.txt")
set(savedManifest "${PREFIX}.manifest")
file(REMOVE_RECURSE "${PREFIX}" "${savedManifest}")
if(EXISTS "${manifest}")
  file(RENAME "${manifest}" "${savedManifest}")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE installResult
  OUTPUT_VARIABLE installOutput
  ERROR_VARIABLE installOutput)

file(REMOVE "${manifest}")
if(EXISTS "${savedManifest}")
  file(RENAME "${savedManifest}" "${manifest}")
endif()
if(NOT installResult EQUAL 0)
  fail("cmake --install failed:\n${installOutput}")
endif()

string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
foreach(program IN LISTS PROGRAMS)
  set(path "${PREFIX}/bin/${program}")
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    fail("missing program ${path}")
  endif()
  file(READ "${path}" head LIMIT 4 HEX)
  if(NOT head STREQUAL "7f454c46")
    fail("${path} is not an executable")
  endif()
endforeach()

set(entry "${PREFIX}/share/applications/kovafilter.desktop")
if(NOT EXISTS "${entry}")
  fail("missing desktop entry ${entry}")
endif()
if(NOT VALIDATOR)
  fail("desktop-file-validate not found (scripts/setup.sh installs desktop-file-utils)")
endif()
execute_process(COMMAND "${VALIDATOR}" "${entry}"
  RESULT_VARIABLE validResult OUTPUT_VARIABLE validOutput ERROR_VARIABLE validOutput)
if(NOT validResult EQUAL 0 OR NOT validOutput STREQUAL "")
  fail("desktop entry not valid:\n${validOutput}")
endif()
file(STRINGS "${entry}" lines)
foreach(expected IN ITEMS "Exec=kovafilter %f" "Icon=kovafilter" "Categories=Utility;")
  if(NOT expected IN_LIST lines)
    fail("desktop entry lacks '${expected}'")
  endif()
endforeach()

set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/kovafilter.svg")
if(NOT EXISTS "${icon}")
  fail("missing icon ${icon}")
endif()
file(READ "${icon}" iconText)
if(NOT iconText MATCHES "<svg[ \n]")
  fail("${icon} is not an SVG image")
endif()

file(REMOVE_RECURSE "${PREFIX}")
