# korvane_module(NAME DIR [DIRS ...] [DEPS ...] [PRIVATE_DEPS ...]): a static library of every
# .cpp under each folder (recursively).

function(korvane_module name dir)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d ${dir} ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    # A module with no sources yet still links like one that has them.
    set(stub "${CMAKE_BINARY_DIR}/empty/${name}.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  if(M_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  endif()
  if(KORVANE_FUZZ)
    # Coverage for the fuzzer where the harnesses reach: the libraries, not the tests.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  korvane_unity(${name})
  korvane_pch(${name} COVERAGE)
endfunction()

# korvane_unity(TARGET): TARGET's sources build in batches of KORVANE_UNITY_BATCH (unless
# -DCMAKE_UNITY_BUILD=OFF), one compile each, so the headers a batch shares are parsed once.
function(korvane_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KORVANE_UNITY} UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH})
  if(KORVANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes a source included into a batch for a header, and warns of its file-local types
    # in a class as it would in a header read by many sources; a batch is read by one.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# korvane_tests(NAME DIR [COST n] DEPS ...): one GoogleTest binary of every .cpp under DIR. A COST
# above 0 starts its tests before cheaper ones when ctest runs them side by side, so a long test
# does not run alone at the end.
function(korvane_tests name dir)
  cmake_parse_arguments(T "" "COST" "DEPS" ${ARGN})
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  korvane_test_code(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 COST ${T_COST})
endfunction()

# korvane_test_types(TARGET HEADER FUNCTION): the test program registers the component types of
# FUNCTION (declared in HEADER) before its first test, through the one shared source.
function(korvane_test_types target header func)
  if(NOT TARGET ${target})
    return()
  endif()
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/RegisteredTypes.cpp")
  target_compile_definitions(${target} PRIVATE KORVANE_TEST_TYPES_HEADER="${header}"
                                               KORVANE_TEST_REGISTER=${func})
endfunction()

# Precompiled headers. C++ targets reuse one of a few shared headers (the standard library
# and JSON for the game and engine, GoogleTest and GoogleMock besides for the tests) instead of
# parsing them again in each source, which was much of a source's compile time. Only system and
# third-party headers go in, so a source that changes still rebuilds alone. A target's flags must
# match the shared header's, so the libraries with the fuzzer's coverage get their own.
set(KORVANE_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <functional>
  <map> <memory> <optional> <span> <stdexcept> <string> <string_view> <type_traits> <typeindex>
  <unordered_map> <utility> <variant> <vector> <nlohmann/json.hpp>)

# korvane_pch_base(NAME [TESTS] [COVERAGE]): the target whose precompiled header others reuse.
function(korvane_pch_base name)
  cmake_parse_arguments(P "TESTS;COVERAGE" "" "" ${ARGN})
  set(src "${CMAKE_BINARY_DIR}/empty/${name}.cpp")
  file(WRITE "${src}" "// the precompiled header's own source\n")
  add_library(${name} STATIC "${src}")
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json)
  set(headers ${KORVANE_PCH_STD})
  if(P_TESTS)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    target_compile_options(${name} PRIVATE ${KORVANE_TEST_CODE_OPTIONS})
  endif()
  if(P_COVERAGE)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# korvane_pch(TARGET [TESTS] [COVERAGE]): TARGET's C++ sources start from the shared header.
function(korvane_pch target)
  if(NOT KORVANE_PCH)
    return()
  endif()
  cmake_parse_arguments(P "TESTS;COVERAGE" "" "" ${ARGN})
  if(NOT P_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # In a source built on a precompiled header, GCC 12's optimiser checks (array bounds, string
    # overflow) report std::string's own inlined copies, as they do not otherwise. Test code
    # builds at -O0, where those checks do not run, so only it gets the header from GCC 12.
    return()
  endif()
  set(base korvane_pch)
  set(kind)
  if(P_TESTS)
    set(base ${base}_tests)
    list(APPEND kind TESTS)
  endif()
  if(P_COVERAGE AND KORVANE_FUZZ)
    set(base ${base}_coverage)
    list(APPEND kind COVERAGE)
  endif()
  if(NOT TARGET ${base})
    korvane_pch_base(${base} ${kind})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()

# korvane_test_code(TARGET): TARGET is a test program or test helper. Its own sources build without
# optimisation: what the tests check is the libraries' code, which keeps the build type's, and a
# test source, mostly GoogleTest's templates, compiles in three quarters of the time.
set(KORVANE_TEST_CODE_OPTIONS -O0)
function(korvane_test_code target)
  target_compile_options(${target} PRIVATE ${KORVANE_TEST_CODE_OPTIONS})
  korvane_unity(${target})
  korvane_pch(${target} TESTS)
endfunction()
