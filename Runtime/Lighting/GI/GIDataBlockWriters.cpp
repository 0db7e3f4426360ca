#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Lighting/GI/GIDataBlocks.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"

namespace
{
void WriteFloats(GIKit::IStream& stream, uint16_t type, const std::vector<float>& values)
{
    GIKit::WriteSection(stream, type, 5, values.data(), int32_t(values.size() * sizeof(float)));
}
}

std::vector<uint8_t> MakeGIBlockBytes(const char* tag, const GISystemDescription& system)
{
    GIKit::MemoryStream stream;
    const std::string t(tag);
    const GIKit::Guid guid = ToKitGuid(system.systemGuid);
    if (t == "iws")
    {
        GIKit::WriteCoreHeader(stream, GIKit::kInputWorkspaceVersion, &guid, sizeof(guid));
        GIKit::WriteSection(stream, GIKit::kSectionInputPoints, 5, system.points.data(), int32_t(system.points.size() * sizeof(GIKit::InputPoint)));
        for (int i = 1; i < 5; ++i)
            GIKit::WriteSection(stream, GIKit::kSectionInputClusters, 5, nullptr, 0);
    }
    else if (t == "vis")
    {
        const int32_t length = int32_t(system.visibility.size());
        stream.Write(&length, 4, 1);
        stream.Write(system.visibility.data(), 1, system.visibility.size());
    }
    else if (t == "rsc")
    {
        GIKit::SystemCoreHeader header;
        header.guid = guid;
        header.outputWidth = system.width;
        header.outputHeight = system.height;
        header.albedoWidth = system.width * 2;
        header.albedoHeight = system.height * 2;
        GIKit::WriteCoreHeader(stream, GIKit::kSystemCoreVersion, &header, sizeof(header));
        WriteFloats(stream, GIKit::kSectionTexelPositions, system.positions);
        GIKit::WriteSection(stream, GIKit::kSectionSystemProperties, 5, nullptr, 0);
        WriteFloats(stream, GIKit::kSectionTexelNormals, system.normals);
        GIKit::WriteSection(stream, GIKit::kSectionTexelDirections, 5, nullptr, 0);
    }
    else if (t == "rgb")
        GIKit::RGBXTexture::Save(stream, system.width, system.height, system.directionality.data());
    else if (t == "ecm")
    {
        stream.Write(&system.width, 4, 1);
        stream.Write(&system.height, 4, 1);
        stream.Write(system.chartIds.data(), 4, system.chartIds.size());
    }
    else if (t == "caw")
    {
        GIKit::WriteCoreHeader(stream, GIKit::kMaterialDataVersion, &guid, sizeof(guid));
        GIKit::WriteSection(stream, GIKit::kSectionNone, 5, nullptr, 0);
        std::vector<uint32_t> ids(system.points.size(), 0u);
        GIKit::WriteSection(stream, GIKit::kSectionMaterialIds, 5, ids.data(), int32_t(ids.size() * 4));
        GIKit::WriteSection(stream, GIKit::kSectionMaterialGuids, 5, system.materials.data(), int32_t(system.materials.size() * sizeof(Hash128)));
    }
    return stream.GetBytes();
}

GIBlockFiles MakeGISystemBlockFiles(const Hash128& dataKey, const GISystemDescription& system)
{
    GIBlockFiles files;
    for (const char* tag : {"iws", "vis", "rsc", "rgb", "ecm", "caw"})
        files.push_back({GetGIBlockName(dataKey, tag), MakeGIBlockBytes(tag, system)});
    return files;
}

GIBlockFiles MakeGIProbeSetBlockFiles(const Hash128& dataKey, const Hash128& kitGuid, const std::vector<float>& positions)
{
    GIBlockFiles files;
    GIKit::MemoryStream core;
    GIKit::ProbeSetCoreHeader header;
    header.guid = ToKitGuid(kitGuid);
    header.probeCount = int32_t(positions.size() / 4);
    GIKit::WriteCoreHeader(core, GIKit::kProbeSetCoreVersion, &header, sizeof(header));
    for (int i = 0; i < 6; ++i)
        GIKit::WriteSection(core, GIKit::kSectionProbeData, 5, nullptr, 0);
    files.push_back({GetGIBlockName(dataKey, "rpc"), core.GetBytes()});
    GIKit::MemoryStream pos;
    const uint32_t count = uint32_t(positions.size() / 4);
    pos.Write(&count, 4, 1);
    pos.Write(positions.data(), 16, count);
    files.push_back({GetGIBlockName(dataKey, "pos"), pos.GetBytes()});
    return files;
}

bool WriteGIBlockFiles(const std::string& folder, const GIBlockFiles& files)
{
    for (const auto& file : files)
    {
        const std::string path = JoinPath(folder, file.first);
        const std::string parent = ParentPath(path);
        // Every folder up to the two-digit one.
        for (size_t slash = 1; slash != std::string::npos && slash <= parent.size(); slash = parent.find('/', slash + 1))
            mkdir(parent.substr(0, slash).c_str(), 0755);
        mkdir(parent.c_str(), 0755);
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr)
            return false;
        const bool ok = std::fwrite(file.second.data(), 1, file.second.size(), out) == file.second.size();
        if (std::fclose(out) != 0 || !ok)
            return false;
    }
    return true;
}
