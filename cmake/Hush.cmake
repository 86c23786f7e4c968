# Headers that nearly every source of the game pulls in; precompiled once per target, they
# take a large share off a clean build.
set(HUSH_PCH <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h>
  <functional> <memory> <string> <unordered_map> <vector>)

# hush_module(NAME DIRS dir... DEPS target...)
#   One static library hush_NAME from every .cpp in the given folders (relative to src/).
#   Sources are globbed so adding a file needs no CMake edit.
function(hush_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    message(STATUS "hush: module ${name} has no sources yet; skipped")
    return()
  endif()
  add_library(hush_${name} STATIC ${srcs})
  target_include_directories(hush_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hush_${name} PUBLIC ${M_DEPS})
  list(LENGTH srcs n)
  if(n GREATER 2)
    target_precompile_headers(hush_${name} PRIVATE ${HUSH_PCH})
  endif()
endfunction()

# hush_test(NAME DIR dir DEPS target...)
#   One GoogleTest executable test_NAME from every .cpp in tests/DIR.
function(hush_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} hush_testing GTest::gmock)
  list(LENGTH srcs n)
  if(n GREATER 2)
    target_precompile_headers(test_${name} PRIVATE ${HUSH_PCH} <gtest/gtest.h>)
  endif()
  # The environment for headless runs is set by the tests' own main (tests/support/TestMain.cpp).
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()

# hush_bench(NAME SOURCES file... DEPS target...)
function(hush_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
