// Stored forms of procedural materials and textures with values other than the defaults, and a
// bare material, for the procedural tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralClassList.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

inline ProceduralMaterial* MakeMaterial()
{
    return static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kRegisterLocking));
}

using TextureReference = StoredReference<StoredProceduralTextureReference>;

// Every stored field of a material after the material base's, with values other than the defaults.
struct StoredFullMaterial
{
    std::string name = "Bricks";
    int32_t width = 256;
    int32_t height = 128;
    bool generateMipmaps = false;
    std::vector<TextureReference> textures{TextureReference{0}};
    uint32_t flags = 0x1 | 0x4 | 0x10000 | 0x20000;
    int32_t loadingBehavior = 4;
    StoredReference<StoredSubstanceArchiveReference> package;
    std::vector<SubstanceInput> inputs;
    std::string prototypeName = "Brick wall";
    int32_t animationUpdateRate = 100;
    StoredHash128 hash;

    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(generateMipmaps, "m_GenerateMipmaps");
        transfer.Align();
        transfer.Transfer(textures, "m_Textures");
        transfer.Transfer(flags, "m_Flags");
        transfer.Transfer(loadingBehavior, "m_LoadingBehavior");
        transfer.Transfer(package, "m_SubstancePackage");
        transfer.Transfer(inputs, "m_Inputs");
        transfer.Transfer(prototypeName, "m_PrototypeName");
        transfer.Transfer(animationUpdateRate, "m_AnimationUpdateRate");
        transfer.Transfer(hash, "m_Hash");
    }
};

struct StoredFullTexture
{
    std::string name = "Bricks_Diffuse";
    StoredReference<StoredProceduralMaterialReference> material;
    uint64_t outputUID = 0x0000002A00000007ull;
    int32_t outputType = 1;
    int32_t alphaSource = 3;
    uint64_t alphaSourceUID = 0x0000002B00000008ull;
    bool alphaSourceIsGrayscale = false;
    bool alphaSourceIsInverted = true;
    int32_t mipmaps = 1;
    int32_t format = 7;  // out of range: read as 0
    std::vector<uint8_t> bakedData = std::vector<uint8_t>(5, 0x3C);
    TextureParameters bakedParameters{1, 1, 1, 4};
    int32_t lightmapFormat = 3;
    int32_t colorSpace = 1;

    static const char* GetTypeString() { return "ProceduralTexture"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(material, "m_SubstanceMaterial");
        transfer.Transfer(outputUID, "m_SubstanceTextureUID");
        transfer.Transfer(outputType, "Type");
        transfer.Transfer(alphaSource, "AlphaSource");
        transfer.Transfer(alphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        transfer.Transfer(alphaSourceIsInverted, "m_AlphaSourceIsInverted");
        transfer.Align();
        transfer.Transfer(mipmaps, "m_Mipmaps");
        transfer.Transfer(format, "Format");
        transfer.Transfer(bakedData, "m_BakedData");
        transfer.Align();
        transfer.Transfer(bakedParameters, "m_BakedParameters");
        transfer.Transfer(lightmapFormat, "m_LightmapFormat");
        transfer.Transfer(colorSpace, "m_ColorSpace");
    }
};

