#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include <cctype>
#include <cstring>

void InitBuiltinParamsBlock(BuiltinShaderParams& block)
{
    std::memset(block.vectors, 0, sizeof(block.vectors));
    for (int i = 0; i < 8; ++i)
        block.vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
    for (Matrix4x4f& m : block.matrices)
        m.SetZero();
    for (BuiltinTexEnv& t : block.texEnvs)
    {
        t.values[0] = 0;
        t.values[1] = 0;
        t.values[2] = 5;
        t.values[3] = -1;
    }
}

bool SetBuiltinMatrixBinding(BuiltinMatrixBinding* bindings, const char* name, int32_t index, int32_t rowCount,
                             int32_t columnCount, int32_t constantBuffer)
{
    int32_t which;
    if (!FindBuiltinInstanceMatrixParam(name, which))
        return false;
    BuiltinMatrixBinding& binding = bindings[which];
    binding.index = index;
    binding.rowCount = int16_t(rowCount);
    binding.columnCount = int16_t(columnCount);
    binding.constantBuffer = constantBuffer;
    return true;
}

int32_t GetShaderChannelFromName(const char* name)
{
    char upper[32];
    size_t length = std::strlen(name);
    if (length >= sizeof(upper))
        return -1;
    for (size_t i = 0; i <= length; ++i)
        upper[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(upper, kVertexChannelNames[i]) == 0)
            return i;
    return -1;
}
