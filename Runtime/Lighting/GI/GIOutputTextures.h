// The realtime-GI output textures: the atlas records (three textures shared by every system laid
// out in one atlas), AtlasedSystem, the kit system class that points its outputs into them, and
// how GI textures and cubemaps are made.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Texture2D;
class Cubemap;
class EnlightenSceneMapping;
class GIDataStore;

// GI texture types: what a texture holds, its lightmap format, colour space and filter.
enum GITextureType : int32_t
{
    kGITextureNone = 0,
    kGITextureAlbedo = 1,
    kGITextureEmission = 2,
    kGITextureAtlasColor = 3,
    kGITextureAtlasDirectionality = 4,
    kGITextureInputLighting = 7
};

// width x height RGBA32 without mipmaps, hidden and not saved, zeroed and applied; null when the
// size cannot be made.
Texture2D* MakeGITexture(int32_t width, int32_t height, int32_t type, const char* name);
// size x size x 6 RGBA32, trilinear, "Vexel GI cubemap", RGBM, linear, zeroed and applied.
Cubemap* MakeGICubemap(int32_t size, bool mipmaps);

// One atlas: textures [0] and [1] colour outputs, [2] directionality; each made on first use.
struct GIAtlasRecord
{
    InstanceID textures[3] = {0, 0, 0};
    uint8_t dirty[3] = {0, 0, 0};
    // The output textures of systems that point into this atlas.
    std::atomic<int32_t> referenceCount{1};
    // Released while outputs still pointed into it: the last of them frees it.
    std::atomic<bool> releasePending{false};
};

// The records of the loaded atlases by atlas hash, owned here.
class GIAtlasMap
{
public:
    GIAtlasMap() {}
    ~GIAtlasMap() { ReleaseAll(); }
    GIAtlasMap(const GIAtlasMap&) = delete;
    GIAtlasMap& operator=(const GIAtlasMap&) = delete;

    GIAtlasRecord* Find(const Hash128& atlasHash);
    // A new record of count 1, or the existing one with its count raised.
    GIAtlasRecord* Acquire(const Hash128& atlasHash);
    // Releases every record whose count is 0 (their textures deleted).
    void ReleaseUnused();
    // Releases every record; one still in use logs "Attempting to release atlas texture that is
    // in use. Cannot release texture." and is freed by its last user.
    void ReleaseAll();
    size_t size() const { return m_Records.size(); }
    template<class F> void ForEach(F&& function)
    {
        for (auto& entry : m_Records)
            function(*entry.second);
    }

private:
    std::map<Hash128, GIAtlasRecord*> m_Records;
};

// Releases one record: in use, it logs the error and waits for its last user; else its textures
// are deleted and it is freed.
void ReleaseGIAtlasRecord(GIAtlasRecord* record);
// Gives back one output texture's hold on the record; the last one frees a pending record.
void DropGIAtlasReference(GIAtlasRecord* record);
void DestroyGIAtlasTextures(GIAtlasRecord& record);

// What an AtlasedSystem reads when the kit asks for an output texture.
struct GIAtlasContext
{
    GIAtlasMap* atlases = nullptr;
    GIDataStore* store = nullptr;
    // The scene mapping of the active lightmap settings (null: none).
    const EnlightenSceneMapping* (*mapping)() = nullptr;
};

class AtlasedSystem : public GIKit::CpuSystem
{
public:
    explicit AtlasedSystem(const GIAtlasContext& context) : m_Context(context) {}
    ~AtlasedSystem() override;

    // The kit's output slot i: the system's rectangle in its atlas's texture [1] for slot 1, else
    // [0]; no atlas (or a rectangle that leaves it) gives an output without a write address.
    GIKit::IGpuTexture* MakeOutputTexture(int32_t outputIndex, int32_t format) override;
    // The written slots' atlas textures are marked dirty ([1] for slot 1, [0] for the others).
    void OutputsWritten() override;

    GIAtlasRecord* GetAtlasRecord() const { return m_Atlas; }

private:
    GIAtlasContext m_Context;
    GIAtlasRecord* m_Atlas = nullptr;
};

// The texture of an atlas record (null when it is none or gone).
Texture2D* GetGIAtlasTexture(const GIAtlasRecord* record, int32_t index);
