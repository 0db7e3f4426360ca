#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace GUIStyleScriptBindings
{
    void Internal_CalcMinMaxWidth(void* style, ManagedObjectHeader* content, float* minWidth, float* maxWidth)
    {
        const GUIState* state = GetGUIState(GetCurrentDisplayIndex());
        if (state == nullptr)
            return;
        static_cast<const GUIStyle*>(style)->GetContentMinMaxWidth(*state, GUIContentFromManaged(content), *minWidth, *maxWidth);
    }

    float Internal_CalcHeight(void* style, ManagedObjectHeader* content, float width)
    {
        const GUIState* state = GetGUIState(GetCurrentDisplayIndex());
        if (state == nullptr)
            return 0.0f;
        return static_cast<const GUIStyle*>(style)->GetContentHeight(*state, GUIContentFromManaged(content), width);
    }
}
