#include "Runtime/GraphicsDevice/GLES/UniformCacheGLES.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

void GlslUniformCache::Create(GlslUniformCache& cache, const GpuProgramParameters& parameters)
{
    Free(cache);
    int32_t highest = -1;
    for (const GpuProgramParameters::ValueParameter& value : parameters.GetValueParams())
        if (value.rowCount == 1 && value.arraySize == 1 && value.index > highest)
            highest = value.index;
    cache.count = uint32_t(highest + 1);
    if (cache.count == 0)
        return;
    cache.values = static_cast<uint32_t*>(VEXEL_MALLOC_ALIGNED(kMemShader, size_t(cache.count) * 16, 16));
    if (cache.values == nullptr)
    {
        cache.count = 0;
        return;
    }
    std::memset(cache.values, 0xFF, size_t(cache.count) * 16);
}

void GlslUniformCache::Free(GlslUniformCache& cache)
{
    cache.count = 0;
    if (cache.values != nullptr)
        VEXEL_FREE(kMemShader, cache.values);
    cache.values = nullptr;
}

namespace
{
// Truncation toward zero; values beyond the int range (and NaN) would be undefined in C++, so
// they are clamped (NaN gives 0).
GLint TruncateToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return GLint(-2147483647 - 1);
    return GLint(value);
}

template<int N>
void SetCachedUniform(GlslUniformCache& cache, int32_t dataType, int32_t location, const float* values)
{
    if (location == -1)
        return;
    if (location < 0 || uint32_t(location) >= cache.count)
    {
        ErrorString(FormatString("GLSL: uniform location %d lies outside the program's uniform cache of %u slots",
                                 location, cache.count).c_str());
        return;
    }
    GLESApi* api = GetCurrentGLESApi();
    if (api == nullptr)
        return;
    uint32_t* slot = cache.values + size_t(location) * 4;
    if (std::memcmp(slot, values, N * 4) == 0)
        return;
    std::memcpy(slot, values, N * 4);
    EntryPointsGLES& gl = api->gl;
    if (dataType != 0)
    {
        GLint integers[4];
        for (int i = 0; i < 4; ++i)
            integers[i] = TruncateToInt(values[i]);
        switch (N)
        {
            case 1: gl.glUniform1iv(location, 1, integers); break;
            case 2: gl.glUniform2iv(location, 1, integers); break;
            case 3: gl.glUniform3iv(location, 1, integers); break;
            default: gl.glUniform4iv(location, 1, integers); break;
        }
        return;
    }
    switch (N)
    {
        case 1: gl.glUniform1fv(location, 1, values); break;
        case 2: gl.glUniform2fv(location, 1, values); break;
        case 3: gl.glUniform3fv(location, 1, values); break;
        default: gl.glUniform4fv(location, 1, values); break;
    }
}
}

void SetCachedUniform1(GlslUniformCache& c, int32_t t, int32_t l, const float* v) { SetCachedUniform<1>(c, t, l, v); }
void SetCachedUniform2(GlslUniformCache& c, int32_t t, int32_t l, const float* v) { SetCachedUniform<2>(c, t, l, v); }
void SetCachedUniform3(GlslUniformCache& c, int32_t t, int32_t l, const float* v) { SetCachedUniform<3>(c, t, l, v); }
void SetCachedUniform4(GlslUniformCache& c, int32_t t, int32_t l, const float* v) { SetCachedUniform<4>(c, t, l, v); }
