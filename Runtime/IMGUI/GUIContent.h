// GUIContent: what a control shows, natively: text, tooltip and image (an instance id of a
// Texture, 0 = none).
#pragma once
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    InstanceID image = 0;
};
