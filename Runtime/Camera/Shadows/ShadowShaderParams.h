// Writing the device's built-in shader parameters by name, for the shadow code that sets many of
// them at once. A name that is not a built-in parameter is ignored.
#pragma once
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

inline void SetBuiltinVector(BuiltinShaderParams& block, const char* name, const Vector4f& value)
{
    int32_t index = -1;
    if (!IsBuiltinVectorParam(name, index))
        return;
    float* v = block.GetVector(index);
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
    v[3] = value.w;
}

inline Vector4f GetBuiltinVector(const BuiltinShaderParams& block, const char* name)
{
    int32_t index = -1;
    if (!IsBuiltinVectorParam(name, index))
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    const float* v = block.vectors[index];
    return Vector4f(v[0], v[1], v[2], v[3]);
}

inline void SetBuiltinMatrix(BuiltinShaderParams& block, const char* name, const Matrix4x4f& value)
{
    int32_t index = -1;
    if (IsBuiltinMatrixParam(name, index))
        block.GetMatrix(index) = value;
}

inline const Matrix4x4f& GetBuiltinMatrix(const BuiltinShaderParams& block, const char* name)
{
    static const Matrix4x4f identity;
    int32_t index = -1;
    if (!IsBuiltinMatrixParam(name, index))
        return identity;
    return block.matrices[index];
}
