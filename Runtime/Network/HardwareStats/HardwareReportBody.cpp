#include "Runtime/Network/HardwareStats/HardwareReportBody.h"
#include <charconv>
#include <cstdio>
#include <cstring>
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
struct FormatBit
{
    int bit;
    int format;
};
// By report bit: the engine's texture and render-texture format numbers.
constexpr FormatBit kTextureBits[] = {{1, 12}, {2, 33}, {3, 34}, {4, 36}, {5, 47}, {6, 57}, {7, 20}, {8, 17}, {9, 18}};
constexpr FormatBit kRenderTextureBits[] = {{1, 1}, {2, 3}, {3, 2}, {4, 11}, {5, 8}, {6, 14}, {7, 13}};

template<size_t N>
uint32_t FormatBits(const bool* supported, int count, const FormatBit (&table)[N])
{
    uint32_t bits = 1;
    for (const FormatBit& entry : table)
        if (entry.format < count && supported[entry.format])
            bits |= 1u << entry.bit;
    return bits;
}

uint32_t Bit(bool set, int bit) { return set ? 1u << bit : 0u; }

void AppendNumber(std::string& out, const char* key, long long value)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), value);
    out += key;
    out.append(digits, size_t(written.ptr - digits));
}

bool NeedsEscape(unsigned char byte);

// Encodes straight into the body, without a text of its own.
void EncodeInto(std::string& out, const char* text, size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == ' ')
            out += '+';
        else if (NeedsEscape(byte))
        {
            const char escaped[3] = {'%', kHex[byte >> 4], kHex[byte & 15]};
            out.append(escaped, 3);
        }
        else
            out += char(byte);
    }
}

void AppendEncoded(std::string& out, const char* key, const std::string& value)
{
    out += key;
    EncodeInto(out, value.data(), value.size());
}

void AppendPlain(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += value;
}

bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte > 0x7E || std::strchr("@&;:<>=?\"'/\\!#%+", byte) != nullptr;
}
} // namespace

uint32_t HardwareReportTextureBits(const GraphicsCaps& caps) { return FormatBits(caps.supportsTextureFormat, kTextureFormatCount, kTextureBits); }

uint32_t HardwareReportRenderTextureBits(const GraphicsCaps& caps)
{
    return FormatBits(caps.supportsRenderTextureFormat, kRenderTextureFormatCount, kRenderTextureBits);
}

uint32_t HardwareReportCapabilityBits(const GraphicsCaps& caps)
{
    return 1u | Bit(caps.npotSupport == 2, 1) | Bit(caps.hasComputeShaders, 2) | Bit(caps.hasInstancing, 3) | Bit(caps.hasRenderTextures, 4) |
           Bit(caps.hasNativeShadowMaps, 5) | Bit(caps.sparseTextureSupport != 0, 6) | Bit(caps.hasHalfVertexFormat, 7) |
           Bit(caps.hasRenderToCubemap, 8) | Bit(caps.hasStencil, 9) | Bit(caps.hasSRGBReadWrite, 10) | Bit(caps.hasMultiSample, 11) |
           Bit(caps.hasTimerQuery, 12) | Bit(caps.has3DTextures, 13);
}

int32_t HardwareReportFlagsWord(const GraphicsCaps& caps)
{
    const uint32_t word = Bit(true, 6) | Bit(true, 11) | Bit(caps.hasNativeDepthTexture, 24) | Bit(caps.hasNativeShadowMaps, 25) | 0xC0000000u;
    return int32_t(word);
}

std::string ShortenGraphicsVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    std::string shortened = version;
    shortened.erase(at - 1, driver.size() + 1);
    return shortened;
}

std::string HardwareReportUrlEncode(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    EncodeInto(out, text.data(), text.size());
    return out;
}

namespace
{
std::string HashWithVersion(const HardwareReportFacts& facts, const std::string& integrityText, const std::string& shortenedVersion)
{
    std::string input;
    input.reserve(integrityText.size() + facts.deviceIdentifier.size() + facts.operatingSystem.size() + facts.processor.size() +
                  facts.renderer.size() + facts.vendor.size() + shortenedVersion.size());
    input += integrityText;
    input += facts.deviceIdentifier;
    input += facts.operatingSystem;
    input += facts.processor;
    input += facts.renderer;
    input += facts.vendor;
    input += shortenedVersion;
    return MD5HexDigest(input.data(), input.size());
}
} // namespace

std::string HardwareReportHash(const HardwareReportFacts& facts, const std::string& integrityText)
{
    return HashWithVersion(facts, integrityText, ShortenGraphicsVersion(facts.version, facts.driver));
}

std::string BuildHardwareReportBody(const HardwareReportFacts& facts, const std::string& integrityText)
{
    const std::string version = ShortenGraphicsVersion(facts.version, facts.driver);
    std::string body;
    body.reserve(1024);
    AppendEncoded(body, "os=", facts.operatingSystem);
    AppendEncoded(body, "&cpu=", facts.processor);
    AppendEncoded(body, "&gfxname=", facts.renderer);
    AppendEncoded(body, "&gfxvendor=", facts.vendor);
    AppendEncoded(body, "&gfxversion=", version);
    AppendEncoded(body, "&gfxdriver=", facts.driver);
    AppendNumber(body, "&gfxshader=", facts.shaderLevel);
    if (facts.hasDevice)
        AppendNumber(body, "&gfxapi=", facts.deviceRenderer);
    AppendNumber(body, "&gfxtex=", int32_t(facts.textureBits));
    AppendNumber(body, "&gfxrt=", int32_t(facts.renderTextureBits));
    AppendNumber(body, "&gfxflags=", int32_t(facts.capabilityBits));
    AppendNumber(body, "&cpucount=", facts.processorCount);
    AppendNumber(body, "&cpufreq=", 0);
    AppendNumber(body, "&ram=", facts.memoryMB);
    AppendNumber(body, "&vram=", facts.videoMemoryMB);
    char screen[32];
    const int screenLength = std::snprintf(screen, sizeof(screen), "%u x %u", facts.screenWidth, facts.screenHeight);
    body += "&screen=";
    EncodeInto(body, screen, size_t(screenLength));
    AppendNumber(body, "&dpi=", facts.dpi);
    AppendNumber(body, "&platform=", facts.platform);
    AppendNumber(body, "&flags=", facts.flags);
    AppendPlain(body, "&hash=", HashWithVersion(facts, integrityText, version));
    AppendEncoded(body, "&appId=", facts.bundleIdentifier);
    AppendPlain(body, "&uuid=", facts.deviceIdentifier);
    AppendPlain(body, "&model=", facts.model);
    AppendPlain(body, "&vexel=", facts.engineVersion);
    AppendPlain(body, "&build=", facts.buildVersion);
    if (!facts.projectId.empty())
        AppendPlain(body, "&projectId=", facts.projectId);
    return body;
}

std::string BuildHardwareUpdateBody(const HardwareReportFacts& facts)
{
    std::string body;
    body.reserve(256);
    if (!facts.projectId.empty())
        AppendPlain(body, "&projectId=", facts.projectId);
    if (!facts.advertisingId.empty())
    {
        AppendPlain(body, "&adId=", facts.advertisingId);
        AppendNumber(body, "&limitAdTracking=", facts.trackingEnabled ? 0 : 1);
    }
    AppendPlain(body, "&lang=", facts.languageCode);
    AppendPlain(body, "&vexel=", facts.engineVersion);
    AppendPlain(body, "&os=", facts.operatingSystem);
    AppendEncoded(body, "&appId=", facts.bundleIdentifier);
    AppendPlain(body, "&uuid=", facts.deviceIdentifier);
    AppendNumber(body, "&platform=", facts.platform);
    return body;
}
