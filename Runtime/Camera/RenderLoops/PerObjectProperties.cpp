#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include <cstring>
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
// A built-in vector by name, in the device's block and in the sheet.
void SetBuiltinVector(ShaderPropertySheet& sheet, const char* name, const Vector4f& value)
{
    int32_t index = -1;
    if (!IsBuiltinVectorParam(name, index))
        return;
    if (GfxDevice* device = GetGfxDevice())
    {
        float* v = device->GetBuiltinParamValues().GetVector(index);
        v[0] = value.x;
        v[1] = value.y;
        v[2] = value.z;
        v[3] = value.w;
    }
    sheet.SetVector(int32_t(kBuiltinVectorIdBit) | index, value);
}

void SetBuiltinVector(RenderBatcher& batcher, const char* name, const Vector4f& value) { SetBuiltinVector(batcher.GetProperties(), name, value); }

// A built-in cube texture by name: the device's block holds the texture the passes bind.
void SetBuiltinCube(const char* name, int32_t textureID)
{
    int32_t index = -1;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !IsBuiltinTexParam(name, index))
        return;
    BuiltinTexEnv& slot = device->GetBuiltinParamValues().texEnvs[index];
    slot.values[0] = textureID;
    slot.values[1] = kTexDimCube;
}

const char* const kSpecCube[2] = {"vexel_SpecCube0", "vexel_SpecCube1"};
const char* const kSHA[3] = {"vexel_SHAr", "vexel_SHAg", "vexel_SHAb"};
const char* const kSHB[3] = {"vexel_SHBr", "vexel_SHBg", "vexel_SHBb"};
}

void SetSHProperties(ShaderPropertySheet& sheet, const float c[kSHCoefficientCount])
{
    for (int ch = 0; ch < 3; ++ch)
    {
        const float* k = c + ch * 9;
        SetBuiltinVector(sheet, kSHA[ch], Vector4f(k[3], k[1], k[2], k[0] - k[6]));
        SetBuiltinVector(sheet, kSHB[ch], Vector4f(k[4], k[5], 3.0f * k[6], k[7]));
    }
    SetBuiltinVector(sheet, "vexel_SHC", Vector4f(c[8], c[17], c[26], 1.0f));
}

void SetSHProperties(RenderBatcher& batcher, const float c[kSHCoefficientCount]) { SetSHProperties(batcher.GetProperties(), c); }

void SHPropertySetter::Init(RenderBatcher& batcher)
{
    m_Batcher = &batcher;
    std::memset(m_Current, 0, sizeof(m_Current));
    SetSHProperties(batcher, m_Current);
}

bool SHPropertySetter::Set(const float coefficients[kSHCoefficientCount])
{
    if (m_Batcher == nullptr || std::memcmp(coefficients, m_Current, sizeof(m_Current)) == 0)
        return false;
    m_Batcher->Flush();
    std::memcpy(m_Current, coefficients, sizeof(m_Current));
    SetSHProperties(*m_Batcher, m_Current);
    return true;
}

void SetReflectionProbeProperties(RenderBatcher& batcher, const ReflectionProbeBlendInfo& info)
{
    batcher.Flush();
    const ProbeSample& p0 = info.samples[0];
    const ProbeSample& p1 = info.samples[1];
    SetBuiltinCube(kSpecCube[0], p0.textureID);
    SetBuiltinVector(batcher, "vexel_SpecCube0_HDR", p0.hdrDecode);
    const Vector3f min0 = p0.boxCenter - p0.boxExtents, max0 = p0.boxCenter + p0.boxExtents;
    SetBuiltinVector(batcher, "vexel_SpecCube0_BoxMin", Vector4f(min0.x, min0.y, min0.z, info.blend));
    SetBuiltinVector(batcher, "vexel_SpecCube0_BoxMax", Vector4f(max0.x, max0.y, max0.z, 1.0f));
    SetBuiltinVector(batcher, "vexel_SpecCube0_ProbePosition", p0.probePosition);
    SetBuiltinCube(kSpecCube[1], p1.textureID);
    SetBuiltinVector(batcher, "vexel_SpecCube1_HDR", p1.hdrDecode);
    const Vector3f min1 = p1.boxCenter - p1.boxExtents, max1 = p1.boxCenter + p1.boxExtents;
    SetBuiltinVector(batcher, "vexel_SpecCube1_BoxMin", Vector4f(min1.x, min1.y, min1.z, 1.0f));
    SetBuiltinVector(batcher, "vexel_SpecCube1_BoxMax", Vector4f(max1.x, max1.y, max1.z, 1.0f));
    SetBuiltinVector(batcher, "vexel_SpecCube1_ProbePosition", p1.probePosition);
}

void ReflectionProbeProperties::Init(RenderBatcher& batcher, const ReflectionProbeBlendInfo& initial)
{
    m_Batcher = &batcher;
    m_Current = initial;
    SetReflectionProbeProperties(batcher, m_Current);
}

bool ReflectionProbeProperties::Set(const ReflectionProbeBlendInfo& info)
{
    if (m_Batcher == nullptr || std::memcmp(&info, &m_Current, sizeof(m_Current)) == 0)
        return false;
    m_Current = info;
    SetReflectionProbeProperties(*m_Batcher, m_Current);
    return true;
}
