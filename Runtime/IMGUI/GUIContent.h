// GUIContent: what a control shows, natively: text, tooltip and image (an instance id of a
// Texture, 0 = none).
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    InstanceID image = 0;
};

// The managed VexelEngine.GUIContent as the engine reads it.
struct ScriptingGUIContent : ManagedObjectHeader
{
    ManagedString* m_Text;
    ManagedObjectHeader* m_Image;  // a VexelEngine.Texture, or null
    ManagedString* m_Tooltip;
};
static_assert(offsetof(ScriptingGUIContent, m_Text) == 16 && offsetof(ScriptingGUIContent, m_Tooltip) == 32);

// Converts into one of two process-wide temporaries that each conversion overwrites: the general
// one, or the one only prefix labels use. The texts borrow the managed strings' characters, so the
// result is valid during the call only. A null content warns and converts as empty.
const GUIContent& GUIContentFromManaged(ManagedObjectHeader* content, bool prefixLabel = false);
