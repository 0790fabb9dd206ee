# Builds the Debian package with cpack, unpacks it into a scratch root with
# dpkg-deb and checks its files, its control fields and that the packaged
# command-line filter runs. cpack must leave the build's install manifest
# (a user's uninstall list) as it was.
#   -DBUILD_DIR=... -DWORK=scratch -DVERSION=x.y.z.w -DPROGRAMS=a,b -DMAN_PAGES=a,b -DWINDOW=ON|OFF
#   -DVALIDATOR=desktop-file-validate -DAPPSTREAM=appstreamcli

cmake_minimum_required(VERSION 3.25)
set(KOVA_CHECK_NAME "package test")
include(${CMAKE_CURRENT_LIST_DIR}/installcheck.cmake)

# Runs a command that must succeed; outVar receives what it printed.
function(run outVar)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    fail("'${ARGN}' failed:\n${output}${errors}")
  endif()
  string(STRIP "${output}" output)
  set(${outVar} "${output}" PARENT_SCOPE)
endfunction()

function(expect_field control name expected)
  if(NOT control MATCHES "(^|\n)${name}: ([^\n]*)")
    fail("control file lacks ${name}:\n${control}")
  endif()
  if(NOT CMAKE_MATCH_2 MATCHES "${expected}")
    fail("${name} is '${CMAKE_MATCH_2}', expected '${expected}'")
  endif()
endfunction()

# The install manifest's text, or a mark that there is none.
function(manifest_state outVar)
  set(manifest "${BUILD_DIR}/install_manifest.txt")
  if(EXISTS "${manifest}")
    file(READ "${manifest}" state)
  else()
    set(state "(no manifest)")
  endif()
  set(${outVar} "${state}" PARENT_SCOPE)
endfunction()

# The package names of the Depends field, without versions or alternatives.
function(dependency_names control outVar)
  if(NOT control MATCHES "(^|\n)Depends: ([^\n]*)")
    fail("control file lacks Depends:\n${control}")
  endif()
  string(REGEX REPLACE " *\\([^)]*\\)" "" names "${CMAKE_MATCH_2}")
  string(REGEX REPLACE " *[,|] *" ";" names "${names}")
  set(${outVar} "${names}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

manifest_state(manifestBefore)
run(ignored "${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")
manifest_state(manifestAfter)
if(NOT manifestAfter STREQUAL manifestBefore)
  fail("cpack changed ${BUILD_DIR}/install_manifest.txt to:\n${manifestAfter}")
endif()
run(architecture dpkg --print-architecture)
set(package "${WORK}/kovafilter_${VERSION}_${architecture}.deb")
if(NOT EXISTS "${package}")
  file(GLOB made "${WORK}/*.deb")
  fail("expected ${package}, cpack made: ${made}")
endif()

run(control dpkg-deb --field "${package}")
expect_field("${control}" Package "^kovafilter$")
expect_field("${control}" Version "^${VERSION}$")
expect_field("${control}" Architecture "^${architecture}$")
expect_field("${control}" Section "^utils$")
expect_field("${control}" Priority "^optional$")
expect_field("${control}" Maintainer "^[^<]+ <[^@ ]+@[^@ ]+>$")
expect_field("${control}" Description "^cuts the lines of text listings")

dependency_names("${control}" dependencies)
set(windowLibraries libqt6widgets6 libqt6gui6 libqt6svg6)
foreach(library IN ITEMS libc6 libstdc++6 libqt6core6 ${windowLibraries})
  if(library IN_LIST windowLibraries AND NOT WINDOW)
    if(library IN_LIST dependencies)
      fail("a package without the window program depends on ${library}")
    endif()
  elseif(NOT library IN_LIST dependencies)
    fail("Depends lacks ${library}: ${dependencies}")
  endif()
endforeach()
foreach(dependency IN LISTS dependencies)
  execute_process(COMMAND dpkg-query -W -f=\${Status} ${dependency}
    OUTPUT_VARIABLE status ERROR_QUIET)
  if(NOT status STREQUAL "install ok installed")
    fail("dependency ${dependency} is not an installed package of this machine")
  endif()
endforeach()

set(root "${WORK}/root")
run(ignored dpkg-deb --extract "${package}" "${root}")
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
file(MAKE_DIRECTORY "${WORK}/entry")
string(REPLACE "," ";" MAN_PAGES "${MAN_PAGES}")
kova_check_installed_tree("${root}/usr" "${PROGRAMS}" "${MAN_PAGES}" "${WINDOW}" "${VALIDATOR}" "${APPSTREAM}" "${WORK}/entry")

file(GLOB_RECURSE manPages RELATIVE "${BUILD_DIR}/man" "${BUILD_DIR}/man/*")
foreach(page IN LISTS manPages)
  if(NOT EXISTS "${root}/usr/share/man/${page}")
    fail("manual page ${page} of the build is not in the package")
  endif()
endforeach()

# The packaged (stripped) program still filters.
file(WRITE "${WORK}/prog.lst" "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n")
run(ignored "${root}/usr/bin/kovafilter-cli" "${WORK}/prog.lst" "${WORK}/prog.out")
file(READ "${WORK}/prog.out" filtered HEX)
string(HEX "\\TITRE; Essai\r\n0002 C9     RET\r\n" expected)
if(NOT filtered STREQUAL expected)
  fail("the packaged kovafilter-cli wrote the bytes ${filtered}, expected ${expected}")
endif()

file(REMOVE_RECURSE "${WORK}")
