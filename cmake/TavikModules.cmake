# Helpers that every module folder uses to declare its tests, benchmarks and fuzz targets.

# A warning fails the build of every target the modules declare after this (the project's own
# code; headers of Qt, GoogleTest and the other packages come in as system headers and warn
# nothing). Code from elsewhere built in the tree sets COMPILE_WARNING_AS_ERROR OFF on its
# targets; `cmake --compile-no-warning-as-error` lets a build go on past warnings.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)

if(NOT TAVIK_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(TAVIK_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()

# The runtime folder of the tests' session (cmake/test_environment.cpp.in), private as a login's
# is: without one the toolkit makes its own in the temporary folder and the programs use the
# home's cache.
if(NOT TAVIK_FUZZ)
  set(TAVIK_TEST_STATE_DIR ${CMAKE_BINARY_DIR}/test-state)
  set(TAVIK_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
  file(MAKE_DIRECTORY ${TAVIK_TEST_RUNTIME_DIR})
  file(CHMOD ${TAVIK_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/test_environment.cpp.in ${CMAKE_BINARY_DIR}/test_environment.cpp @ONLY)
endif()

# tavik_add_tests(<name> SOURCES ... LIBS ...)
# One test program per module, its cases registered one by one with CTest.
function(tavik_add_tests name)
  if(TAVIK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_BINARY_DIR}/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TAVIK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tavik_add_benchmark(<name> SOURCES ... LIBS ...)
function(tavik_add_benchmark name)
  if(TAVIK_FUZZ OR NOT TAVIK_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# tavik_add_fuzzer(<name> SOURCES ... LIBS ... CORPUS <dir> [RUNS <n>])
# Built only in the fuzz build. Two tests run the target over a copy of the committed seed corpus
# for a bounded number of runs: <name> with a fixed seed, and <name>_new_seed, a tenth as long,
# with a seed that changes on every run (printed), so that each run tries inputs no earlier one did.
function(tavik_add_fuzzer name)
  if(NOT TAVIK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 200000)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  math(EXPR new_seed_runs "(${ARG_RUNS} + 9) / 10")
  foreach(run IN ITEMS fixed new)
    if(run STREQUAL fixed)
      set(test ${name})
      set(seed 1)
      set(runs ${ARG_RUNS})
    else()
      set(test ${name}_new_seed)
      set(seed new)
      set(runs ${new_seed_runs})
    endif()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
              sh ${PROJECT_SOURCE_DIR}/cmake/run_fuzzer.sh $<TARGET_FILE:${name}> ${ARG_CORPUS} ${runs} ${seed})
    set_tests_properties(${test} PROPERTIES LABELS fuzz)
  endforeach()
endfunction()
