# Shared compile settings and helpers for every Vexel target.

set(VEXEL_COMPILE_FLAGS
    -fexceptions -ffp-contract=off -fno-omit-frame-pointer -fcheck-new -mcx16 -Wall -Wextra)
# __FILE__ names a source by its path below the checkout: a batch includes its sources by absolute
# path, and the compiler cache (CCACHE_BASEDIR) can then share a batch's result between clones.
list(APPEND VEXEL_COMPILE_FLAGS -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# VEXEL_ASSERT checks (Runtime/Foundation/Logging/Assert.h): on in every build type but Release
# and MinSizeRel, so the default and the sanitizer builds stop at a broken invariant. Defined for
# every target below the top folder, so inline code in headers agrees across libraries.
add_compile_definitions(VEXEL_ASSERTIONS=$<IF:$<CONFIG:Release,MinSizeRel>,0,1>)

set(VEXEL_SANITIZER_FLAGS "")
# The fuzzer's coverage hooks, compiled into the libraries a fuzz target links (vexel_add_fuzzer,
# vexel_add_fuzz_coverage); empty where the tree links no fuzz target.
set(VEXEL_FUZZ_COVERAGE_FLAGS "")
if(VEXEL_SANITIZE STREQUAL "asan")
  set(VEXEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # Under clang the same tree links the libFuzzer targets (tests/fuzz).
  # Compiled script code is called through the uniform method signature, whose receiver is the
  # object header; clang's function-type check (which gcc lacks) would stop every such call.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND VEXEL_SANITIZER_FLAGS -fno-sanitize=function)
    set(VEXEL_FUZZ_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
  endif()
elseif(VEXEL_SANITIZE STREQUAL "tsan")
  set(VEXEL_SANITIZER_FLAGS -fsanitize=thread)
elseif(NOT VEXEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VEXEL_SANITIZE must be empty, asan or tsan")
endif()

# vexel_compile_alone(<source>...): sources of the calling folder's targets that are left out of
# the batches (CMAKE_UNITY_BUILD), each call saying why: their file-local names or using-directives
# would reach the other sources of a batch.
function(vexel_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Test files that open the script namespace for the whole file (a line "using namespace
# VexelEngine;" outside any function) compile alone: its class and call names repeat the engine's,
# which the directive would make ambiguous in every file batched after it.
function(vexel_compile_script_namespace_users_alone)
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" directives REGEX "^using namespace VexelEngine")
    if(directives)
      vexel_compile_alone("${source}")
    endif()
  endforeach()
endfunction()

# vexel_precompile_headers(<target> <header>...): headers that nearly every source of an unbatched
# target includes, parsed once for the target (most of such a source's compile time). Clang's
# precompiled header records the absolute paths of the headers in it: it is made without the
# compiler cache, and the sources using it are cached by its path-free checksum instead
# (cmake/CompileLauncher.sh); without timestamps, which ccache requires.
function(vexel_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# The headers behind every file of compiled script code (the managed object model and class
# library, the internal calls, the class builder): about half of such a file's compile time. Script
# code is not batched (each class file keeps its records in file-local names of one shape), so
# vexel_precompile_script_code(<target> [<header>...]) parses them, and the given headers, once
# for the target instead. Used by the script assembly, the widget kit and the unbatched test
# targets: at -O2 gcc 12 reports its std::string false positives of -Warray-bounds
# through a precompiled header, so the game's many files that concatenate strings do without.
set(VEXEL_SCRIPT_CODE_HEADERS
    <Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h> <Runtime/Mono/ScriptingAPI/InternalCall.h>
    <Platform/ManagedRuntime/ManagedClassBuilder.h> <Platform/ManagedRuntime/ManagedRuntime.h>)
function(vexel_precompile_script_code target)
  vexel_precompile_headers(${target} ${VEXEL_SCRIPT_CODE_HEADERS} ${ARGN})
endfunction()

# The code of the test programs (every target defined below tests/ but the fuzz targets): it sets
# up fixtures, drives the libraries and compares results, and the libraries it tests keep the
# tree's optimisation (VEXEL_OPTIMIZATION). Most of a test file's compile time is the optimiser's,
# inlining GoogleTest's and the fixtures' many small instantiations; without it a test source
# compiles in about half the time (gcc -Og) or a third (clang -O0, under the sanitizers). Where no
# sanitizer report needs its line table, test code has none, a sixth less time again.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VEXEL_TEST_CODE_FLAGS -Og)
else()
  set(VEXEL_TEST_CODE_FLAGS -O0)
endif()
if(NOT VEXEL_SANITIZE)
  list(APPEND VEXEL_TEST_CODE_FLAGS -g0)
endif()
list(TRANSFORM VEXEL_TEST_CODE_FLAGS REPLACE "^(.+)$" "$<$<CONFIG:RelWithDebInfo>:\\1>")

# vexel_keep_optimisation(TARGETS <target>... | SOURCES <source>...): test code whose own loops are
# the work its tests wait for (expected frames computed pixel by pixel, exhaustive sweeps) keeps the
# tree's optimisation, whole targets or single sources of the calling folder's targets (which then
# compile alone).
function(vexel_keep_optimisation)
  cmake_parse_arguments(ARG "" "" "TARGETS;SOURCES" ${ARGN})
  foreach(target IN LISTS ARG_TARGETS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${VEXEL_OPTIMIZATION}>)
  endforeach()
  if(ARG_SOURCES)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:${VEXEL_OPTIMIZATION}>
                                SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

function(vexel_target_settings target)
  target_compile_options(${target} PRIVATE ${VEXEL_COMPILE_FLAGS} ${VEXEL_SANITIZER_FLAGS})
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" test_folder)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/fuzz/" fuzz_folder)
  if(test_folder EQUAL 0 AND NOT fuzz_folder EQUAL 0)
    target_compile_options(${target} PRIVATE ${VEXEL_TEST_CODE_FLAGS})
  endif()
  # In a batch every source is an included file, and gcc then reports each class that derives from
  # or holds a type of the file's anonymous namespace (every test fixture) as if a header did it.
  # Unbatched builds (-DCMAKE_UNITY_BUILD=OFF) keep the warning.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<COMPILE_LANG_AND_ID:CXX,GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)
  target_link_options(${target} PRIVATE ${VEXEL_SANITIZER_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vexel_add_library(<name> [DEPS libs...]): a static library of every .cpp/.c below the
# calling folder. New files are picked up at the next build.
function(vexel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  vexel_target_settings(${name})
  target_link_options(${name} INTERFACE ${VEXEL_SANITIZER_FLAGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# vexel_add_test(<name> LABEL <label> DIR <folder> [SUITES_PER_PROCESS <regex>]
#                [ISOLATED_SUITES <regex>] [COST <seconds>] [TWO_CORE_SUITES <regex>]
#                DEPS libs...): one GoogleTest binary of every .cpp below <folder>, run with the
# shared test main that brings the runtime up. Each suite whose name matches SUITES_PER_PROCESS (by
# default every suite) and not ISOLATED_SUITES is one CTest test, "<suite>.*", whose cases share
# one process; each case of the other suites is a CTest test in a process of its own
# (cmake/VexelSuiteTests.cmake). Under the sanitizers a process start costs about as much as a
# short case, so most suites share one there; the default tree runs every case in a process of its
# own. COST is the CTest cost of each of the binary's tests: a tree that has no timings of its own
# yet (a fresh clone) starts the costliest first, so that its long tests do not run on alone at the
# end. The tests of suites matching TWO_CORE_SUITES keep two cores busy from start to end (two player
# runs side by side that render thousands of frames): CTest counts two of its job
# slots for each, so on a two-core machine nothing runs beside them to stretch them past the
# timeout, and twice COST, so that they start first, while both slots are free.
function(vexel_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;DIR;SUITES_PER_PROCESS;ISOLATED_SUITES;COST;TWO_CORE_SUITES" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vexel_target_settings(${name})
  vexel_compile_script_namespace_users_alone(${sources})
  target_link_libraries(${name} PRIVATE vexel_test_main ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT DEFINED ARG_SUITES_PER_PROCESS)
    set(ARG_SUITES_PER_PROCESS ".")
  endif()
  # The default tree keeps a CTest test, and a process, per case (a failure names its case and
  # `ctest -R Suite.Case` runs one); the sanitizer trees, whose process starts cost the most, and
  # CI's default tree (VEXEL_TEST_PROCESS_PER_SUITE) share a process per suite.
  if(NOT VEXEL_SANITIZE AND NOT VEXEL_TEST_PROCESS_PER_SUITE)
    set(ARG_SUITES_PER_PROCESS "^$")
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  # The list is written after each link; a change of the script links again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/VexelSuiteTests.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DTEST_EXECUTABLE=$<TARGET_FILE:${name}>" "-DCTEST_FILE=${ctest_file}"
            "-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" "-DLABEL=${ARG_LABEL}"
            "-DGROUPED=${ARG_SUITES_PER_PROCESS}" "-DISOLATED=${ARG_ISOLATED_SUITES}" "-DCOST=${ARG_COST}"
            "-DTWO_CORES=${ARG_TWO_CORE_SUITES}"
            -P "${PROJECT_SOURCE_DIR}/cmake/VexelSuiteTests.cmake"
    BYPRODUCTS "${ctest_file}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# vexel_add_bench(<name> DIR <folder> DEPS libs...): one Google Benchmark binary.
function(vexel_add_bench name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vexel_target_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
