# tavik_library(NAME DEPS <targets...>)
#   One library per source folder: every .cpp of the folder (not of tests/) is built into the shared
#   library tavik_NAME. Shared, so that the behaviour classes a folder registers for scene loading are
#   always linked in, even when no code names them.
# tavik_tests(NAME)
#   Every tests/*.cpp of the folder is built into one GoogleTest program NAME_tests, run by CTest.
# tavik_generator_check(TEST SCRIPT)
#   The test TEST runs the asset generator SCRIPT (a path below the source root) with
#   `--assets <assets> --check`: it fails when the shipped files are not what the generator writes.
function(tavik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp")
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  if(NOT srcs)
    return()  # a folder that has no code yet
  endif()
  add_library(tavik_${name} SHARED ${srcs})
  target_include_directories(tavik_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(tavik_${name} PUBLIC ${ARG_DEPS} PRIVATE tavik_warnings)
  target_compile_definitions(tavik_${name} PUBLIC GLM_ENABLE_EXPERIMENTAL)
endfunction()

function(tavik_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT srcs OR NOT TARGET tavik_${name})
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE tavik_${name} ${ARG_DEPS} tavik_warnings GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE TAVIK_TEST_ASSETS="${TAVIK_ASSET_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# tavik_wiring_tests(NAME DEPS <targets...>)
#   Every tests/wiring/*.cpp of the folder is built into NAME_wiring_tests, linked with tavik_NAME and
#   the libraries DEPS for their registered classes only (kept although no code names them).
function(tavik_wiring_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/wiring/*.cpp")
  if(NOT srcs OR NOT TARGET tavik_${name})
    return()
  endif()
  add_executable(${name}_wiring_tests ${srcs})
  target_link_options(${name}_wiring_tests PRIVATE "LINKER:--no-as-needed")
  target_link_libraries(${name}_wiring_tests PRIVATE tavik_${name} ${ARG_DEPS} tavik_warnings GTest::gmock
                        GTest::gtest_main)
  target_compile_definitions(${name}_wiring_tests PRIVATE TAVIK_TEST_ASSETS="${TAVIK_ASSET_DIR}")
  gtest_discover_tests(${name}_wiring_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

function(tavik_generator_check test script)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
  add_test(NAME ${test} COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/${script} --assets ${TAVIK_ASSET_DIR} --check)
endfunction()
