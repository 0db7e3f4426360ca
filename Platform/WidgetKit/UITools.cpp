#include "Platform/WidgetKit/UITools.h"
#include <algorithm>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

ManagedClassRecord UITools_Class;

using namespace VexelEngine;

namespace
{
    void SetActiveRecursively(Transform_Instance* transform, ManagedBool state)
    {
        GameObject_SetActive(WidgetKit::GameObjectOf(transform), state, nullptr);
        for (int32_t i = 0, count = Transform_get_childCount(transform, nullptr); i < count; ++i)
            SetActiveRecursively(Transform_GetChild(transform, i, nullptr), state);
    }

    ManagedClassRecord* const s_GameObject[] = {&GameObject_Class};
    ManagedClassRecord* const s_SetActive[] = {&GameObject_Class, &::Boolean_Class};
    ManagedClassRecord* const s_AddChild[] = {&GameObject_Class, &GameObject_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_TexCoords[] = {&Rect_Class, &::Int32_Class, &::Int32_Class};

    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&UITools_GetActive>("GetActive", kMethodStatic, &::Boolean_Class), s_GameObject),
        WithParameterClasses(MakeMethod<&UITools_SetActive>("SetActive", kMethodStatic), s_SetActive),
        WithParameterClasses(MakeMethod<&UITools_AddChild>("AddChild", kMethodStatic, &GameObject_Class), s_AddChild),
        MakeMethod<&UITools_get_soundVolume>("get_soundVolume", kMethodStatic, &::Single_Class),
        WithParameterClasses(MakeMethod<&UITools_set_soundVolume>("set_soundVolume", kMethodStatic), s_Float),
        MakeMethod<&UITools_get_realDeltaTime>("get_realDeltaTime", kMethodStatic, &::Single_Class),
        WithParameterClasses(MakeMethod<&UITools_ConvertToTexCoords>("ConvertToTexCoords", kMethodStatic, &Rect_Class), s_TexCoords),
    };
}

UITools_Statics* UIToolsStatics() { return WidgetKit::StaticsOf<UITools_Statics>(UITools_Class); }

ManagedBool UITools_GetActive(void*, GameObject_Instance* gameObject, const MethodRecord*)
{
    return WidgetKit::Alive(gameObject) && GameObject_get_activeInHierarchy(gameObject, nullptr) != 0 ? 1 : 0;
}

void UITools_SetActive(void*, GameObject_Instance* gameObject, ManagedBool state, const MethodRecord*)
{
    if (WidgetKit::Alive(gameObject))
        SetActiveRecursively(WidgetKit::TransformOf(gameObject), state != 0 ? 1 : 0);
}

GameObject_Instance* UITools_AddChild(void*, GameObject_Instance* parent, GameObject_Instance* prefab, const MethodRecord*)
{
    GameObject_Instance* child = nullptr;
    if (prefab != nullptr)
        child = static_cast<GameObject_Instance*>(IsInst(Object_Instantiate(nullptr, prefab, nullptr), &GameObject_Class));
    else
    {
        child = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor(child, nullptr);
    }
    if (child == nullptr || !WidgetKit::Alive(parent))
        return child;
    Transform_Instance* transform = WidgetKit::TransformOf(child);
    Transform_set_parent(transform, WidgetKit::TransformOf(parent), nullptr);
    Transform_set_localPosition(transform, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
    Transform_set_localRotation(transform, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    Transform_set_localScale(transform, Vector3{1.0f, 1.0f, 1.0f}, nullptr);
    GameObject_set_layer(child, GameObject_get_layer(parent, nullptr), nullptr);
    return child;
}

float UITools_get_soundVolume(void*, const MethodRecord*)
{
    UITools_Statics* statics = UIToolsStatics();
    if (statics->volumeLoaded == 0)
    {
        statics->volumeLoaded = 1;
        statics->soundVolume = PlayerPrefs_GetFloat(nullptr, StringFromUtf8(kKitSoundVolumeKey), 1.0f, nullptr);
    }
    return statics->soundVolume;
}

void UITools_set_soundVolume(void*, float value, const MethodRecord*)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (UITools_get_soundVolume(nullptr, nullptr) == value)
        return;
    UIToolsStatics()->soundVolume = value;
    PlayerPrefs_SetFloat(nullptr, StringFromUtf8(kKitSoundVolumeKey), value, nullptr);
}

float UITools_get_realDeltaTime(void*, const MethodRecord*)
{
    UITools_UpdateClock();
    return UIToolsStatics()->realDeltaTime;
}

Rect UITools_ConvertToTexCoords(void*, Rect rect, int32_t width, int32_t height, const MethodRecord*)
{
    if (width <= 0 || height <= 0)
        return rect;
    const float w = float(width), h = float(height);
    return Rect{rect.x / w, 1.0f - (rect.y + rect.height) / h, rect.width / w, rect.height / h};
}

void UITools_UpdateClock()
{
    UITools_Statics* statics = UIToolsStatics();
    if (statics->clockInjected != 0)
        return;
    StaticConstructorGuard(&Time_Class);
    const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
    if (frame == statics->clockFrame)
        return;
    statics->clockFrame = frame;
    statics->scaledDeltaTime = VEXEL_ICALL(Time_get_deltaTime)();
    statics->realDeltaTime = std::max(0.0f, VEXEL_ICALL(Time_get_unscaledDeltaTime)());
}

namespace WidgetKit
{
    float ScaledDeltaTime()
    {
        UITools_UpdateClock();
        return UIToolsStatics()->scaledDeltaTime;
    }

    float RealDeltaTime()
    {
        UITools_UpdateClock();
        return UIToolsStatics()->realDeltaTime;
    }
}

void DefineUIToolsClasses(ManagedImage* image)
{
    ManagedClassBuilder tools(image, UITools_Class, "", "UITools", &::Object_Class, sizeof(ManagedObjectHeader));
    tools.StaticField("soundVolume", offsetof(UITools_Statics, soundVolume), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("volumeLoaded", offsetof(UITools_Statics, volumeLoaded), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("clockInjected", offsetof(UITools_Statics, clockInjected), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("clockFrame", offsetof(UITools_Statics, clockFrame), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("scaledDeltaTime", offsetof(UITools_Statics, scaledDeltaTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("realDeltaTime", offsetof(UITools_Statics, realDeltaTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(UITools_Statics));
    for (MethodRecord& method : s_Methods)
        tools.Method(method);
}
