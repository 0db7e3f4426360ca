// The managed immediate-mode GUI's classes, in the order they build on each other.
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIClip.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUIExitException.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUISettings.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIStateObjects.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/IMGUI/GUITargetAttribute.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/IMGUI/SliderHandler.h"
#include "ScriptApi/IMGUI/TextEditState.h"

void DefineIMGUIClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    DefineGUIEventClasses(image);
    DefineGUIContentClass(image);
    DefineGUIClipClass(image);
    DefineGUIStyleStateClass(image);
    DefineGUIStyleClasses(image);
    DefineGUISettingsClass(image);
    DefineGUISkinClasses(image);
    DefineLayoutEntryClasses(image);
    DefineGUILayoutUtilityClasses(image);
    DefineGUIExitExceptionClass(image);
    DefineGUIStateObjectsClass(image);
    DefineGUITargetAttributeClass(image);
    DefineGUIUtilityClass(image);
    DefineSliderHandlerClasses(image);
    DefineTextEditStateClasses(image);
    DefineScrollViewStateClass(image);
    DefineGUIClass(image);
    DefineGUILayoutClass(image);
}
