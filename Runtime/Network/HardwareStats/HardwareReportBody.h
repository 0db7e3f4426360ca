// The hardware statistics report's texts: the facts it carries, the form encoding, the one-time
// body with its hash, and the update body. Plain functions over a facts record, so that the
// reporter, its tests and its benchmark build the same bytes.
#pragma once
#include <cstdint>
#include <string>

struct GraphicsCaps;

// What the two bodies say about the device, gathered once per body.
struct HardwareReportFacts
{
    std::string operatingSystem;  // "<system name> <system version>"
    std::string processor;        // the architecture's name, "UNKNOWN" when none
    std::string renderer, vendor, version, driver;
    int32_t shaderLevel = 0;
    bool hasDevice = false;
    int32_t deviceRenderer = 0;   // the graphics device's renderer number, with a device only
    uint32_t textureBits = 1, renderTextureBits = 1, capabilityBits = 1;
    int32_t flags = 0;            // the flags word with bits 30 and 31 set
    int32_t processorCount = 0;
    int32_t memoryMB = 0;
    int32_t videoMemoryMB = 0;
    uint32_t screenWidth = 0, screenHeight = 0;
    int32_t dpi = 0;
    int32_t platform = 8;
    std::string bundleIdentifier, deviceIdentifier, model, engineVersion, buildVersion, projectId;
    std::string advertisingId;    // empty until the platform answers
    bool trackingEnabled = false;
    std::string languageCode;     // two letters, or empty
};

// Bits 4 and 8 to 11 of "&gfxflags=" are these capability flags: bit 4 render textures (set by
// both device back ends), bit 8 cube-map render targets, bit 9 stencil buffers, bit 10 sRGB
// reads and writes, bit 11 multisampling.
uint32_t HardwareReportTextureBits(const GraphicsCaps& caps);
uint32_t HardwareReportRenderTextureBits(const GraphicsCaps& caps);
uint32_t HardwareReportCapabilityBits(const GraphicsCaps& caps);
// Bits 6 and 11, bit 24 depth textures, bit 25 shadow samplers, bits 30 and 31: negative.
int32_t HardwareReportFlagsWord(const GraphicsCaps& caps);

// The version text without the driver text: when the driver text is not empty and first occurs at
// position 2 or later, that occurrence and the character before it are cut out.
std::string ShortenGraphicsVersion(const std::string& version, const std::string& driver);

// Form encoding byte by byte: a space becomes "+"; a byte below 0x20 or above 0x7E and each of
// @ & ; : < > = ? " ' / \ ! # % + becomes "%" and two lower-case hex digits; the rest stays.
std::string HardwareReportUrlEncode(const std::string& text);

// MD5 of the integrity text followed by the device identifier, the system, the processor, the
// renderer, the vendor and the shortened version, as 32 lower-case hex digits ("" when the
// digest fails).
std::string HardwareReportHash(const HardwareReportFacts& facts, const std::string& integrityText);

// The one-time body ("os=..." to "&projectId=...") and the update body ("&projectId=..." or
// "&lang=..." to "&platform=...").
std::string BuildHardwareReportBody(const HardwareReportFacts& facts, const std::string& integrityText);
std::string BuildHardwareUpdateBody(const HardwareReportFacts& facts);
