// The realtime-GI data blocks: one file per system or probe set and tag, named after the key,
// and their readers. Every reader takes the GI data folder and the key, reports a file it cannot
// open (GIFileOpen) or read ("Failed reading from: '<name>'.") unless quiet, and hands back an
// object the caller owns (freed with the matching Free call) or null.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Vector4.h"

// The platform suffix of the platform-dependent blocks: "ref", "sse", "nil", "ps3", "nil", "neo"
// for 0 to 5, "neo" for -1 and "nil" above 5.
const char* GetGIPlatformSuffix(int32_t platform);
// "3f/<32 digits>.<tag>", with ".<suffix>" for "iws", "rsc" and "rpc".
std::string GetGIBlockName(const Hash128& key, const char* tag, int32_t platform = -1);

// The system's chart map ("ecm"): one 32-bit chart id per texel.
struct GIImage
{
    uint32_t* texels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
// The probe positions of a probe set ("pos").
typedef dynamic_array<Vector4f> ProbeSetPositions;
// The visibility bytes of a system ("vis"), one kit block aligned to 16.
struct GIVisibilityData
{
    int32_t length;
    int32_t pad[3];
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

// Parsers over a stream (the block readers use them on the file's stream).
GIVisibilityData* ParseVisibilityData(GIKit::IStream& stream);
GIImage* ParseGIImage(GIKit::IStream& stream);
ProbeSetPositions* ParseProbeSetPositions(GIKit::IStream& stream);

bool ReadInputWorkspaceBlock(GIKit::InputWorkspace*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet);
bool ReadVisibilityBlock(GIVisibilityData*& out, const std::string& folder, const Hash128& key, bool quiet);
bool ReadSystemCoreBlock(GIKit::RadSystemCore*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet);
bool ReadRGBXTextureBlock(GIKit::RGBXTexture*& out, const std::string& folder, const Hash128& key, bool quiet);
bool ReadChartMapBlock(GIImage*& out, const std::string& folder, const Hash128& key, bool quiet);
bool ReadMaterialDataBlock(GIKit::ClusterAlbedoWorkspaceMaterialData*& out, const std::string& folder, const Hash128& key, bool quiet);
bool ReadProbeSetCoreBlock(GIKit::RadProbeSetCore*& out, const std::string& folder, const Hash128& key, int32_t platform, bool quiet);
bool ReadProbeSetPositionsBlock(ProbeSetPositions*& out, const std::string& folder, const Hash128& key, bool quiet);

void FreeVisibilityData(GIVisibilityData* data);
void FreeGIImage(GIImage* image);
void FreeProbeSetPositions(ProbeSetPositions* positions);
