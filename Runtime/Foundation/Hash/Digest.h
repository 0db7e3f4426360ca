// Cryptographic digests as lower-case hex text, through the system's crypto library:
// SHA-1 names cached downloads; MD5 serves the network services.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// 40 hex digits; empty (after an error log) when the crypto library fails.
std::string SHA1HexDigest(const void* bytes, size_t length);
// 32 hex digits; empty (after an error log) when the crypto library fails.
std::string MD5HexDigest(const void* bytes, size_t length);
