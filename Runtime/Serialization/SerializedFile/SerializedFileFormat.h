// Constants of the serialized asset file format shared by the reader and the content writer.
#pragma once
#include <cstdint>

namespace SerializedFileFormat
{
    // The newest format version read (and the one written).
    enum : int32_t { kCurrentVersion = 15 };
    // The build target this player reads: files made for another target are refused.
    enum : int32_t { kTargetPlatform = 9 };
    enum : uint32_t { kHeaderSize = 20 };
    // Open option: accept any version text and hide every object read.
    enum : uint32_t { kOpenOptionBuiltinResources = 0x1000000, kOpenOptionAlwaysSet = 0x100 };
    // The local id of the built-in script in the default resources.
    enum : int32_t { kBuiltinScriptLocalID = 12000 };
}

// The version text written into files without type trees and required of them when read.
#include "Runtime/Foundation/Utilities/EngineVersion.h"
