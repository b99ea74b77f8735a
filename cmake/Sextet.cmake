# sextet_module(<name> SOURCES ... DEPS ...): a static library for one module folder,
# included as <engine/module/header.hpp> from the source root.
function(sextet_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# Tests keep assert() live whatever the build type (release builds define NDEBUG).
function(sextet_assertions_on target)
  target_compile_options(${target} PRIVATE -UNDEBUG)
endfunction()

# sextet_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with ctest.
function(sextet_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  sextet_assertions_on(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;SEXTET_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets"
    TIMEOUT 600)
  if(SEXTET_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
endfunction()

# sextet_bench(<name> SOURCES ... DEPS ...): a Google Benchmark executable.
function(sextet_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
