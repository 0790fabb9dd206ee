# A scratch project with one core library, built through kova_core_library:
# it builds while clean, and once a header it never lists gains a window
# include, the next build fails with the check's message.
#   -DWORK=scratch -DSOURCE_DIR=project source -DCXX=compiler -DQT_DIR=Qt6_DIR

cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "core build check: ${message}")
endfunction()

function(build outResult outOutput)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${outResult} ${result} PARENT_SCOPE)
  set(${outOutput} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(Probe LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core)
include(\"${SOURCE_DIR}/cmake/KovaTargets.cmake\")
add_subdirectory(src/probe)
")
file(WRITE "${WORK}/src/probe/CMakeLists.txt" "kova_core_library(kova_probe SOURCES probe.cpp LINKS Qt6::Core)\n")
file(WRITE "${WORK}/src/probe/probe.cpp" "#include \"probe/probe.h\"\nint probe() { return kProbe; }\n")
file(WRITE "${WORK}/src/probe/probe.h" "#pragma once\n#include <QString>\ninline constexpr int kProbe = 1;\n")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}" -B "${WORK}/build" "-DCMAKE_CXX_COMPILER=${CXX}" "-DQt6_DIR=${QT_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("the scratch project does not configure:\n${output}")
endif()
build(result output)
if(NOT result EQUAL 0)
  fail("a clean core library does not build:\n${output}")
endif()

file(WRITE "${WORK}/src/probe/probe.h" "#pragma once\n#include <QtWidgets/QWidget>\ninline constexpr int kProbe = 1;\n")
build(result output)
string(FIND "${output}" "probe/probe.h includes <QtWidgets/QWidget>" offence)
if(result EQUAL 0 OR offence EQUAL -1)
  fail("a header gaining a window include still builds:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK}")
