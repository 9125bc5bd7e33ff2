# Shared build settings and the two helpers every folder uses.

set(CUBESHOT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wnull-dereference -Werror)
# Bullet's and glm's headers trip several of the above; they are included as system headers.

add_library(cubeshot_options INTERFACE)
target_compile_options(cubeshot_options INTERFACE ${CUBESHOT_WARNINGS})
target_include_directories(cubeshot_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(cubeshot_options INTERFACE
  GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  CUBESHOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CUBESHOT_VERSION="${PROJECT_VERSION}")
if(CUBESHOT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CUBESHOT_FUZZ needs clang (the fuzz preset sets clang++-16)")
  endif()
  set(CUBESHOT_SANITIZE ON)
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  target_compile_options(cubeshot_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(cubeshot_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(CUBESHOT_SANITIZE)
  set(CUBESHOT_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(cubeshot_options INTERFACE ${CUBESHOT_SAN_FLAGS})
  target_link_options(cubeshot_options INTERFACE ${CUBESHOT_SAN_FLAGS})
endif()

# cubeshot_library(NAME folder/target SOURCES ... DEPS ...)
function(cubeshot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC cubeshot_options ${ARG_DEPS})
endfunction()

# cubeshot_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, each test a CTest entry.
function(cubeshot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE cubeshot_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CUBESHOT_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
