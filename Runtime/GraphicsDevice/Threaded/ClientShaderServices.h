// What the threaded client needs of the shader layer, which sits above the device: the GPU
// program and parameters of a shader sub-program, the prepared parameter block of a stage for the
// properties handed to SetShadersMainThread, and the property values that display-list patches
// refresh. The shader layer installs them (InstallClientShaderServices); the player does so at
// start-up.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

struct ClientShaderServices
{
    GpuProgram* (*getGpuProgram)(ShaderSubProgram* subProgram) = nullptr;
    GpuProgramParameters* (*getParameters)(ShaderSubProgram* subProgram) = nullptr;
    // Appends a stage's prepared values (GpuProgramParameters::PrepareValues) for `properties`;
    // with patches, the values a display list refreshes at baseOffset + their place in `out`.
    void (*prepareValues)(const GpuProgramParameters& parameters, const void* properties, dynamic_array<uint8_t>& out,
                          dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset,
                          bool& hasMissingValue) = nullptr;
    // A property of a display-list call's sheet for a patch of the given kind (DisplayListPatchKind):
    // at `offset` in the sheet's values, or, with a negative offset, found by name (never for
    // textures). A texture writes its id and dimension (two int32). False when there is none.
    bool (*readProperty)(const void* properties, int32_t kind, int32_t offset, int32_t nameId, void* value) = nullptr;
};

void SetClientShaderServices(const ClientShaderServices& services);
const ClientShaderServices& GetClientShaderServices();
