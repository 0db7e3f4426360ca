// Cryptographic digests as lower-case hex text (MD5 also as bytes), through the system's crypto library:
// SHA-1 names cached downloads; MD5 serves the network services.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// 40 hex digits; empty (after an error log) when the crypto library fails.
std::string SHA1HexDigest(const void* bytes, size_t length);
// 32 hex digits; empty (after an error log) when the crypto library fails.
std::string MD5HexDigest(const void* bytes, size_t length);
// The 16 bytes of the MD5 digest; false (after an error log) when the crypto library fails.
bool MD5Digest(const void* bytes, size_t length, uint8_t digest[16]);
