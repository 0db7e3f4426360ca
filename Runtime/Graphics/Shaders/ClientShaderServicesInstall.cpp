#include "Runtime/Graphics/Shaders/ClientShaderServicesInstall.h"
#include <cstring>
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"

namespace
{
const ShaderPropertySheet* GlobalSheet()
{
    GlobalShaderState* state = GetGlobalShaderState();
    return state != nullptr ? &state->properties : nullptr;
}

GpuProgram* GetSubProgramGpuProgram(ShaderSubProgram* subProgram) { return subProgram->GetGpuProgram(); }
GpuProgramParameters* GetSubProgramParameters(ShaderSubProgram* subProgram) { return &subProgram->GetParameters(); }

void PrepareClientStageValues(const GpuProgramParameters& parameters, const void* properties, dynamic_array<uint8_t>& out,
                              dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset, bool& hasMissingValue)
{
    PrepareStageValues(parameters, static_cast<const ShaderPropertySheet*>(properties), GlobalSheet(), out, patches,
                       baseOffset, hasMissingValue);
}

// A patch's value from the sheet of a list's call (the global sheet when none is given), found by
// its name as the recording found it: the offset the recording saw is only trusted through that
// name, so a sheet that changed since cannot be read at a stale place.
bool ReadPatchProperty(const void* properties, int32_t kind, int32_t offset, int32_t nameId, void* value)
{
    const ShaderPropertySheet* sheet = properties != nullptr ? static_cast<const ShaderPropertySheet*>(properties) : GlobalSheet();
    if (sheet == nullptr)
        return false;
    PropertySource source = 0;
    switch (kind)
    {
        case kPatchFloat:
        {
            const float found = LookupFloatProperty(nullptr, sheet, nameId, &source);
            std::memcpy(value, &found, sizeof(found));
            break;
        }
        case kPatchVector:
        {
            const Vector4f found = LookupVectorProperty(nullptr, sheet, nameId, &source);
            std::memcpy(value, &found, sizeof(found));
            break;
        }
        case kPatchMatrix:
        {
            const Matrix4x4f found = LookupMatrixProperty(nullptr, sheet, nameId, &source);
            std::memcpy(value, found.m_Data, sizeof(found.m_Data));
            break;
        }
        case kPatchTexture:
        {
            if (offset < 0)
                return false;
            const int32_t texture[2] = {LookupTextureProperty(nullptr, sheet, nameId, kTexDimAny, &source), 0};
            std::memcpy(value, texture, sizeof(texture));
            break;
        }
        case kPatchBuffer:
        {
            const int32_t found = LookupBufferProperty(nullptr, sheet, nameId, &source);
            std::memcpy(value, &found, sizeof(found));
            break;
        }
        default:
            return false;
    }
    const PropertySourceKind found = GetPropertySourceKind(source);
    return found == kPropertySourceMaterial || found == kPropertySourceGlobal || found == kPropertySourceBuiltin;
}
}

void InstallClientShaderServices()
{
    ClientShaderServices services;
    services.getGpuProgram = &GetSubProgramGpuProgram;
    services.getParameters = &GetSubProgramParameters;
    services.prepareValues = &PrepareClientStageValues;
    services.readProperty = &ReadPatchProperty;
    SetClientShaderServices(services);
}
