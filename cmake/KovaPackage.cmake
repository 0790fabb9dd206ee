# The Debian packages: `cpack -G DEB` in the build folder turns the install
# rules into one package per component:
#   kovafilter-cli_<version>_<architecture>.deb  component cli: kovafilter-cli,
#       its manual page and bash, zsh and fish completions (Qt Core only)
#   kovafilter_<version>_<architecture>.deb      component window: kovafilter,
#       its menu entry, icon, AppStream metadata and manual page; it depends
#       on kovafilter-cli of the same version
# A build without the window program makes the first alone. Each package's
# dependencies are computed by dpkg-shlibdeps from the libraries its own
# programs load, so kovafilter-cli never pulls Qt Widgets in.
#
# Every install rule names its component (data/CMakeLists.txt), and cpack
# installs them by name, so its staging installs write
# install_manifest_<component>.txt and leave the install_manifest.txt of a
# user's `cmake --install` (the uninstall list) as it was. The version has no
# Debian revision: the packaging lives with the sources, so the packages are
# native and their changelog is /usr/share/doc/<package>/changelog.gz
# (data/changelog). Included before the install rules.

set(KOVA_PACKAGE_MAINTAINER "${KOVA_COMPANY_NAME} <outils@kova.invalid>"
  CACHE STRING "Maintainer field of the Debian packages: name and e-mail address")

# The components of the install rules and their package names.
set(KOVA_CLI_COMPONENT cli)
set(KOVA_WINDOW_COMPONENT window)
set(KOVA_CLI_PACKAGE kovafilter-cli)
set(KOVA_WINDOW_PACKAGE kovafilter)

# data/changelog in Debian's format: its first entry must be this version,
# so a new version cannot be packaged without saying what changed.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog kovaChangelogHead LIMIT_COUNT 1)
if(NOT kovaChangelogHead MATCHES "^kovafilter \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog starts with '${kovaChangelogHead}': "
    "add an entry for version ${PROJECT_VERSION} at its top")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovafilter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KOVA_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${KOVA_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${KOVA_CLI_COMPONENT})
if(KOVA_BUILD_WINDOW)
  list(APPEND CPACK_COMPONENTS_ALL ${KOVA_WINDOW_COMPONENT})
endif()
# kovafilter Depends on kovafilter-cli (= version).
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_WINDOW_DEPENDS ${KOVA_CLI_COMPONENT})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kovafilter)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://outils.kova.invalid/kovafilter/)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${KOVA_CLI_PACKAGE})
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${KOVA_WINDOW_PACKAGE})
# Qt's own French catalogue: the window's stock dialogs speak French.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS qt6-translations-l10n)

# The first line is the package's synopsis, the rest its long description
# (CPack puts the leading space on each line and " ." for an empty one).
# Lines stay under 80 columns; no semicolons (CMake's list separator) and
# no backslashes (CPackConfig.cmake holds the text unescaped).
set(kovaPackageAbout
  "KOVA Filter copies a text file, such as an assembler listing, line by line.
Where a line holds one of a list of keywords (the documentation markers of
the listing's comments), everything before the keyword is cut away, so the
marker and its text start the line. Other lines are copied unchanged, and
every line written ends with CR LF.
")
string(CONCAT CPACK_DEBIAN_CLI_DESCRIPTION
  "filter of text listings before documentation keywords\n"
  "${kovaPackageAbout}\n"
  "This package holds the command-line filter kovafilter-cli, for scripts and\n"
  "servers: many files at once, whole folder trees, in place with backups,\n"
  "standard input and output, and a summary in text or JSON. It needs Qt Core\n"
  "only.")
string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
  "window to filter text listings before documentation keywords\n"
  "${kovaPackageAbout}\n"
  "This package holds the window program kovafilter (in French): it picks the\n"
  "source files and the destination folder, edits the keyword list and runs\n"
  "the job, or filters the files named on its command line by itself. It\n"
  "comes with a menu entry that opens text files.")

include(CPack)
