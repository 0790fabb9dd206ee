# Installs the build into a scratch prefix and checks what a desktop needs:
# the programs, a valid menu entry that runs them and its icon, the AppStream
# metadata, the licence, the bash completion and the manual pages. The
# build's own install manifest (which a user's uninstall relies on) is left as
# it was.
#   -DBUILD_DIR=... -DPREFIX=... -DVERSION=x.y.z.w -DPROGRAMS=a,b -DMAN_PAGES=a,b -DWINDOW=ON|OFF
#   -DVALIDATOR=desktop-file-validate -DAPPSTREAM=appstreamcli

cmake_minimum_required(VERSION 3.25)
set(KOVA_CHECK_NAME "install test")
include(${CMAKE_CURRENT_LIST_DIR}/installcheck.cmake)

set(manifest "${BUILD_DIR}/install_manifest.txt")
set(savedManifest "${PREFIX}.manifest")
set(work "${PREFIX}.work")
file(REMOVE_RECURSE "${PREFIX}" "${savedManifest}" "${work}")
file(MAKE_DIRECTORY "${work}")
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
string(REPLACE "," ";" MAN_PAGES "${MAN_PAGES}")
kova_check_installed_tree("${PREFIX}" "${PROGRAMS}" "${MAN_PAGES}" "${WINDOW}" "${VALIDATOR}" "${APPSTREAM}" "${work}")

file(REMOVE_RECURSE "${PREFIX}" "${work}")
