#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Hash/GUID.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Foundation/Hash/SpookyHash.h"
#include "Runtime/Foundation/Hash/StringHash.h"

namespace
{
uint32_t CRC32Of(const std::string& text)
{
    return CRC32Finalize(CRC32Update(CRC32Init(), text.data(), text.size()));
}

// The published SMHasher verification: hash keys {}, {0}, {0,1}, ... of lengths 0..255 with
// seed 256 - length, then hash the concatenated results with seed 0 and keep the first
// 32 bits (little-endian).
template<class HashToBytes>
uint32_t SMHasherVerification(size_t hashBytes, HashToBytes hash)
{
    std::vector<uint8_t> key(256), hashes(hashBytes * 256), final(hashBytes);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = uint8_t(i);
        hash(key.data(), i, uint32_t(256 - i), &hashes[i * hashBytes]);
    }
    hash(hashes.data(), int(hashBytes * 256), 0, final.data());
    return uint32_t(final[0]) | (uint32_t(final[1]) << 8) | (uint32_t(final[2]) << 16) | (uint32_t(final[3]) << 24);
}
}

TEST(Hash, CRC32KnownVectors)
{
    struct Case { const char* text; uint32_t crc; } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRC32Of(c.text), c.crc) << c.text;
}

TEST(Hash, CRC32UpdateInPiecesEqualsWhole)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    uint32_t crc = CRC32Init();
    crc = CRC32Update(crc, text.data(), 10);
    crc = CRC32Update(crc, text.data() + 10, text.size() - 10);
    EXPECT_EQ(CRC32Finalize(crc), CRC32Of(text));
}

TEST(Hash, MurmurHash2AKnownValues)
{
    EXPECT_EQ(MurmurHash2A("abc", 3, kMurmurSeedShader), 0x4E0E2AA7u);
    // The algorithm mixes the empty tail and the length, but with seed 0 every product is 0.
    EXPECT_EQ(MurmurHash2A("", 0, 0), 0u);
    EXPECT_NE(MurmurHash2A("", 0, kMurmurSeedShader), 0u);
    EXPECT_EQ(SMHasherVerification(4, [](const void* k, int len, uint32_t seed, uint8_t* out) {
                  uint32_t h = MurmurHash2A(k, uint32_t(len), seed);
                  memcpy(out, &h, 4);
              }),
              0x7FBD4396u);
}

TEST(Hash, MurmurHash2AReadsUnalignedInput)
{
    alignas(8) char buffer[16] = {};
    memcpy(buffer + 1, "abcdefg", 7);
    EXPECT_EQ(MurmurHash2A(buffer + 1, 7, 1), MurmurHash2A("abcdefg", 7, 1));
}

TEST(Hash, MurmurHash64AVerification)
{
    EXPECT_EQ(SMHasherVerification(8, [](const void* k, int len, uint32_t seed, uint8_t* out) {
                  uint64_t h = MurmurHash64A(k, len, seed);
                  memcpy(out, &h, 8);
              }),
              0x1F0D3804u);
}

TEST(Hash, SpookyHashV2ShortInputs)
{
    // Reference results of the 32-bit form (low word of the first result, both seeds 0) for
    // buffers of bytes i + 128 of length 0..7.
    const uint32_t expected[] = {0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf,
                                 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233};
    uint8_t buffer[512];
    for (int i = 0; i < 512; ++i)
        buffer[i] = uint8_t(i + 128);
    for (size_t length = 0; length < 8; ++length)
    {
        uint64_t h1 = 0, h2 = 0;
        SpookyHashV2Hash128(buffer, length, &h1, &h2);
        EXPECT_EQ(uint32_t(h1), expected[length]) << length;
    }
}

TEST(Hash, SpookyHashV2ShortAndBlockForms)
{
    // Reference results for bytes 0, 1, 2, ... with both seeds 0, on both sides of the
    // 192-byte switch to the block form and of the 32- and 16-byte steps of the short form.
    struct Case { size_t length; uint64_t h1, h2; } cases[] = {
        {0, 0x232706fc6bf50919ull, 0x8b72ee65b4e851c7ull},
        {1, 0x8ae2f41804291280ull, 0x1f315d714e2d1d29ull},
        {15, 0xd9aa86de65dc278bull, 0xda240564552a4a10ull},
        {16, 0x340225d6331f2651ull, 0x886e7c23939a583dull},
        {31, 0xa3962a6c761ffe09ull, 0x678fc7da4ac3197aull},
        {32, 0x57f50b68e2623fd2ull, 0x893924eff994198bull},
        {191, 0x71043a03b5bb462full, 0xfe7d0ad0a893b638ull},
        {192, 0x02d13f94b2a31a54ull, 0x0ea393db758d85d3ull},
        {193, 0x3000e51613f6e430ull, 0x226030278b4737a0ull},
        {255, 0xeafbcfeaef6f6517ull, 0x53d6ab4131e198e5ull},
        {300, 0x7c863b3733cc61faull, 0xcc0a758a5f29e7cfull},
    };
    uint8_t bytes[301];
    for (int i = 0; i < 301; ++i)
        bytes[i] = uint8_t(i);
    for (const Case& c : cases)
    {
        uint64_t h1 = 0, h2 = 0;
        SpookyHashV2Hash128(bytes, c.length, &h1, &h2);
        EXPECT_EQ(h1, c.h1) << c.length;
        EXPECT_EQ(h2, c.h2) << c.length;
        // The same bytes at an odd address give the same hash.
        uint8_t shifted[302];
        memcpy(shifted + 1, bytes, c.length);
        uint64_t s1 = 0, s2 = 0;
        SpookyHashV2Hash128(shifted + 1, c.length, &s1, &s2);
        EXPECT_EQ(s1, c.h1) << c.length;
    }
}

TEST(Hash, HashCStringValues)
{
    EXPECT_EQ(HashCString(""), 0x5902879Eu);
    EXPECT_EQ(HashCString("abc"), 0x02062503u);
}

TEST(Hash, HashCStringSignExtendsHighBytes)
{
    // A plain unsigned FNV-1a with the same final mix, for comparison.
    auto unsignedHash = [](const char* text) {
        uint32_t h = 0x811C9DC5u;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            h = (h ^ *p) * 0x01000193u;
        h += h << 13; h ^= h >> 7; h += h << 3; h ^= h >> 17; h += h << 5;
        return h;
    };
    EXPECT_EQ(HashCString("abc"), unsignedHash("abc"));
    EXPECT_NE(HashCString("\xC3\xA9t\xC3\xA9"), unsignedHash("\xC3\xA9t\xC3\xA9"));
}

TEST(Hash, Hash128ToStringIsMemoryOrder)
{
    Hash128 zero;
    EXPECT_EQ(Hash128ToString(zero), std::string(32, '0'));
    Hash128 one;
    one.u64[0] = 1;
    EXPECT_EQ(Hash128ToString(one), "01" + std::string(30, '0'));
    Hash128 h;
    h.u64[0] = 0x0807060504030201ull;
    h.u64[1] = 0x100F0E0D0C0B0A09ull;
    EXPECT_EQ(Hash128ToString(h), "0102030405060708090a0b0c0d0e0f10");
}

TEST(Hash, Hash128ChainsThroughItsWords)
{
    const char* data = "chained content";
    Hash128 once;
    HashBytesInto(data, strlen(data), once);
    Hash128 twice = once;
    HashBytesInto(data, strlen(data), twice);
    EXPECT_TRUE(once.IsValid());
    EXPECT_NE(once, twice);

    uint64_t a = 0, b = 0;
    SpookyHashV2Hash128(data, strlen(data), &a, &b);
    SpookyHashV2Hash128(data, strlen(data), &a, &b);
    EXPECT_EQ(twice.u64[0], a);
    EXPECT_EQ(twice.u64[1], b);
}

TEST(Hash, DigestKnownVectors)
{
    struct Case { std::string text; const char* sha1; const char* md5; } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "c12252ceda8be8994d5fa0290a47231c1d16aae3", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "8215ef0796a20bcaaae116d3876c664a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SHA1HexDigest(c.text.data(), c.text.size()), c.sha1) << c.text;
        EXPECT_EQ(MD5HexDigest(c.text.data(), c.text.size()), c.md5) << c.text;
    }
}

TEST(Hash, GUIDTextReversesEachWord)
{
    const uint8_t bytes[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(GUIDToString(GUIDFromBytes(bytes)), "33221100" "77665544" "bbaa9988" "ffeeddcc");
}

TEST(Hash, CreatedGUIDsDiffer)
{
    VexelGUID a = CreateGUID();
    VexelGUID b = CreateGUID();
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a == b);
    EXPECT_EQ(GUIDToString(a).size(), 32u);
}
