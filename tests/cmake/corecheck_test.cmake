# Runs the core check in script mode on a scratch core folder whose header
# holds the include line of one case of corecheck_cases.cmake.
#   -DCASE=name -DWORK=scratch -DCHECK=cmake/KovaCoreCheck.cmake -DQT_HEADERS=...

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/corecheck_cases.cmake)

function(fail message)
  message(FATAL_ERROR "core check, ${CASE}: ${message}")
endfunction()

set(verdict "${KOVA_CORE_CHECK_${CASE}_VERDICT}")
set(line "${KOVA_CORE_CHECK_${CASE}_LINE}")
set(folder "${WORK}/src/probe")
set(stamp "${WORK}/probe.corecheck")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${folder}/probe.h" "#pragma once\n${line}\n")
file(WRITE "${folder}/probe.cpp" "#include \"probe/probe.h\"\n")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DTARGET=kova_probe "-DFOLDER=${folder}" "-DQT_HEADERS=${QT_HEADERS}"
    "-DSTAMP=${stamp}" -P "${CHECK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(verdict STREQUAL "allowed")
  if(NOT result EQUAL 0 OR NOT EXISTS "${stamp}")
    fail("'${line}' refused:\n${output}")
  endif()
else()
  string(REGEX MATCH "[<\"][^>\"]+[>\"]" spelled "${line}")
  string(FIND "${output}" "core target kova_probe must stay free of windows" headline)
  string(FIND "${output}" "probe/probe.h includes ${spelled}" offence)
  if(result EQUAL 0 OR EXISTS "${stamp}" OR headline EQUAL -1 OR offence EQUAL -1)
    fail("'${line}' not refused as expected:\n${output}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK}")
