// Paths below the checkout and below the build tree, as the build that made this binary knows
// them. Only this library is compiled with the two folders; targets name their files through
// vexel_build_path_definitions (CMakeLists.txt), whose macros call these functions, so no other
// object's compile flags hold an absolute path and clones of the checkout at other paths share
// the compiler cache's objects.
#pragma once

// "<checkout>/<relative>" ("<checkout>" for an empty relative path); the text lives as long as
// the process.
const char* VexelCheckoutPath(const char* relative);

// "<build tree>/<relative>" ("<build tree>" for an empty relative path); the text lives as long
// as the process.
const char* VexelBuildTreePath(const char* relative);
