# Manual pages made at build time by help2man from a program's own --help
# and --version, in French: help2man runs in a French locale, so its section
# names are French (NOM, SYNOPSIS, DESCRIPTION, OPTIONS, EXEMPLES, ...) and
# it reads the help's "Usage :" and "ou :" lines as the synopsis and
# "Options :" as the options, and its --version as the authors and
# copyright. docs/man/<program>.h2m adds the name line, examples and cross
# references.
#
# Each page is man/<program>.1 of the build folder, to read with man -l, and
# man/man1/<program>.1.gz, compressed as Debian wants it, which the install
# rules take (data/CMakeLists.txt). A page naming a path of the build machine
# (the build or source folder, the builder's home) fails the build.
#
# Without help2man or a French locale (scripts/setup.sh installs help2man
# and locales) the build makes no page. The system's fr_FR.UTF-8 serves when
# it is installed; otherwise the build compiles one into man/locale/ with
# localedef, without touching the system.
#
# This file is also the script that makes one page:
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=path -DINCLUDE=file.h2m
#         -DPAGE=x.1 -DCOMPRESSED=x.1.gz -DWORK=scratch "-DSOURCE=name version"
#         -DLOCPATH=folder|"" -DDATE_EPOCH=seconds|"" "-DFORBIDDEN=path;path"
#         -P KovaManPages.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  get_filename_component(name "${PROGRAM}" NAME)

  # The program runs from a scratch copy with a scratch home, so the help's
  # words on the settings file ("a kovafilter.Ini beside the program", "the
  # one under your home") name neither the build folder nor the builder's
  # home. The scratch home is then written "~".
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/bin" "${WORK}/home")
  file(COPY "${PROGRAM}" DESTINATION "${WORK}/bin")
  set(ENV{HOME} "${WORK}/home")
  unset(ENV{XDG_CONFIG_HOME})
  if(LOCPATH)
    set(ENV{LOCPATH} "${LOCPATH}")
  endif()
  # The date of the page is the release's, not the build's.
  if(DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${DATE_EPOCH}")
  endif()
  execute_process(
    COMMAND "${HELP2MAN}" --locale=fr_FR.UTF-8 --no-info --section=1 "--source=${SOURCE}"
      "--include=${INCLUDE}" "--output=${PAGE}" "${WORK}/bin/${name}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed on ${name}:\n${output}")
  endif()

  # help2man writes each "-" of the help as "\-".
  file(READ "${PAGE}" text)
  string(REPLACE "-" "\\-" escapedHome "${WORK}/home")
  string(REPLACE "${escapedHome}" "~" text "${text}")
  string(REPLACE "${WORK}/home" "~" text "${text}")
  # The help's "Ici :" line names the settings file the program would use
  # where it runs: on the build machine, the builder's. The page keeps the
  # rule and leaves that line to each reader's own --help.
  string(REGEX REPLACE "\nIci : [^\n]*" "" text "${text}")
  # groff would cut the French words by English hyphenation rules
  # ("NOS-TART"): no hyphenation in these pages.
  string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" text "${text}")
  # help2man leaves the dashes of the synopsis as hyphens, which groff
  # prints as typographic hyphens that a shell does not take for "--output":
  # minus signs there, as everywhere else in the page.
  if(text MATCHES "\n\\.SH SYNOPSIS\n(.*)\n\\.SH DESCRIPTION\n")
    set(synopsis "${CMAKE_MATCH_1}")
    string(REPLACE "\\-" "-" minusSynopsis "${synopsis}")
    string(REPLACE "-" "\\-" minusSynopsis "${minusSynopsis}")
    string(REPLACE "\n.SH SYNOPSIS\n${synopsis}\n" "\n.SH SYNOPSIS\n${minusSynopsis}\n" text "${text}")
  endif()
  # The licence line of --version on a line of its own, as the disclaimer
  # after it: joined to the copyright line, groff would stretch that line.
  string(REPLACE "\nLicence " "\n.br\nLicence " text "${text}")
  # help2man's French names this section in the singular; French manual
  # pages name it AUTEURS.
  string(REPLACE "\n.SH AUTEUR\n" "\n.SH AUTEURS\n" text "${text}")
  string(REPLACE "\\-" "-" plainText "${text}")
  foreach(path IN LISTS FORBIDDEN ITEMS "${WORK}")
    string(LENGTH "${path}" length)
    if(length GREATER 1)
      string(FIND "${plainText}" "${path}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "the manual page of ${name} names ${path}, a path of the build machine:\n${text}")
      endif()
    endif()
  endforeach()
  # The section names the h2m file gives are French too.
  if(NOT text MATCHES "\n\\.SH NOM\n" OR NOT text MATCHES "\n\\.SH SYNOPSIS\n"
     OR text MATCHES "\n\\.SH \"?(NAME|AUTHOR|EXAMPLES|SEE ALSO)\"?\n")
    message(FATAL_ERROR "the manual page of ${name} has English or missing section names "
      "(is the fr_FR.UTF-8 locale usable?):\n${text}")
  endif()
  file(WRITE "${PAGE}" "${text}")

  execute_process(COMMAND "${GZIP}" -9n -c "${PAGE}" OUTPUT_FILE "${COMPRESSED}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${PAGE}")
  endif()
  file(REMOVE_RECURSE "${WORK}")
  return()
endif()

find_program(KOVA_HELP2MAN help2man)
find_program(KOVA_GZIP gzip)
set(kovaManReady FALSE)
if(NOT KOVA_HELP2MAN OR NOT KOVA_GZIP)
  message(STATUS "help2man or gzip not found: no manual pages")
else()
  execute_process(COMMAND locale -a OUTPUT_VARIABLE kovaLocales ERROR_QUIET)
  find_program(KOVA_LOCALEDEF localedef)
  set(KOVA_MAN_LOCPATH "")
  set(KOVA_MAN_LOCALE_STAMP "")
  if(kovaLocales MATCHES "(^|\n)fr_FR\\.(utf8|UTF-8)\n")
    set(kovaManReady TRUE)
  elseif(KOVA_LOCALEDEF AND EXISTS /usr/share/i18n/locales/fr_FR)
    set(KOVA_MAN_LOCPATH ${PROJECT_BINARY_DIR}/man/locale)
    set(KOVA_MAN_LOCALE_STAMP ${KOVA_MAN_LOCPATH}/fr_FR.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES)
    add_custom_command(OUTPUT ${KOVA_MAN_LOCALE_STAMP}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVA_MAN_LOCPATH}
      COMMAND ${KOVA_LOCALEDEF} --no-archive -i fr_FR -f UTF-8 ${KOVA_MAN_LOCPATH}/fr_FR.UTF-8
      COMMENT "French locale of the manual pages"
      VERBATIM)
    add_custom_target(kova_man_locale DEPENDS ${KOVA_MAN_LOCALE_STAMP})
    set(kovaManReady TRUE)
  else()
    message(STATUS "no fr_FR.UTF-8 locale nor its sources (package locales): no manual pages")
  endif()
endif()

# The page's date: the day of the release (cmake/KovaVersion.cmake).
set(KOVA_MAN_DATE_EPOCH "")
execute_process(COMMAND date -u -d "${KOVA_RELEASE_DATE}" +%s
  OUTPUT_VARIABLE KOVA_MAN_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

# kova_add_man_page(program): the programs given a page are listed in the
# global property KOVA_MAN_PAGES, for the install rules and checks.
function(kova_add_man_page program)
  if(NOT kovaManReady)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KOVA_MAN_PAGES ${program})
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/man1/${program}.1.gz)
  set(include ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
  set(forbidden ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  if(DEFINED ENV{HOME})
    list(APPEND forbidden "$ENV{HOME}")
  endif()
  string(REPLACE ";" "$<SEMICOLON>" forbidden "${forbidden}")
  add_custom_command(OUTPUT ${page} ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/man1
    COMMAND ${CMAKE_COMMAND}
      -DHELP2MAN=${KOVA_HELP2MAN} -DGZIP=${KOVA_GZIP}
      -DPROGRAM=$<TARGET_FILE:${program}> -DINCLUDE=${include}
      -DPAGE=${page} -DCOMPRESSED=${compressed}
      -DWORK=${PROJECT_BINARY_DIR}/man/work-${program}
      "-DSOURCE=${KOVA_PRODUCT_NAME} ${PROJECT_VERSION}"
      -DLOCPATH=${KOVA_MAN_LOCPATH} -DDATE_EPOCH=${KOVA_MAN_DATE_EPOCH}
      "-DFORBIDDEN=${forbidden}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${program} ${include} ${CMAKE_CURRENT_FUNCTION_LIST_FILE} ${KOVA_MAN_LOCALE_STAMP}
    COMMENT "Manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page} ${compressed})
  if(TARGET kova_man_locale)
    # The locale is made in another folder: make knows its file only
    # through the target.
    add_dependencies(${program}_man kova_man_locale)
  endif()
endfunction()
