// The engine's string types: standard strings whose memory is labelled String or TempAlloc.
#pragma once
#include <string>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, StlLabelAllocator<char, kMemString>> EngineString;
// Built and dropped within one call on one thread (TempAlloc must be freed where it was allocated).
typedef std::basic_string<char, std::char_traits<char>, StlLabelAllocator<char, kMemTempAlloc>> TempString;
