# Run after a test binary links (see vexel_add_test's SUITES_PER_PROCESS): lists the binary's
# GoogleTest cases and writes the CTest file that runs them. A suite whose name matches GROUPED and
# not ISOLATED runs as one CTest test, named "<suite>.*", in one process: the process start and the
# suite's fixture set-up are paid once for all of its cases, and a failing case still fails it
# and is named in its output. Every other case runs in a process of its own, as
# gtest_discover_tests runs it. Disabled cases (the expected-image writers) stay out of the runs.
#
# Variables: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR, LABEL, GROUPED and ISOLATED (regular
# expressions over suite names; an empty ISOLATED matches none) and COST (each test's CTest COST;
# empty: none) and TWO_CORES (a regular expression over suite names whose tests take two CTest
# processors and a longer time limit; empty: none).
#
# Every test draws with the software-rasterizer threads (Mesa's llvmpipe, LP_NUM_THREADS) of the
# CTest processors it holds: CTest already keeps one test running per core, and a rasterizer with
# a thread per core of the machine beside it spends a quarter more CPU time on the same frames, its
# threads waiting on each other. A test of one processor draws on its own thread (0 threads): a
# rasterizer thread beside it costs a flight of 1,400 frames a tenth more CPU time and wall time.
# A test of two holds two threads. The frames are the same with any number of threads.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}")
endif()

# Bracket arguments that no test name can close.
set(script "")
function(vexel_quote value out)
  set(equals "=")
  while(value MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(${out} "[${equals}[${value}]${equals}]" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  elseif(NOT line MATCHES "^  ")
    # "Suite." or "Prefix/Suite/0.  # TypeParam = ..."
    string(REGEX REPLACE "\\.( +#.*)?$" "" suite "${line}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  else()
    string(STRIP "${line}" case)
    string(REGEX REPLACE " +#.*" "" case "${case}")
    list(APPEND cases_${suite} "${case}")
  endif()
endforeach()

set(cost_of_one "")
if(NOT COST STREQUAL "")
  set(cost_of_one " COST ${COST}")
endif()
foreach(suite IN LISTS suites)
  set(processors "")
  set(threads 0)
  set(cost "${cost_of_one}")
  if(NOT TWO_CORES STREQUAL "" AND suite MATCHES "${TWO_CORES}")
    # Such a test starts only when two slots are free at once: it goes first, while they are,
    # rather than last with one slot idle until the other's test ends. Its thousands of frames on
    # a loaded machine may outlast the run's common limit, so it keeps a limit of its own.
    set(processors " PROCESSORS 2 TIMEOUT 900")
    set(threads 2)
    if(NOT COST STREQUAL "")
      math(EXPR doubled "${COST} * 2")
      set(cost " COST ${doubled}")
    endif()
  endif()
  set(environment " ENVIRONMENT LP_NUM_THREADS=${threads}")
  set(enabled "")
  foreach(case IN LISTS cases_${suite})
    if(NOT suite MATCHES "^DISABLED_" AND NOT case MATCHES "^DISABLED_")
      list(APPEND enabled "${case}")
    endif()
  endforeach()
  set(grouped FALSE)
  if(suite MATCHES "${GROUPED}" AND enabled)
    set(grouped TRUE)
    if(NOT ISOLATED STREQUAL "" AND suite MATCHES "${ISOLATED}")
      set(grouped FALSE)
    endif()
  endif()
  if(grouped)
    vexel_quote("${suite}.*" name)
    vexel_quote("--gtest_filter=${suite}.*" filter)
    string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter})\n")
    string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" LABELS \"${LABEL}\"${cost}${processors}${environment})\n")
  else()
    foreach(case IN LISTS cases_${suite})
      vexel_quote("${suite}.${case}" name)
      vexel_quote("--gtest_filter=${suite}.${case}" filter)
      string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter} --gtest_also_run_disabled_tests)\n")
      string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" "
                           "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] LABELS \"${LABEL}\"${cost}${processors}${environment})\n")
      if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
        string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
      endif()
    endforeach()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
