#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
    GUIContent s_Content;       // main thread only
    GUIContent s_PrefixContent;

    void Borrow(UTF16String& out, const ManagedString* text)
    {
        if (text == nullptr)
            out.Borrow(nullptr, 0);
        else
            out.Borrow(reinterpret_cast<const uint16_t*>(text->chars), text->length);
    }
}

const GUIContent& GUIContentFromManaged(ManagedObjectHeader* managed, bool prefixLabel)
{
    GUIContent& content = prefixLabel ? s_PrefixContent : s_Content;
    const ScriptingGUIContent* source = static_cast<const ScriptingGUIContent*>(managed);
    if (source == nullptr)
        WarningString("GUIContent is null. Use GUIContent.none.");
    Borrow(content.text, source != nullptr ? source->m_Text : nullptr);
    Borrow(content.tooltip, source != nullptr ? source->m_Tooltip : nullptr);
    const Object* image = source != nullptr && source->m_Image != nullptr ? ScriptingObjectGetCachedPtr(source->m_Image) : nullptr;
    content.image = image != nullptr ? image->GetInstanceID() : 0;
    return content;
}
