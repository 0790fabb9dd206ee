# Builds the Debian packages with cpack and checks them: the packages made
# (kovafilter-cli always, kovafilter with the window program), their control
# fields, their dependencies (kovafilter-cli pulls no graphical library, not
# even through its dependencies), their files (no file in both, and together
# exactly what `cmake --install` installs), the whole tree unpacked with
# dpkg-deb, and that the packaged command-line filter runs. cpack must leave
# the build's install manifest (a user's uninstall list) as it was.
# The packaged programs are stripped, and in a hardened build (HARDENED, a
# Release build) position-independent, with read-only relocations bound at
# start and the stack protector.
#   -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=scratch -DVERSION=x.y.z.w -DPROGRAMS=a,b -DMAN_PAGES=a,b
#   -DWINDOW=ON|OFF -DHARDENED=ON|OFF -DVALIDATOR=desktop-file-validate -DAPPSTREAM=appstreamcli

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

# The files (not folders) under root, relative to it.
function(tree_files root outVar)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT files)
  set(${outVar} "${files}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

manifest_state(manifestBefore)
run(ignored "${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")
manifest_state(manifestAfter)
if(NOT manifestAfter STREQUAL manifestBefore)
  fail("cpack changed ${BUILD_DIR}/install_manifest.txt to:\n${manifestAfter}")
endif()

# Each package: its name, the programs it holds and the files it must hold
# beside them and their manual pages.
run(architecture dpkg --print-architecture)
set(packages kovafilter-cli)
set(kovafilter-cli_programs kovafilter-cli)
set(kovafilter-cli_files
  usr/share/bash-completion/completions/kovafilter-cli
  usr/share/zsh/vendor-completions/_kovafilter-cli
  usr/share/fish/vendor_completions.d/kovafilter-cli.fish)
if(WINDOW)
  list(APPEND packages kovafilter)
  set(kovafilter_programs kovafilter)
  set(kovafilter_files
    usr/share/applications/kovafilter.desktop
    usr/share/icons/hicolor/scalable/apps/kovafilter.svg
    usr/share/metainfo/invalid.kova.kovafilter.metainfo.xml)
endif()
string(REPLACE "," ";" MAN_PAGES "${MAN_PAGES}")

set(expectedDebs)
foreach(package IN LISTS packages)
  list(APPEND expectedDebs "${package}_${VERSION}_${architecture}.deb")
endforeach()
file(GLOB made RELATIVE "${WORK}" "${WORK}/*.deb")
list(SORT made)
list(SORT expectedDebs)
if(NOT made STREQUAL expectedDebs)
  fail("cpack made '${made}', expected '${expectedDebs}'")
endif()

# Graphical libraries that a package of the command-line filter must not
# pull in, directly or through its dependencies.
set(graphicalLibraries "^(libqt6(gui|widgets|svg|opengl|xcbqpa)[0-9]*|libx11-[0-9]+|libxcb[0-9a-z-]*|libgl[0-9]|libegl[0-9]|libwayland-.*|libxkbcommon[0-9]*|libfontconfig[0-9]*|libfreetype[0-9]*|libdrm[0-9]*|libgtk.*)$")
set(allFiles)
foreach(package IN LISTS packages)
  set(deb "${WORK}/${package}_${VERSION}_${architecture}.deb")
  run(control dpkg-deb --field "${deb}")
  expect_field("${control}" Package "^${package}$")
  expect_field("${control}" Source "^kovafilter$")
  expect_field("${control}" Version "^${VERSION}$")
  expect_field("${control}" Architecture "^${architecture}$")
  expect_field("${control}" Section "^utils$")
  expect_field("${control}" Priority "^optional$")
  expect_field("${control}" Maintainer "^[^<]+ <[^@ ]+@[^@ ]+>$")
  # A synopsis in lower case without a full stop, of 80 characters at
  # most, then a long description.
  expect_field("${control}" Description "^[a-z].*[^.]$")
  string(REGEX MATCH "\nDescription: ([^\n]+)" ignored "${control}")
  string(LENGTH "${CMAKE_MATCH_1}" length)
  if(length GREATER 80)
    fail("${package}'s synopsis is too long: ${CMAKE_MATCH_1}")
  endif()
  if(NOT control MATCHES "\nDescription: [^\n]+\n( [^\n]*\n)+")
    fail("${package} has no long description:\n${control}")
  endif()
  string(REGEX MATCHALL "\n [^\n]*" description "${control}")
  foreach(line IN LISTS description)
    string(LENGTH "${line}" length)
    if(length GREATER 81)
      fail("${package}'s long description has a line over 80 columns:${line}")
    endif()
  endforeach()

  dependency_names("${control}" dependencies)
  foreach(dependency IN LISTS dependencies)
    if(dependency MATCHES "^kovafilter")
      continue()
    endif()
    execute_process(COMMAND dpkg-query -W -f=\${Status} ${dependency}
      OUTPUT_VARIABLE status ERROR_QUIET)
    if(NOT status STREQUAL "install ok installed")
      fail("dependency ${dependency} of ${package} is not an installed package of this machine")
    endif()
  endforeach()

  set(root "${WORK}/${package}")
  run(ignored dpkg-deb --extract "${deb}" "${root}")
  tree_files("${root}" files)
  set(expected ${${package}_files})
  foreach(program IN LISTS ${package}_programs)
    list(APPEND expected usr/bin/${program})
    if(program IN_LIST MAN_PAGES)
      list(APPEND expected usr/share/man/man1/${program}.1.gz)
    endif()
  endforeach()
  list(APPEND expected usr/share/doc/${package}/copyright usr/share/doc/${package}/changelog.gz)
  foreach(file IN LISTS expected)
    if(NOT file IN_LIST files)
      fail("${package} lacks ${file}: ${files}")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(file IN_LIST allFiles)
      fail("${file} is in two packages: dpkg would refuse to install both")
    endif()
  endforeach()
  list(APPEND allFiles ${files})
  set(${package}_dependencies ${dependencies})
endforeach()

# kovafilter-cli: the C and C++ runtimes and Qt Core, and nothing graphical,
# not even a few packages away (what apt-get install would bring in).
set(cliDependencies ${kovafilter-cli_dependencies})
foreach(library IN ITEMS libc6 libstdc++6 libqt6core6)
  if(NOT library IN_LIST cliDependencies)
    fail("kovafilter-cli's Depends lacks ${library}: ${cliDependencies}")
  endif()
endforeach()
run(closure apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts
  --no-breaks --no-replaces --no-enhances ${cliDependencies})
string(REPLACE "\n" ";" closure "${closure}")
list(FILTER closure EXCLUDE REGEX "^ ")
foreach(dependency IN LISTS closure)
  if(dependency MATCHES "${graphicalLibraries}")
    fail("installing kovafilter-cli would pull in the graphical library ${dependency}")
  endif()
endforeach()
if(NOT "libqt6core6" IN_LIST closure)
  fail("the dependencies of kovafilter-cli as apt sees them lack libqt6core6: ${closure}")
endif()

# kovafilter: the same version of kovafilter-cli, Qt Widgets, and Qt's French
# catalogue for its dialogs.
if(WINDOW)
  run(control dpkg-deb --field "${WORK}/kovafilter_${VERSION}_${architecture}.deb")
  string(REPLACE "." "\\." version "${VERSION}")
  if(NOT control MATCHES "\nDepends: ([^\n]+, )?kovafilter-cli \\(= ${version}\\)(,|\n)")
    fail("kovafilter does not depend on kovafilter-cli (= ${VERSION}):\n${control}")
  endif()
  foreach(library IN ITEMS libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 qt6-translations-l10n)
    if(NOT library IN_LIST kovafilter_dependencies)
      fail("kovafilter's Depends lacks ${library}: ${kovafilter_dependencies}")
    endif()
  endforeach()
endif()

# Together the packages hold what `cmake --install` installs, no more, no
# less: an install rule outside the packages' components shows here.
kova_install_build("${BUILD_DIR}" "${WORK}/install/usr")
tree_files("${WORK}/install" installed)
list(SORT allFiles)
if(NOT allFiles STREQUAL installed)
  set(missing ${installed})
  list(REMOVE_ITEM missing ${allFiles})
  set(extra ${allFiles})
  list(REMOVE_ITEM extra ${installed})
  fail("the packages and cmake --install differ: installed but in no package: '${missing}', packaged but not installed: '${extra}'")
endif()

# The packaged programs: stripped, without the compiler's comment, and
# hardened as the build says.
foreach(package IN LISTS packages)
  foreach(program IN LISTS ${package}_programs)
    set(path "${WORK}/${package}/usr/bin/${program}")
    run(sections readelf --section-headers --wide "${path}")
    foreach(section IN ITEMS .symtab .comment)
      string(FIND "${sections}" " ${section} " at)
      if(NOT at EQUAL -1)
        fail("the packaged ${program} still has the section ${section}")
      endif()
    endforeach()
    if(HARDENED)
      run(header readelf --file-header --program-headers --dynamic --wide "${path}")
      foreach(mark IN ITEMS "Type: +DYN " "GNU_RELRO" "\\(FLAGS\\) +BIND_NOW" "\\(FLAGS_1\\) +Flags: NOW PIE")
        if(NOT header MATCHES "${mark}")
          fail("the packaged ${program} is not hardened: no '${mark}' in its headers")
        endif()
      endforeach()
      run(symbols nm --dynamic --undefined-only "${path}")
      if(NOT symbols MATCHES "__stack_chk_fail")
        fail("the packaged ${program} was built without the stack protector")
      endif()
    endif()
  endforeach()
endforeach()

# The packages unpacked into one root: the same checks as an install.
set(root "${WORK}/root")
foreach(package IN LISTS packages)
  run(ignored dpkg-deb --extract "${WORK}/${package}_${VERSION}_${architecture}.deb" "${root}")
endforeach()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
file(MAKE_DIRECTORY "${WORK}/entry")
kova_check_installed_tree("${root}/usr" "${PROGRAMS}" "${MAN_PAGES}" "${WINDOW}" "${VALIDATOR}" "${APPSTREAM}" "${WORK}/entry")

# The packaged (stripped) program still filters.
file(WRITE "${WORK}/prog.lst" "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n")
run(ignored "${root}/usr/bin/kovafilter-cli" "--output=${WORK}/prog.out" "${WORK}/prog.lst")
file(READ "${WORK}/prog.out" filtered HEX)
string(HEX "\\TITRE; Essai\r\n0002 C9     RET\r\n" expected)
if(NOT filtered STREQUAL expected)
  fail("the packaged kovafilter-cli wrote the bytes ${filtered}, expected ${expected}")
endif()

file(REMOVE_RECURSE "${WORK}")
