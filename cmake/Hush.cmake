# Headers that nearly every source of the game pulls in; in the per-file build
# (HUSH_UNITY=OFF) they are precompiled once per target.
set(HUSH_PCH <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h>
  <functional> <memory> <string> <unordered_map> <vector>)

# hush_module(NAME DIRS dir... DEPS target... [EXCLUDE file...] [REGISTERS_TYPES])
#   One static library hush_NAME from every .cpp in the given folders (relative to src/),
#   less the EXCLUDE files (relative to src/).
#   Sources are globbed so adding a file needs no CMake edit. With REGISTERS_TYPES the module
#   declares `void Register<Name>Types(TypeRegistry&)` in <first dir>/Register<Name>.h, and
#   RegisterAllTypes (src/app/Modules.h) calls it, in the order of src/CMakeLists.txt.
function(hush_module name)
  cmake_parse_arguments(M "REGISTERS_TYPES" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(f ${M_EXCLUDE})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${f})
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "hush: module ${name} (${M_DIRS}) has no sources")
  endif()
  add_library(hush_${name} STATIC ${srcs})
  target_include_directories(hush_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hush_${name} PUBLIC ${M_DEPS})
  list(LENGTH srcs n)
  if(n GREATER 2 AND NOT HUSH_UNITY)
    target_precompile_headers(hush_${name} PRIVATE ${HUSH_PCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY HUSH_MODULE_TARGETS hush_${name})
  if(M_REGISTERS_TYPES)
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    list(GET M_DIRS 0 dir)
    set(header ${dir}/Register${first}${rest}.h)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
      message(FATAL_ERROR "hush: module ${name} registers types but src/${header} is missing")
    endif()
    set_property(GLOBAL APPEND PROPERTY HUSH_TYPE_HEADERS ${header})
    set_property(GLOBAL APPEND PROPERTY HUSH_TYPE_FUNCTIONS Register${first}${rest}Types)
  endif()
endfunction()

# hush_modules_library()
#   hush_modules: every module declared so far, and RegisterAllTypes calling each module's
#   registration in declaration order (generated; src/app/Modules.h declares it).
function(hush_modules_library)
  get_property(targets GLOBAL PROPERTY HUSH_MODULE_TARGETS)
  get_property(headers GLOBAL PROPERTY HUSH_TYPE_HEADERS)
  get_property(functions GLOBAL PROPERTY HUSH_TYPE_FUNCTIONS)
  set(includes "")
  set(calls "")
  foreach(h ${headers})
    string(APPEND includes "#include \"${h}\"\n")
  endforeach()
  foreach(f ${functions})
    string(APPEND calls "  ${f}(registry);\n")
  endforeach()
  set(out ${PROJECT_BINARY_DIR}/generated/Modules.cpp)
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT
"// Generated from the module list in src/CMakeLists.txt; do not edit.
#include \"app/Modules.h\"

#include \"platform/reflect/TypeRegistry.h\"
@includes@
namespace hush {

void RegisterAllTypes(TypeRegistry& registry) {
@calls@}

}  // namespace hush
")
  add_library(hush_modules STATIC ${out})
  target_link_libraries(hush_modules PUBLIC ${targets})
endfunction()

# hush_test(NAME DIR dir DEPS target...)
#   One GoogleTest executable test_NAME from every .cpp in tests/DIR.
function(hush_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "hush: tests/${T_DIR} has no test sources")
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} hush_testing GTest::gmock)
  # GoogleTest's assertions expand to an if/else, so `if (c) EXPECT_...` is fine as written.
  target_compile_options(test_${name} PRIVATE -Wno-dangling-else)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser misreads libstdc++'s byte-vector comparison and std::regex once they
    # are inlined into a large test unit; the game's own sources keep these warnings.
    target_compile_options(test_${name} PRIVATE -Wno-array-bounds -Wno-stringop-overread
      -Wno-maybe-uninitialized)
  endif()
  list(LENGTH srcs n)
  if(n GREATER 2 AND NOT HUSH_UNITY)
    target_precompile_headers(test_${name} PRIVATE ${HUSH_PCH} <gtest/gtest.h>)
  endif()
  # The environment for headless runs is set by the tests' own main (tests/support/TestMain.cpp).
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()

# hush_bench(NAME SOURCES file... DEPS target...)
function(hush_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
