# Desktop suites that check the engine's and the games' logic, built for WebAssembly too and
# run by ctest under node: what the compiler, its libc++ and 32-bit WebAssembly do differently
# shows there (an ordinary call made a tail call once broke Numora's slides only here).
# GoogleTest comes from the source Debian's libgtest-dev installs.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock)
  target_compile_options(${t} PRIVATE -w)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} ALIAS ${t})
  endif()
endforeach()

find_program(SEXTET_NODE node REQUIRED)
add_subdirectory(tests/harness)
set(fonts /usr/share/fonts/truetype/dejavu)
# SKIP: cases that need what the web build has not (a thread, the desktop's file system).
function(sextet_web_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;SKIP" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  sextet_assertions_on(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(filter "")
  if(T_SKIP)
    list(JOIN T_SKIP ":" skipped)
    set(filter "--gtest_filter=-${skipped}")
  endif()
  # Node 20's own fetch() stands in the way of how this emscripten loads the .wasm file.
  add_test(NAME ${name} COMMAND ${SEXTET_NODE} --no-experimental-fetch $<TARGET_FILE:${name}> --gtest_brief=1 ${filter})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  # -O1: clang 14 crashes on the routine tests' coroutines at -O3 for WebAssembly.
  target_compile_options(${name} PRIVATE -O1 -Wno-unused-but-set-variable)
  # A lighter optimisation at link: wasm-opt -O3 over each suite costs minutes.
  target_link_options(${name} PRIVATE -O1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--embed-file ${fonts}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "SHELL:--embed-file ${fonts}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
endfunction()

file(GLOB core_tests ${CMAKE_SOURCE_DIR}/tests/core/*.cpp)
sextet_web_test(test_core SOURCES ${core_tests} DEPS sextet_harness
  SKIP SceneTest.MainThreadWorkRunsAtTheNextFrame Resources.LoadBytesGivesNothingAndOneLineForWhatIsNotAFile)
set(numora ${CMAKE_SOURCE_DIR}/tests/numora)
sextet_web_test(test_numora_scene
  SOURCES ${numora}/game_test.cpp ${numora}/input_scene_test.cpp ${numora}/tiles_test.cpp ${numora}/demo_test.cpp
          ${numora}/progress_test.cpp ${numora}/saved_game_test.cpp
  DEPS sextet_game_numora sextet_harness)
sextet_web_test(test_single_thread SOURCES ${CMAKE_SOURCE_DIR}/tests/single_thread/single_thread_test.cpp
  DEPS sextet_harness sextet_storage sextet_services sextet_audio)
add_custom_target(web_tests DEPENDS test_core test_numora_scene test_single_thread)
