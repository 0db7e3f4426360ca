// The material a built-in render path draws its lighting with, kept in step with the shader that
// the graphics settings name for that path. It lives with the render loops that draw with it.
#pragma once
#include <cstdint>

struct BuiltinShaderSettings;
namespace Vexel
{
class Material;
}

// Resolves the configured shader (loading it when needed). Without one the cache is left as it
// is. A shader whose active subshader has fewer than requiredPasses passes logs an error on every
// call and leaves the cache alone. Otherwise a cached material is given the shader when it has
// another, and an empty cache gets a new hidden material. The cache belongs to the caller.
void EnsureBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Vexel::Material*& cache, int32_t requiredPasses);
