# The Debian package: `cpack -G DEB` in the build folder turns the install
# rules into kovafilter_<version>_<architecture>.deb. Its dependencies are
# computed by dpkg-shlibdeps from the libraries the programs load, so a build
# without the window program does not pull Qt Widgets in.
#
# Every install rule falls in one component that cpack installs by name, so
# its staging install writes install_manifest_kovafilter.txt and leaves the
# install_manifest.txt of a user's `cmake --install` (the uninstall list)
# as it was. Included before the install rules.

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kovafilter)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};kovafilter;/")

set(KOVA_PACKAGE_MAINTAINER "${KOVA_COMPANY_NAME} <outils@kova.invalid>"
  CACHE STRING "Maintainer field of the Debian package: name and e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovafilter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KOVA_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${KOVA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cuts the lines of text listings before documentation keywords")
set(kovaPackagePrograms "the command-line filter kovafilter-cli")
if(KOVA_BUILD_WINDOW)
  set(kovaPackagePrograms "the window program kovafilter (in French) and ${kovaPackagePrograms}")
endif()
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KOVA Filter copies a text file, such as an assembler listing, line by line. "
  "Where a line holds one of a list of keywords (documentation markers), "
  "everything before the keyword is cut away. This package holds ${kovaPackagePrograms}.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs then speak the user's language (French when Qt has none).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
