// The kit's sound bank (sound type 8): a magic-tagged header, a table of sub-sounds and their data.
// All fields are little-endian 32-bit; data offsets count from the start of the bank.
#pragma once
#include <cstdint>

namespace AudioKit
{
    const char kBankMagic[4] = {'V', 'X', 'S', 'B'};
    const uint32_t kBankVersion = 1;

    struct BankHeader
    {
        char magic[4];
        uint32_t version;
        uint32_t subSoundCount;
        uint32_t reserved;
    };

    // format: kSoundFormatPCM16, kSoundFormatPCMFloat or kSoundFormatVorbis (an Ogg Vorbis file).
    struct BankEntry
    {
        uint32_t format;
        uint32_t channels;
        uint32_t frequency;
        uint32_t frames;
        uint32_t loopStart;
        uint32_t loopEnd;  // last frame of the loop, inclusive
        uint32_t dataOffset;
        uint32_t dataSize;
    };

    static_assert(sizeof(BankHeader) == 16, "bank header layout");
    static_assert(sizeof(BankEntry) == 32, "bank entry layout");
}
