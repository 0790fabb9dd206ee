# Manual pages made at build time by help2man from a program's --help and
# --version, into man/man1/ of the build folder, which the install rules
# take. docs/man/<program>.h2m adds the name line, the synopsis, examples
# and the like (help2man would garble a French name given on its command
# line).
# Without help2man (scripts/setup.sh installs it) the build makes none.

find_program(KOVA_HELP2MAN help2man)
if(NOT KOVA_HELP2MAN)
  message(STATUS "help2man not found: no manual pages")
endif()

# kova_add_man_page(program): the programs given a page are listed in the
# global property KOVA_MAN_PAGES, for the install checks.
function(kova_add_man_page program)
  if(NOT KOVA_HELP2MAN)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KOVA_MAN_PAGES ${program})
  set(folder ${PROJECT_BINARY_DIR}/man/man1)
  set(page ${folder}/${program}.1)
  set(include ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
  set(includeOption)
  set(includeFile)
  if(EXISTS ${include})
    set(includeOption --include=${include})
    set(includeFile ${include})
  endif()
  # The help is French in UTF-8: help2man reads it in the UTF-8 locale
  # every system has. A help naming the settings file in use names it for a
  # home written "~", not the builder's.
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=~ ${KOVA_HELP2MAN} --locale=C.UTF-8 --no-info --section=1
      "--source=${KOVA_PRODUCT_NAME} ${PROJECT_VERSION}" --manual=Commandes
      ${includeOption} --output=${page} $<TARGET_FILE:${program}>
    DEPENDS ${program} ${includeFile}
    COMMENT "Manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page})
endfunction()
