# Checks of an installed tree shared by the install and package tests. They
# read VERSION, BUILD_DIR and SOURCE_DIR, given to both.

function(fail message)
  message(FATAL_ERROR "${KOVA_CHECK_NAME}: ${message}")
endfunction()

# The file at path exists and its text matches pattern; what names it in
# failures.
function(expect_file_matching path what pattern)
  if(NOT EXISTS "${path}")
    fail("missing ${what} ${path}")
  endif()
  file(READ "${path}" text)
  if(NOT text MATCHES "${pattern}")
    fail("${path} is not the expected ${what}")
  endif()
endfunction()

# `cmake --install` of the build into prefix; the build's own install
# manifest (which a user's uninstall relies on) is left as it was.
function(kova_install_build buildDir prefix)
  set(manifest "${buildDir}/install_manifest.txt")
  set(savedManifest "${prefix}.manifest")
  file(REMOVE_RECURSE "${prefix}" "${savedManifest}")
  if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${savedManifest}")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${buildDir}" --prefix "${prefix}"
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
endfunction()

# Runs the installed window program as the menu entry's Exec line says, with
# %f the file opened, without a display and with its settings in work/config;
# resultVar receives the exit status.
function(kova_run_entry_line prefix execLine file work resultVar)
  string(REPLACE "%f" "${file}" commandLine "${execLine}")
  separate_arguments(command UNIX_COMMAND "${commandLine}")
  list(POP_FRONT command program)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      "XDG_CONFIG_HOME=${work}/config" "${prefix}/bin/${program}" ${command}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  set(${resultVar} "${result}" PARENT_SCOPE)
endfunction()

# "Open with" only fills the window (NOSTART, which without a display ends
# with status 1); the action "Filtrer maintenant" filters the file at once.
function(kova_check_entry_commands prefix entryText work)
  if(NOT entryText MATCHES "\nExec=([^\n]*)\n")
    fail("desktop entry has no Exec line")
  endif()
  set(openLine "${CMAKE_MATCH_1}")
  if(NOT entryText MATCHES "\n\\[Desktop Action filter\\]\nName=Filtrer maintenant\nExec=([^\n]*)")
    fail("desktop entry lacks the action 'Filtrer maintenant':\n${entryText}")
  endif()
  set(filterLine "${CMAKE_MATCH_1}")

  set(source "${work}/prog.lst")
  set(destination "${work}/prog_lst.lst")
  file(WRITE "${source}" "0000 3E 00  LD A,0  ; \\TITRE; Essai\n")
  kova_run_entry_line("${prefix}" "${openLine}" "${source}" "${work}" openResult)
  if(NOT openResult EQUAL 1 OR EXISTS "${destination}")
    fail("'${openLine}' did not only fill the window (status ${openResult})")
  endif()
  kova_run_entry_line("${prefix}" "${filterLine}" "${source}" "${work}" filterResult)
  if(NOT filterResult EQUAL 0 OR NOT EXISTS "${destination}")
    fail("'${filterLine}' did not filter the file (status ${filterResult})")
  endif()
  file(READ "${destination}" filtered HEX)
  string(HEX "\\TITRE; Essai\r\n" expected)
  if(NOT filtered STREQUAL expected)
    fail("'${filterLine}' wrote the bytes ${filtered}, expected ${expected}")
  endif()
endfunction()

# The file at path is compressed as Debian wants it (gzip -9n: no name, no
# time stamp); textVar receives its text.
function(read_gzip path textVar)
  if(NOT EXISTS "${path}")
    fail("missing ${path}")
  endif()
  file(READ "${path}" header LIMIT 8 HEX)
  if(NOT header STREQUAL "1f8b080000000000")
    fail("${path} is not gzip data without name and time stamp (gzip -9n): header ${header}")
  endif()
  execute_process(COMMAND gzip -dc "${path}" RESULT_VARIABLE result OUTPUT_VARIABLE text)
  if(NOT result EQUAL 0)
    fail("gzip -dc ${path} failed")
  endif()
  set(${textVar} "${text}" PARENT_SCOPE)
endfunction()

# The documentation folder of a Debian package: the licence in Debian's
# copyright format and the changelog, whose first entry is this version.
function(kova_check_package_doc prefix package)
  set(folder "${prefix}/share/doc/${package}")
  expect_file_matching("${folder}/copyright" "copyright file of ${package}"
    "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n.*\nFiles: \\*\nCopyright: [0-9]+ Atelier des outils KOVA\nLicense: Expat\n Permission is hereby granted")
  read_gzip("${folder}/changelog.gz" changelog)
  string(REPLACE "." "\\." version "${VERSION}")
  if(NOT changelog MATCHES "^kovafilter \\(${version}\\) [a-z]+; urgency=[a-z]+\n\n  \\* .*\n -- [^<]+ <[^>]+>  [A-Z][a-z][a-z], [0-9]")
    fail("${folder}/changelog.gz is not a changelog whose first entry is ${VERSION}:\n${changelog}")
  endif()
endfunction()

# What the page of kovafilter-cli tells beside its options: every exit
# status, the variables it reads and the limit on one line.
function(kova_check_man_page_kovafilter-cli page plainText)
  # The section's text, up to the next section.
  string(FIND "${plainText}" "\n.SH ENVIRONNEMENT\n" start)
  if(start EQUAL -1)
    fail("${page} lacks the section ENVIRONNEMENT")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${plainText}" ${start} -1 environment)
  string(FIND "${environment}" "\n.SH " end)
  string(SUBSTRING "${environment}" 0 ${end} environment)
  foreach(variable IN ITEMS NO_COLOR TERM XDG_CONFIG_HOME HOME)
    if(NOT environment MATCHES "\n\\.B ${variable}\n")
      fail("${page}'s section ENVIRONNEMENT does not describe ${variable}")
    endif()
  endforeach()
  foreach(expected IN ITEMS "un dossier que \\\\fB-r\\\\fR n'a pas pu" "512 Mio")
    if(NOT plainText MATCHES "${expected}")
      fail("${page} does not say '${expected}'")
    endif()
  endforeach()
endfunction()

# A manual page made by help2man: its title, French section names, and no
# path of the build machine (BUILD_DIR, SOURCE_DIR, the builder's home).
function(kova_check_man_page page program)
  read_gzip("${page}" text)
  string(TOUPPER "${program}" title)
  if(NOT text MATCHES "\n\\.TH \"?${title}\"? \"?1\"? ")
    fail("${page} is not the manual page of ${program}")
  endif()
  foreach(section IN ITEMS NOM SYNOPSIS DESCRIPTION EXEMPLES AUTEURS COPYRIGHT "\"VOIR AUSSI\"")
    if(NOT text MATCHES "\n\\.SH ${section}\n")
      fail("${page} lacks the section ${section}:\n${text}")
    endif()
  endforeach()
  if(text MATCHES "\n\\.SH \"?(NAME|AUTHORS?|EXAMPLES|SEE ALSO|REPORTING BUGS)\"?\n")
    fail("${page} has the English section ${CMAKE_MATCH_1}")
  endif()
  if(NOT text MATCHES "\n\\.SH NOM\n${program} \\\\- [^\n]+\n")
    fail("${page} has no name line for ${program}")
  endif()
  # Dashes written "\-" are minus signs, which a reader can copy into a
  # shell; a bare "-" is a typographic hyphen.
  if(text MATCHES "\n\\.SH SYNOPSIS\n(.*)\n\\.SH DESCRIPTION\n" AND CMAKE_MATCH_1 MATCHES "(^|[^\\])-")
    fail("${page} has a hyphen for a dash in its synopsis:\n${CMAKE_MATCH_1}")
  endif()
  string(REPLACE "\\-" "-" plainText "${text}")
  # The help's "Ici :" line names the settings file of whoever runs it: in a
  # page it would name the build machine's.
  if(plainText MATCHES "(^|\n)Ici : ")
    fail("${page} names the settings file of the build machine (\"Ici :\")")
  endif()
  if(COMMAND kova_check_man_page_${program})
    cmake_language(CALL kova_check_man_page_${program} "${page}" "${plainText}")
  endif()
  foreach(path IN ITEMS "${BUILD_DIR}" "${SOURCE_DIR}" "$ENV{HOME}")
    string(LENGTH "${path}" length)
    string(FIND "${plainText}" "${path}" at)
    if(length GREATER 1 AND NOT at EQUAL -1)
      fail("${page} names ${path}, a path of the build machine")
    endif()
  endforeach()
endfunction()

# The AppStream metadata: valid, naming the menu entry, released as built
# (VERSION, the project's version).
function(kova_check_metainfo prefix appstream)
  set(metainfo "${prefix}/share/metainfo/invalid.kova.kovafilter.metainfo.xml")
  if(NOT EXISTS "${metainfo}")
    fail("missing AppStream metadata ${metainfo}")
  endif()
  if(NOT appstream)
    fail("appstreamcli not found (scripts/setup.sh installs appstream)")
  endif()
  execute_process(COMMAND "${appstream}" validate --no-net "${metainfo}"
    RESULT_VARIABLE validResult OUTPUT_VARIABLE validOutput ERROR_VARIABLE validOutput)
  if(NOT validResult EQUAL 0)
    fail("AppStream metadata not valid:\n${validOutput}")
  endif()
  file(READ "${metainfo}" text)
  foreach(expected IN ITEMS
      "<launchable type=\"desktop-id\">kovafilter.desktop</launchable>"
      "<release version=\"${VERSION}\" date=\""
      "<screenshot type=\"default\">")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      fail("AppStream metadata lacks '${expected}'")
    endif()
  endforeach()
endfunction()

# The programs, the licence, the bash completion of kovafilter-cli, the
# manual pages and, for the window program, a valid menu entry whose commands
# do what they say, its icon and the AppStream metadata under prefix.
# programs: the names expected in bin/; manPages: the programs the build made
# a manual page for; work: a scratch folder.
function(kova_check_installed_tree prefix programs manPages window validator appstream work)
  foreach(program IN LISTS programs)
    set(path "${prefix}/bin/${program}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      fail("missing program ${path}")
    endif()
    file(READ "${path}" head LIMIT 4 HEX)
    if(NOT head STREQUAL "7f454c46")
      fail("${path} is not an executable")
    endif()
  endforeach()

  kova_check_package_doc("${prefix}" kovafilter-cli)
  expect_file_matching("${prefix}/share/bash-completion/completions/kovafilter-cli"
    "bash completion of kovafilter-cli" "\ncomplete -F [_a-z]+ kovafilter-cli\n")

  foreach(program IN LISTS manPages)
    kova_check_man_page("${prefix}/share/man/man1/${program}.1.gz" ${program})
  endforeach()

  set(entry "${prefix}/share/applications/kovafilter.desktop")
  set(icon "${prefix}/share/icons/hicolor/scalable/apps/kovafilter.svg")
  set(metainfo "${prefix}/share/metainfo")
  if(NOT window)
    foreach(path IN ITEMS "${prefix}/bin/kovafilter" "${entry}" "${icon}" "${metainfo}" "${prefix}/share/doc/kovafilter")
      if(EXISTS "${path}")
        fail("${path} installed by a build without the window program")
      endif()
    endforeach()
    return()
  endif()

  kova_check_package_doc("${prefix}" kovafilter)
  if(NOT EXISTS "${entry}")
    fail("missing desktop entry ${entry}")
  endif()
  if(NOT validator)
    fail("desktop-file-validate not found (scripts/setup.sh installs desktop-file-utils)")
  endif()
  execute_process(COMMAND "${validator}" "${entry}"
    RESULT_VARIABLE validResult OUTPUT_VARIABLE validOutput ERROR_VARIABLE validOutput)
  if(NOT validResult EQUAL 0 OR NOT validOutput STREQUAL "")
    fail("desktop entry not valid:\n${validOutput}")
  endif()
  file(STRINGS "${entry}" lines)
  foreach(expected IN ITEMS "Icon=kovafilter" "Categories=Utility;" "MimeType=text/plain;" "Actions=filter;")
    if(NOT expected IN_LIST lines)
      fail("desktop entry lacks '${expected}'")
    endif()
  endforeach()
  file(READ "${entry}" entryText)
  kova_check_entry_commands("${prefix}" "${entryText}" "${work}")
  kova_check_metainfo("${prefix}" "${appstream}")
  expect_file_matching("${icon}" "SVG icon" "<svg[ \n]")
endfunction()
