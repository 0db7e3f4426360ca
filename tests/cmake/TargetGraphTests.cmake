# Runs with cmake -P: the cycle search of cmake/VexelTargetGraph.cmake on small graphs.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VexelTargetGraph.cmake)

set(failures 0)
# expect(<name> <expected cycle or "">): searches the graph g_<node> over the nodes in `nodes`.
macro(expect name expected)
  vexel_find_cycle(found g_ ${nodes})
  if(NOT found STREQUAL "${expected}")
    message(SEND_ERROR "${name}: expected \"${expected}\", found \"${found}\"")
    math(EXPR failures "${failures} + 1")
  endif()
  foreach(n IN LISTS nodes)
    unset(g_${n})
  endforeach()
endmacro()

# A layered graph with a shared base (a diamond) has no cycle.
set(nodes shell ios player foundation)
set(g_shell ios foundation)
set(g_ios player foundation)
set(g_player foundation)
expect(Diamond "")

# Two libraries naming each other.
set(nodes shell ios foundation)
set(g_shell foundation ios)
set(g_ios shell)
expect(TwoLibraries "shell -> ios -> shell")

# A longer cycle below an acyclic entry; the path up to the cycle is not part of the report.
set(nodes app a b c)
set(g_app a)
set(g_a b)
set(g_b c)
set(g_c a)
expect(BelowEntry "a -> b -> c -> a")

# A library linking itself.
set(nodes solo)
set(g_solo solo)
expect(SelfLink "solo -> solo")

# Edges to names outside the graph (imported or system libraries) are ignored.
set(nodes lib)
set(g_lib Threads::Threads png)
expect(OutsideNames "")

# A node reached again through a finished branch is no cycle.
set(nodes top left right base)
set(g_top left right)
set(g_left base)
set(g_right base left)
expect(SharedFinishedBranch "")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} target graph case(s) failed")
endif()
