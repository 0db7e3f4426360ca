# Fails when a source file below DIR includes a header whose include path starts with FORBIDDEN,
# naming each such file and line; keeps a lower layer from reaching up into a higher one.
# Usage: cmake -DDIR=<folder> -DFORBIDDEN=<include path prefix> -P VexelIncludeCheck.cmake
if(NOT DEFINED DIR OR NOT DEFINED FORBIDDEN OR FORBIDDEN STREQUAL "")
  message(FATAL_ERROR "VexelIncludeCheck: DIR and FORBIDDEN are required")
endif()
if(NOT IS_DIRECTORY "${DIR}")
  message(FATAL_ERROR "VexelIncludeCheck: ${DIR} is not a folder")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false
     "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.inl" "${DIR}/*.cpp" "${DIR}/*.c" "${DIR}/*.mm")
if(NOT files)
  # A moved or mistyped folder must not pass as clean.
  message(FATAL_ERROR "VexelIncludeCheck: no source files below ${DIR}")
endif()
# The prefix is matched literally.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" prefix "${FORBIDDEN}")
set(offenders "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${prefix}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${DIR}" "${file}")
    string(STRIP "${line}" line)
    string(APPEND offenders "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Files below ${DIR} include headers of ${FORBIDDEN}:${offenders}")
endif()
list(LENGTH files count)
message(STATUS "${count} files below ${DIR} include nothing of ${FORBIDDEN}")
