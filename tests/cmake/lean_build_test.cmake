# Configures the project with tests and benchmarks off, as a user or a
# packager builds it, and checks from its cache that it looked for nothing
# but Qt: no GoogleTest, no benchmark library, no Qt Test, and without the
# window program no Qt Widgets or Qt Gui either.
#   -DWORK=scratch -DSOURCE_DIR=... -DCXX=compiler -DQT_DIR=Qt6_DIR -DWINDOW=ON|OFF

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DQt6_DIR=${QT_DIR}"
    -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCH=OFF "-DKOVA_BUILD_WINDOW=${WINDOW}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lean build: the configure failed:\n${output}")
endif()

set(unwanted "GTest|GTEST|GMock|GMOCK|benchmark|Qt6Test")
if(NOT WINDOW)
  string(APPEND unwanted "|Qt6Widgets|Qt6Gui")
endif()
file(STRINGS "${WORK}/CMakeCache.txt" looked REGEX "^(${unwanted})[A-Za-z_]*:")
if(looked)
  list(JOIN looked "\n  " shown)
  message(FATAL_ERROR "lean build: the configure looked for what it does not need:\n  ${shown}")
endif()
file(REMOVE_RECURSE "${WORK}")
