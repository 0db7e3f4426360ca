// VexelEngine.HideFlags: the int32 flags that say how the engine shows, saves and unloads an
// object; script code only passes them through get_hideFlags/set_hideFlags.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    enum HideFlags : int32_t
    {
        HideFlags_None = 0,
        HideFlags_HideInHierarchy = 1,
        HideFlags_HideInInspector = 2,
        HideFlags_DontSaveInEditor = 4,
        HideFlags_NotEditable = 8,
        HideFlags_DontSaveInBuild = 16,
        HideFlags_DontUnloadUnusedAsset = 32,
        HideFlags_DontSave = HideFlags_DontSaveInEditor | HideFlags_DontSaveInBuild | HideFlags_DontUnloadUnusedAsset,
        HideFlags_HideAndDontSave = HideFlags_HideInHierarchy | HideFlags_DontSave | HideFlags_NotEditable
    };

    extern ManagedClassRecord HideFlags_Class;
}
