// The engine-wide shader values kept in the device (3360 bytes); the built-in names and their ids
// are the property-name layer's (Runtime/GraphicsDevice/BuiltinShaderParamNames.h).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

enum BuiltinVectorIndex
{
    kShaderVecLightPosition0 = 8,
    kShaderVecWorldTransformParams = 37,
    kShaderVecProjectionParams = 38,
    kShaderVecLODFade = 60,
    kShaderVecLightmapST = 61,
    kShaderVecDynamicLightmapST = 62
};

enum BuiltinMatrixIndex
{
    kShaderMatView = 0,
    kShaderMatProj = 1
};

struct BuiltinTexEnv { int32_t values[4]; };

struct BuiltinShaderParams
{
    float vectors[kBuiltinVectorCount][4];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    BuiltinTexEnv texEnvs[kBuiltinTexEnvCount];

    float* GetVector(int index) { return vectors[index]; }
    Matrix4x4f& GetMatrix(int index) { return matrices[index]; }
};
static_assert(sizeof(BuiltinShaderParams) == 3360, "the block is 3360 bytes");

void InitBuiltinParamsBlock(BuiltinShaderParams& block);

// Fills the binding of the named per-object matrix; false when the name is not one of them.
bool SetBuiltinMatrixBinding(BuiltinMatrixBinding* bindings, const char* name, int32_t index, int32_t rowCount,
                             int32_t columnCount, int32_t constantBuffer);

// The vertex channel of a name in any case, or -1.
int32_t GetShaderChannelFromName(const char* name);
