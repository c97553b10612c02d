# Runs tools/check_layers.cmake on the planted sources of layers/ and
# checks that it fails with exactly the problems of layers/expected.txt:
# each planted fault found, nothing allowed reported.
#   cmake -DTOP=<top of the tree> -P tests/source_checks/check_layers_catches.cmake
cmake_minimum_required(VERSION 3.20)
set(fixture "${TOP}/tests/source_checks/layers")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSRC=${fixture}/src -DEXCEPTIONS=${fixture}/exceptions.txt
          -P "${TOP}/tools/check_layers.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the planted faults passed the check:\n${out}${err}")
endif()
string(REPLACE "\n" ";" reported "${out}${err}")
list(FILTER reported INCLUDE REGEX "^[a-z].*: ")
file(STRINGS "${fixture}/expected.txt" expected)
list(SORT reported)
list(SORT expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " reported "${reported}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "reported:\n  ${reported}\nexpected:\n  ${expected}")
endif()
