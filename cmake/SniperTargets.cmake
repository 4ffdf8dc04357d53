# One helper per kind of target, so every target gets the same flags.

function(sniper_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers)
  if(SNIPER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SNIPER_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(SNIPER_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  if(SNIPER_FUZZ)
    # Coverage for libFuzzer everywhere; only the fuzz targets link its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# sniper_library(name SOURCES ... DEPS ...)
function(sniper_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  sniper_apply_flags(${name})
endfunction()

# sniper_test(name SOURCES ... DEPS ...): one GoogleTest executable, registered with ctest.
function(sniper_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SNIPER_ASSETS_DIR="${SNIPER_ASSETS_DIR}"
                                             SNIPER_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  sniper_apply_flags(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# sniper_bench(name SOURCES ... DEPS ...)
function(sniper_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE SNIPER_ASSETS_DIR="${SNIPER_ASSETS_DIR}")
  sniper_apply_flags(${name})
endfunction()
