// UITools: the kit's utilities (activity of objects and their children, adding children, the
// kit's sound volume kept in the preferences, texture coordinates) and the kit's frame clock,
// whose real frame time ignores the time scale.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"
#include "ScriptApi/Math/Rect.h"

// The preference key the kit's sound volume is saved under.
constexpr const char* kKitSoundVolumeKey = "WidgetKit.SoundVolume";

struct UITools_Statics
{
    float soundVolume;
    ManagedBool volumeLoaded;
    ManagedBool clockInjected;  // a test drives the clock (KitTestDriver)
    int32_t clockFrame;
    float scaledDeltaTime;
    float realDeltaTime;
};

extern ManagedClassRecord UITools_Class;

UITools_Statics* UIToolsStatics();

// Alive and active in the hierarchy.
ManagedBool UITools_GetActive(void*, VexelEngine::GameObject_Instance* gameObject, const MethodRecord* method);
// The object and every object below it.
void UITools_SetActive(void*, VexelEngine::GameObject_Instance* gameObject, ManagedBool state, const MethodRecord* method);
// A clone of the prefab under the parent (a new empty object without one): local position 0,
// identity rotation, scale 1, the parent's layer.
VexelEngine::GameObject_Instance* UITools_AddChild(void*, VexelEngine::GameObject_Instance* parent, VexelEngine::GameObject_Instance* prefab,
                                                   const MethodRecord* method);
float UITools_get_soundVolume(void*, const MethodRecord* method);
// Clamped to 0..1; an unchanged volume does nothing, a changed one is kept and saved.
void UITools_set_soundVolume(void*, float value, const MethodRecord* method);
// The last frame's duration, unaffected by the time scale.
float UITools_get_realDeltaTime(void*, const MethodRecord* method);
// A pixel rectangle (from the top-left corner) of a texture of the size, as texture coordinates
// (from the bottom-left corner).
VexelEngine::Rect UITools_ConvertToTexCoords(void*, VexelEngine::Rect rect, int32_t width, int32_t height, const MethodRecord* method);
// Takes the frame's times from the engine once a frame, unless a test drives the clock.
void UITools_UpdateClock();

void DefineUIToolsClasses(ManagedImage* image);
