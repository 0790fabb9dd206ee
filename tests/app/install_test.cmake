# Installs the build into a scratch prefix and checks what a desktop needs:
# the programs, a valid menu entry that runs them and its icon, the AppStream
# metadata, each package's licence and changelog, the bash completion and the
# manual pages. The build's own install manifest (which a user's uninstall
# relies on) is left as it was.
#   -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DVERSION=x.y.z.w -DPROGRAMS=a,b -DMAN_PAGES=a,b
#   -DWINDOW=ON|OFF -DVALIDATOR=desktop-file-validate -DAPPSTREAM=appstreamcli

cmake_minimum_required(VERSION 3.25)
set(KOVA_CHECK_NAME "install test")
include(${CMAKE_CURRENT_LIST_DIR}/installcheck.cmake)

set(work "${PREFIX}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
kova_install_build("${BUILD_DIR}" "${PREFIX}")

string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "," ";" MAN_PAGES "${MAN_PAGES}")
kova_check_installed_tree("${PREFIX}" "${PROGRAMS}" "${MAN_PAGES}" "${WINDOW}" "${VALIDATOR}" "${APPSTREAM}" "${work}")

file(REMOVE_RECURSE "${PREFIX}" "${work}")
