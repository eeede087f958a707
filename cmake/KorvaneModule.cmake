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
