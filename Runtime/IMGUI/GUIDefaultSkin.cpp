#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"

namespace
{
    InstanceID s_DefaultSkin = 0;  // main thread only
}

MonoBehaviour* GetGUIDefaultSkin()
{
    // Only while in memory: an unloaded skin read back through its id would be read before its
    // script and lose its class.
    if (MonoBehaviour* skin = dynamic_pptr_cast<MonoBehaviour>(FindObjectInMemory(s_DefaultSkin)))
        return skin;
    // A script object binds its class while it is read, from a script already loaded: the skin's
    // script first, so that the skin reads its fields.
    GetBuiltinResourceManager().GetResource(MonoScript::kClassID, "GUISkin");
    MonoBehaviour* skin =
        dynamic_pptr_cast<MonoBehaviour>(GetBuiltinResourceManager().GetResource(MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin"));
    s_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}
