// GlslUniformCache: the last value sent for each vector uniform location of one linked GLSL
// program, so that applying parameters sends a uniform call only for values that changed.
#pragma once
#include <cstdint>

class GpuProgramParameters;

struct GlslUniformCache
{
    uint32_t* values = nullptr;  // four 32-bit words per location, 16-byte aligned
    uint32_t count = 0;          // slots

    // Sizes the cache to cover every single-value, single-row parameter location and fills the
    // slots with 0xFF bytes, a pattern no value compares equal to, so each first set is sent.
    static void Create(GlslUniformCache& cache, const GpuProgramParameters& parameters);
    static void Free(GlslUniformCache& cache);
};

// Compare the first 1 to 4 words of `values` (four floats) with the slot at the location and,
// when any differs, store them and send glUniformNfv, or glUniformNiv with the floats truncated
// toward zero for a data type other than float. A location outside the cache is refused with an
// error and no GL call; -1 (a uniform the driver dropped) is ignored.
void SetCachedUniform1(GlslUniformCache& cache, int32_t dataType, int32_t location, const float* values);
void SetCachedUniform2(GlslUniformCache& cache, int32_t dataType, int32_t location, const float* values);
void SetCachedUniform3(GlslUniformCache& cache, int32_t dataType, int32_t location, const float* values);
void SetCachedUniform4(GlslUniformCache& cache, int32_t dataType, int32_t location, const float* values);
