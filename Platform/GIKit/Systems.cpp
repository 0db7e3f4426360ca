// Systems, probe sets and the default falloff table.
#include "Platform/GIKit/GIKitInternal.h"
#include <cstring>

namespace GIKit
{
CpuSystem::CpuSystem() {}

CpuSystem::~CpuSystem() {}

bool CpuSystem::Initialise(const RadSystemCore* core, const InputWorkspace* workspace, const void* visibility)
{
    (void)visibility;
    if (core == nullptr || core->header.outputWidth <= 0 || core->header.outputHeight <= 0)
        return false;
    m_Core = core;
    m_Workspace = workspace;
    m_Guid = core->header.guid;
    return true;
}

ProbeSet::ProbeSet(const RadProbeSetCore* core, const float* positions, int32_t positionStride, float* output, int32_t outputCount)
    : m_Core(core), m_Positions(positions), m_Stride(positionStride), m_Output(output), m_Count(outputCount)
{
    if (core != nullptr)
        m_Guid = core->header.guid;
}

void GetDefaultFalloffTable(float table[16])
{
    for (int i = 0; i < 16; ++i)
        table[i] = float(i) / 15.0f;
}
} // namespace GIKit
