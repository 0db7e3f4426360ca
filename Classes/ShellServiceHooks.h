// Objects the shell hands to the engine: the engine holds the last reference and gives it back
// with ShellReleaseObject, which runs `release` once. Main thread only.
#pragma once
#include <cstddef>

void ShellHandObjectToEngine(void* object, void (*release)(void*));
// Objects handed over and not yet released (tests).
size_t ShellObjectsHeldByEngine();
