#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include <openssl/evp.h>
#include <cstdio>

namespace
{
bool Digest(const EVP_MD* type, const char* name, const void* bytes, size_t length, unsigned char* digest, unsigned int& digestLength)
{
    if (EVP_Digest(bytes, length, digest, &digestLength, type, nullptr) != 1)
    {
        ErrorString(FormatString("%s digest failed", name).c_str());
        return false;
    }
    return true;
}

std::string HexDigest(const EVP_MD* type, const char* name, const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!Digest(type, name, bytes, length, digest, digestLength))
        return std::string();
    std::string text(digestLength * 2, '\0');
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        char pair[3];
        snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text[i * 2] = pair[0];
        text[i * 2 + 1] = pair[1];
    }
    return text;
}
}

std::string SHA1HexDigest(const void* bytes, size_t length)
{
    return HexDigest(EVP_sha1(), "SHA-1", bytes, length);
}

std::string MD5HexDigest(const void* bytes, size_t length)
{
    return HexDigest(EVP_md5(), "MD5", bytes, length);
}

bool MD5Digest(const void* bytes, size_t length, uint8_t digest[16])
{
    unsigned int digestLength = 0;
    return Digest(EVP_md5(), "MD5", bytes, length, digest, digestLength) && digestLength == 16;
}
