# korvane_module(NAME DIR [DEPS ...]): a static library of every .cpp under DIR (recursively).

function(korvane_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    # A module with no sources yet still links like one that has them.
    set(stub "${CMAKE_BINARY_DIR}/empty/${name}.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_definitions(${name} PUBLIC KORVANE_CONTENT_DIR="${KORVANE_CONTENT_DIR}")
endfunction()

# korvane_tests(NAME DIR DEPS ...): one GoogleTest binary of every .cpp under DIR.
function(korvane_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} korvane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  korvane_link_whole(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Links every game and platform library in full, so that component types registered by static
# objects in their own source files are never dropped by the linker.
function(korvane_link_whole target)
  set(libs ${KORVANE_GAME} ${KORVANE_PLATFORM})
  set(files)
  foreach(l ${libs})
    list(APPEND files "$<TARGET_FILE:${l}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  add_dependencies(${target} ${libs})
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
