#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    IMGUIScriptingClasses s_Classes;  // main thread only
    bool s_Registered = false;

    const char* const kAssembly = "VexelEngine.dll";
    const char* const kNamespace = "VexelEngine";

    // A class the script assembly lacks altogether is not reported: the managed GUI may not be part
    // of it. A class that is there without the method is.
    ScriptingMethodPtr FindMethod(const char* className, const char* methodName)
    {
        if (FindScriptingClassOptional(kAssembly, kNamespace, className) == nullptr)
            return nullptr;
        return FindScriptingMethod(kAssembly, kNamespace, className, methodName);
    }

    void Fill()
    {
        s_Classes.event_Internal_MakeMasterEventCurrent = FindMethod("Event", "Internal_MakeMasterEventCurrent");
        s_Classes.gui_CallWindowDelegate = FindMethod("GUI", "CallWindowDelegate");
        s_Classes.guiSkin = FindScriptingClassOptional(kAssembly, kNamespace, "GUISkin");
        s_Classes.guiStyle = FindScriptingClassOptional(kAssembly, kNamespace, "GUIStyle");
        s_Classes.guiTargetAttribute_GetGUITargetAttrValue =
            FindMethod("GUITargetAttribute", "GetGUITargetAttrValue");
        s_Classes.guiUtility_EndGUIFromException = FindMethod("GUIUtility", "EndGUIFromException");
        s_Classes.guiUtility_BeginGUI = FindMethod("GUIUtility", "BeginGUI");
        s_Classes.guiUtility_EndGUI = FindMethod("GUIUtility", "EndGUI");
        s_Classes.sliderState = FindScriptingClassOptional(kAssembly, kNamespace, "SliderState");
    }

    void Clear() { s_Classes = IMGUIScriptingClasses(); }
}

const IMGUIScriptingClasses& GetIMGUIScriptingClasses()
{
    if (!s_Registered)
    {
        s_Registered = true;
        RegisterScriptClassCacheCallbacks(&Fill, &Clear);
        Fill();
    }
    return s_Classes;
}
