#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

SharedMaterialData::SharedMaterialData()
    : ThreadSharedObject(kMemMaterial), m_Properties(VEXEL_NEW(ShaderPropertySheet, kMemShader, kMemMaterial))
{
}

SharedMaterialData::SharedMaterialData(const SharedMaterialData& source)
    : ThreadSharedObject(kMemMaterial),
      shader(source.shader),
      keywords(source.keywords),
      shadowCasterHash(source.shadowCasterHash),
      stateKey(source.stateKey),
      flags(source.flags),
      m_Properties(source.m_Properties)
{
    // Shared until either record writes it (MakeWritable copies then).
    m_Properties->Retain();
}

SharedMaterialData::~SharedMaterialData()
{
    m_Properties->Release();
}

void SharedMaterialData::ReplaceProperties(const ShaderPropertySheet& source)
{
    if (&source == m_Properties)
        return;
    GetWritableProperties().CopyFrom(source);
}
