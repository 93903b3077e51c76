# Build rules shared by every deliverable.
#
# The same tree builds two ways: cross-compiled for 32-bit Windows (WIN32), where
# everything is built and tests run through wine; and natively with sanitizers, where
# only the platform-free libraries and their tests are built.

option(SUITE_SANITIZE "Build the platform-free code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(SUITE_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
# Windows test programs run through this wrapper around wine.
set(SUITE_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
file(MAKE_DIRECTORY ${SUITE_TEST_RESULTS})

if(WIN32)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0600 WINVER=0x0600 _WIN32_IE=0x0600)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  # No MinGW runtime DLL beside the binaries.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(SUITE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# suite_test(<name> SOURCES ... [LIBS ...])
# A GoogleTest executable; ctest runs it whole (through wine when cross-compiled) and
# keeps its XML report under test-results.
function(suite_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(report ${SUITE_TEST_RESULTS}/${name}.xml)
  if(WIN32)
    # Under wine a path without a drive is taken relative to the working folder.
    string(REPLACE "/" "\\" report "Z:${report}")
  endif()
  if(WIN32)
    add_test(NAME ${name} COMMAND ${SUITE_WINE_RUN} $<TARGET_FILE:${name}> --gtest_output=xml:${report})
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${report})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# suite_windows_test: as suite_test, only in the Windows build.
function(suite_windows_test name)
  if(WIN32)
    suite_test(${name} ${ARGN})
  endif()
endfunction()

# suite_fuzz_target(<name> SOURCES ... [LIBS ...] [SECONDS n])
# A libFuzzer target over platform-free code, built only in the native clang build; the
# test command runs it for a bounded time under the sanitizers.
function(suite_fuzz_target name)
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=1024 ${corpus})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
