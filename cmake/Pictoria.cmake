# Helpers shared by the subsystem folders.

# Adds every CMakeLists-bearing subfolder of the current folder.
function(pictoria_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The source and program folders reach tests and benchmarks through a small library made per
# build tree (BuildPaths.h): as compile definitions or a generated header, these absolute paths
# would make every test file differ between the plain and the sanitizer tree, and between clones,
# and keep them out of the compiler cache.
function(pictoria_build_paths name)
  if(NOT TARGET build_paths)
    set(source ${CMAKE_BINARY_DIR}/build-paths/BuildPaths.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT
      "const char* BuiltSourceFolder() { return \"${CMAKE_SOURCE_DIR}\"; }\nconst char* BuiltProgramFolder() { return \"${PICTORIA_PROGRAM_DIR}\"; }\n")
    add_library(build_paths STATIC ${source})
    target_include_directories(build_paths PUBLIC ${CMAKE_SOURCE_DIR}/cmake/build-paths)
  endif()
  target_link_libraries(${name} PRIVATE build_paths)
endfunction()

# The test run's temporary folder and runtime folder: every test writes under these, never in
# /tmp. The fixture pictoria_suite_temp makes them before the first test and, after the last one,
# fails when anything was left in the temporary folder and removes both (tests/SuiteTemp.cmake).
set(PICTORIA_TEST_TEMP ${CMAKE_BINARY_DIR}/Testing/temp)
set(PICTORIA_TEST_RUNTIME ${CMAKE_BINARY_DIR}/Testing/runtime)

# Gives tests that are not GoogleTest programs the run's folders.
function(pictoria_suite_temp)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "TMPDIR=${PICTORIA_TEST_TEMP};XDG_RUNTIME_DIR=${PICTORIA_TEST_RUNTIME}"
    FIXTURES_REQUIRED pictoria_suite_temp)
endfunction()

# pictoria_test(NAME SOURCES ... LIBS ...): one GoogleTest program registered in CTest.
# Tests run offscreen, with settings folders of their own, under the run's folders.
function(pictoria_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/LeakSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Test code is compiled for every run and mostly checks; unoptimised it builds in about half
  # the time of -O2. The libraries under test keep the tree's flags.
  target_compile_options(${name} PRIVATE -O0)
  # The shared precompiled header is made with -fPIC, as Qt asks of the programs that use it.
  target_compile_options(${name} PRIVATE -fPIC)
  target_precompile_headers(${name} REUSE_FROM test_headers)
  # Qt Test defines the build folder of each program that links it; no test looks for data
  # there, and a folder that differs between trees would keep the file out of the cache.
  set_target_properties(${name} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_CURRENT_SOURCE_DIR})
  # One compilation per test program: the test and Qt headers, most of each file's cost, are
  # read once instead of once per file. Helpers in anonymous namespaces must not share names.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  # Fixtures in anonymous namespaces of an included file are what the unity build makes of them.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  pictoria_build_paths(${name})
  # Test discovery runs the program too, before any test: through the same door.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/bin/sh;${CMAKE_SOURCE_DIR}/tests/in-suite-temp.sh;${PICTORIA_TEST_TEMP};${PICTORIA_TEST_RUNTIME}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen FIXTURES_REQUIRED pictoria_suite_temp)
endfunction()

# pictoria_bench(NAME SOURCES ... LIBS ...)
function(pictoria_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  pictoria_build_paths(${name})
endfunction()

# pictoria_fuzz(NAME SOURCES ... LIBS ...): a libFuzzer target (clang only).
function(pictoria_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/LeakSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
