// The block files of one realtime-GI system as this system reads them (GIDataBlocks), made from a
// plain description: the content builder writes a scene's GI data folder with them, and tests
// make their fixtures the same way.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash/Hash128.h"

struct GISystemDescription
{
    Hash128 systemGuid;  // the kit's GUID of the system: its input-system hash
    int32_t width = 0;   // output texels
    int32_t height = 0;
    std::vector<float> positions;  // four floats per output texel, w 1 when covered
    std::vector<float> normals;    // four floats per output texel
    std::vector<GIKit::InputPoint> points;
    std::vector<Hash128> materials;
    std::vector<uint32_t> directionality;  // width x height RGBX texels
    std::vector<uint32_t> chartIds;        // width x height
    std::vector<uint8_t> visibility;
};

typedef std::vector<std::pair<std::string, std::vector<uint8_t>>> GIBlockFiles;

// The six files of a system stored under its data key ("iws", "vis", "rsc", "rgb", "ecm", "caw"),
// each as its relative name and bytes.
GIBlockFiles MakeGISystemBlockFiles(const Hash128& dataKey, const GISystemDescription& system);
// One block's bytes.
std::vector<uint8_t> MakeGIBlockBytes(const char* tag, const GISystemDescription& system);
// The two files of a probe set ("rpc", "pos"): probes at the positions, the kit GUID.
GIBlockFiles MakeGIProbeSetBlockFiles(const Hash128& dataKey, const Hash128& kitGuid, const std::vector<float>& positions);
// Writes the files below the folder, making the two-digit folders; false on the first failure.
bool WriteGIBlockFiles(const std::string& folder, const GIBlockFiles& files);
