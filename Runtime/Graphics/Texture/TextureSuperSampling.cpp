#include "Runtime/Graphics/Texture/TextureSuperSampling.h"
#include <cmath>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
struct SavedTextureMipBias
{
    InstanceID texture;
    float mipBias;
};
// A plain vector: this static outlives the engine's memory manager at process exit.
std::vector<SavedTextureMipBias> s_SavedBiases;
int32_t s_SavedMinAniso = 1, s_SavedMaxAniso = 16;
bool s_Active = false;

const int32_t kSuperSamplingAniso = 16;
}

void BeginTextureSuperSampling(int32_t superSize)
{
    if (s_Active)
        EndTextureSuperSampling();
    s_Active = true;
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_Texture, textures, false);
    s_SavedBiases.clear();
    for (Object* object : textures)
        s_SavedBiases.push_back(SavedTextureMipBias{object->GetInstanceID(), static_cast<Texture*>(object)->GetSettings().m_MipBias});
    Texture::GetGlobalAnisoLimits(s_SavedMinAniso, s_SavedMaxAniso);
    Texture::SetGlobalAnisoLimits(kSuperSamplingAniso, kSuperSamplingAniso);
    const float sharpen = -1.0f - std::log2(float(superSize > 1 ? superSize : 1));
    for (Object* object : textures)
    {
        Texture* texture = static_cast<Texture*>(object);
        if (texture->GetMipLevelCount() > 1 && texture->GetDimension() == 2)
            texture->GetSettings().m_MipBias += sharpen;
        texture->ApplySamplerState();
    }
}

void EndTextureSuperSampling()
{
    if (!s_Active)
        return;
    s_Active = false;
    Texture::SetGlobalAnisoLimits(s_SavedMinAniso, s_SavedMaxAniso);
    for (const SavedTextureMipBias& saved : s_SavedBiases)
        if (Texture* texture = PPtr<Texture>(saved.texture).Get())
        {
            texture->GetSettings().m_MipBias = saved.mipBias;
            texture->ApplySamplerState();
        }
    s_SavedBiases.clear();
}
