// MD5 over UTF-8 bytes, as scripts hash a text: the published test vectors.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/Cryptography.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    std::string Hex(ManagedArray* digest)
    {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (int32_t i = 0; i < digest->GetLength(); ++i)
        {
            const uint8_t byte = digest->At<uint8_t>(uint32_t(i));
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
        return text;
    }
}

TEST(MD5, DigestsTheUtf8BytesOfAText)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // "é": its two UTF-8 bytes
    };
    ManagedObjectHeader* md5 = MD5_Create(nullptr, nullptr);
    ASSERT_EQ(md5->klass, &MD5_Class);
    for (const Case& c : cases)
    {
        ManagedArray* bytes = Encoding_GetBytes(Encoding_get_UTF8(nullptr, nullptr), Text(c.text), nullptr);
        ManagedArray* digest = HashAlgorithm_ComputeHash(md5, bytes, nullptr);
        ASSERT_EQ(digest->GetLength(), 16);
        EXPECT_EQ(Hex(digest), c.digest) << c.text;
    }
    ManagedArray* abcd = Encoding_GetBytes(Encoding_get_UTF8(nullptr, nullptr), Text("xabcx"), nullptr);
    EXPECT_EQ(Hex(HashAlgorithm_ComputeHash_Range(md5, abcd, 1, 3, nullptr)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ClassName(Catch([&] { HashAlgorithm_ComputeHash(md5, nullptr, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([&] { HashAlgorithm_ComputeHash_Range(md5, abcd, 3, 3, nullptr); })), "System.ArgumentException");
}
