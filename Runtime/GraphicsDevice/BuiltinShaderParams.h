// The engine-wide shader values kept in the device (3360 bytes), the built-in identifier
// encoding and the lookups between built-in names and their indices.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

enum BuiltinVectorIndex
{
    kShaderVecLightPosition0 = 8,
    kShaderVecProjectionParams = 38,
    kShaderVecLODFade = 60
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

enum : uint32_t
{
    kBuiltinVectorIdBit = 0x40000000u,
    kBuiltinMatrixIdBit = 0x80000000u,
    kBuiltinTexEnvIdBit = 0xC0000000u,
    kBuiltinIdMask = 0xC0000000u
};

void InitBuiltinParamsBlock(BuiltinShaderParams& block);

void InitBuiltinParamNames();
void CleanupBuiltinParamNames();
bool FindBuiltinInstanceMatrixParam(const char* name, int32_t& index);
bool FindBuiltinVectorParam(const char* name, int32_t& index);
bool FindBuiltinMatrixParam(const char* name, int32_t& index);
bool FindBuiltinTexEnvParam(const char* name, int32_t& index);
const char* GetBuiltinVectorParamName(int32_t index);
const char* GetBuiltinMatrixParamName(int32_t index);
const char* GetBuiltinTexEnvParamName(int32_t index);
const char* GetBuiltinInstanceMatrixParamName(int32_t index);

// The built-in identifier of a name (vector, then matrix, then texture), or -1 when it is none.
int32_t GetBuiltinPropertyId(const char* name);
// The name of a built-in identifier; "<noninit>" for -1, null for an ordinary identifier.
const char* GetBuiltinPropertyName(int32_t id);

// Fills the binding of the named per-object matrix; false when the name is not one of them.
bool SetBuiltinMatrixBinding(BuiltinMatrixBinding* bindings, const char* name, int32_t index, int32_t rowCount,
                             int32_t columnCount, int32_t constantBuffer);

// The vertex channel of a name in any case, or -1.
int32_t GetShaderChannelFromName(const char* name);
