// The transform-position binding benchmark's part of the benchmark program's start-up.
#pragma once

// Registers the engine's script assembly; before the managed runtime starts.
void RegisterTransformBindingBenchImages();
