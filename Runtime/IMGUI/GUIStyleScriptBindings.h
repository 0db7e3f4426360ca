// The engine side of VexelEngine.GUIStyle's measuring calls that the layout's word-wrapping entry
// uses; the style comes as its raw native pointer and is trusted, the content is converted.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace GUIStyleScriptBindings
{
    void Internal_CalcMinMaxWidth(void* style, ManagedObjectHeader* content, float* minWidth, float* maxWidth);
    float Internal_CalcHeight(void* style, ManagedObjectHeader* content, float width);
}
