// HashCString: the 32-bit name hash of the input manager's lookups (sign-extending FNV-1a with
// a final mix).
#pragma once
#include <cstdint>

uint32_t HashCString(const char* text);
