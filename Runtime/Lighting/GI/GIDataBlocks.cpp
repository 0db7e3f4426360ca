#include "Runtime/Lighting/GI/GIDataBlocks.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Lighting/GI/GIFileOpen.h"
#include "Runtime/Lighting/GI/VexelGeoStream.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

const char* GetGIPlatformSuffix(int32_t platform)
{
    static const char* const kSuffixes[6] = {"ref", "sse", "nil", "ps3", "nil", "neo"};
    if (platform == -1)
        return "neo";
    return platform >= 0 && platform <= 5 ? kSuffixes[platform] : "nil";
}

std::string GetGIBlockName(const Hash128& key, const char* tag, int32_t platform)
{
    const std::string digits = Hash128ToString(key);
    std::string name = digits.substr(0, 2) + "/" + digits + "." + tag;
    const std::string t(tag);
    if (t == "iws" || t == "rsc" || t == "rpc")
        name += std::string(".") + GetGIPlatformSuffix(platform);
    return name;
}

namespace
{
bool Fits(const GIKit::IStream& stream, uint64_t bytes)
{
    const int64_t left = GIKit::BytesLeft(stream);
    return left < 0 || bytes <= uint64_t(left);
}

// Opens the block, parses it and reports a failed parse; the accessor closes on every path.
template<class T, class Parse>
bool ReadBlock(T*& out, const std::string& folder, const Hash128& key, const char* tag, int32_t platform, bool quiet, Parse parse)
{
    out = nullptr;
    const std::string name = GetGIBlockName(key, tag, platform);
    FileAccessor file;
    if (!OpenGIFile(file, folder, name, quiet ? uint32_t(kGIFileOpenQuiet) : 0u))
        return false;
    VexelGeoStream stream(file);
    out = parse(stream);
    file.Close();
    if (out == nullptr)
    {
        if (quiet)
            return true;
        ErrorString(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
        return false;
    }
    return true;
}
}

GIVisibilityData* ParseVisibilityData(GIKit::IStream& stream)
{
    int32_t length = 0;
    if (stream.Read(&length, sizeof(length), 1) != 1 || length < 0 || !Fits(stream, uint64_t(length)))
        return nullptr;
    void* memory = GIKit::KitAllocate(sizeof(GIVisibilityData) + size_t(length), 16, "GI visibility");
    if (memory == nullptr)
        return nullptr;
    GIVisibilityData* data = static_cast<GIVisibilityData*>(memory);
    data->length = length;
    if (length > 0 && stream.Read(data + 1, 1, size_t(length)) != size_t(length))
        data->length = -1;
    if (data->length < 0 || !stream.IsOk())
    {
        GIKit::KitFree(memory);
        return nullptr;
    }
    return data;
}

GIImage* ParseGIImage(GIKit::IStream& stream)
{
    int32_t width = 0, height = 0;
    if (stream.Read(&width, 4, 1) != 1 || stream.Read(&height, 4, 1) != 1)
        return nullptr;
    GIImage* image = VEXEL_NEW(GIImage, kMemGI);
    image->width = width;
    image->height = height;
    const int64_t count = int64_t(width) * int64_t(height);
    if (width > 0 && height > 0)
    {
        if (!Fits(stream, uint64_t(count) * 4))
        {
            FreeGIImage(image);
            return nullptr;
        }
        image->texels = static_cast<uint32_t*>(VEXEL_MALLOC_ALIGNED(kMemGI, size_t(count) * 4, 16));
        if (image->texels == nullptr || stream.Read(image->texels, 4, size_t(count)) != size_t(count))
        {
            FreeGIImage(image);
            return nullptr;
        }
    }
    return image;
}

ProbeSetPositions* ParseProbeSetPositions(GIKit::IStream& stream)
{
    uint32_t count = 0;
    if (stream.Read(&count, 4, 1) != 1 || !Fits(stream, uint64_t(count) * 16))
        return nullptr;
    ProbeSetPositions* positions = VEXEL_NEW(ProbeSetPositions, kMemGI, kMemDynamicArray);
    positions->resize_uninitialized(count);
    if (count > 0 && stream.Read(positions->data(), 16, count) != count)
    {
        FreeProbeSetPositions(positions);
        return nullptr;
    }
    return positions;
}

void FreeVisibilityData(GIVisibilityData* data) { GIKit::KitFree(data); }

void FreeGIImage(GIImage* image)
{
    if (image == nullptr)
        return;
    if (image->texels != nullptr)
        VEXEL_FREE(kMemGI, image->texels);
    VEXEL_DELETE(image, kMemGI);
}

void FreeProbeSetPositions(ProbeSetPositions* positions)
{
    if (positions != nullptr)
        VEXEL_DELETE(positions, kMemGI);
}

bool ReadInputWorkspaceBlock(GIKit::InputWorkspace*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet)
{
    return ReadBlock(out, folder, key, "iws", platform, quiet, [](GIKit::IStream& s) { return GIKit::ReadInputWorkspace(s, GIKit::kLoadAll); });
}

bool ReadVisibilityBlock(GIVisibilityData*& out, const std::string& folder, const Hash128& key, bool quiet)
{
    return ReadBlock(out, folder, key, "vis", -1, quiet, [](GIKit::IStream& s) { return ParseVisibilityData(s); });
}

bool ReadSystemCoreBlock(GIKit::RadSystemCore*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet)
{
    return ReadBlock(out, folder, key, "rsc", platform, quiet, [](GIKit::IStream& s) { return GIKit::ReadSystemCore(s, 4); });
}

bool ReadRGBXTextureBlock(GIKit::RGBXTexture*& out, const std::string& folder, const Hash128& key, bool quiet)
{
    return ReadBlock(out, folder, key, "rgb", -1, quiet, [](GIKit::IStream& s) -> GIKit::RGBXTexture* {
        GIKit::RGBXTexture* texture = GIKit::CreateRGBXTexture();
        if (texture != nullptr && !texture->Load(s))
        {
            texture->Release();
            texture = nullptr;
        }
        return texture;
    });
}

bool ReadChartMapBlock(GIImage*& out, const std::string& folder, const Hash128& key, bool quiet)
{
    return ReadBlock(out, folder, key, "ecm", -1, quiet, [](GIKit::IStream& s) { return ParseGIImage(s); });
}

bool ReadMaterialDataBlock(GIKit::ClusterAlbedoWorkspaceMaterialData*& out, const std::string& folder, const Hash128& key, bool quiet)
{
    return ReadBlock(out, folder, key, "caw", -1, quiet, [](GIKit::IStream& s) { return GIKit::ReadMaterialData(s); });
}

bool ReadProbeSetCoreBlock(GIKit::RadProbeSetCore*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet)
{
    return ReadBlock(out, folder, key, "rpc", platform, quiet, [](GIKit::IStream& s) { return GIKit::ReadProbeSetCore(s, GIKit::kLoadAll); });
}

bool ReadProbeSetPositionsBlock(ProbeSetPositions*& out, const std::string& folder, const Hash128& key, bool quiet)
{
    return ReadBlock(out, folder, key, "pos", -1, quiet, [](GIKit::IStream& s) { return ParseProbeSetPositions(s); });
}
