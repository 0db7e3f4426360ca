// System languages as scripts number them, their two-letter ISO codes, and the platform number.
#pragma once
#include <cstdint>

// "" for values outside 0-39.
const char* SystemLanguageToISOCode(int32_t language);

// The platform number of this system as scripts see it.
inline int32_t GetRuntimePlatform() { return 8; }
