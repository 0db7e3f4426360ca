#include "Tools/VexelPlayer/ShowcaseAnimationScripts.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "ScriptApi/Objects/Object.h"
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_ClipProbe_Class;
    ManagedClassRecord s_AnimationEventLogger_Class;
    ManagedClassRecord s_ClipSampler_Class;

    std::string Text(ManagedString* value)
    {
        if (value == nullptr)
            return "null";
        char* text = StringToUtf8(value);
        std::string result(text);
        FreeNative(text);
        return result;
    }

    std::string NameOf(ManagedObjectHeader* wrapper)
    {
        Object* object = wrapper != nullptr ? ScriptingObjectGetCachedPtr(wrapper) : nullptr;
        return object != nullptr ? object->GetName() : "null";
    }

    void PrintCall(const char* method, const std::string& argument)
    {
        std::printf("Driven.AnimationEventLogger: %s %s\n", method, argument.c_str());
        std::fflush(stdout);
    }

    std::string Decimal(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.4f", value);
        return text;
    }

    void Logger_LogFloat(MonoBehaviour_Instance*, float value, const MethodRecord*) { PrintCall("LogFloat", Decimal(value)); }
    void Logger_LogInt(MonoBehaviour_Instance*, int32_t value, const MethodRecord*) { PrintCall("LogInt", std::to_string(value)); }
    void Logger_LogString(MonoBehaviour_Instance*, ManagedString* value, const MethodRecord*) { PrintCall("LogString", Text(value)); }
    void Logger_LogObject(MonoBehaviour_Instance*, ManagedObjectHeader* value, const MethodRecord*) { PrintCall("LogObject", NameOf(value)); }
    void Logger_LogEvent(MonoBehaviour_Instance*, AnimationEvent_Instance* event, const MethodRecord*)
    {
        if (event == nullptr)
        {
            PrintCall("LogEvent", "null");
            return;
        }
        PrintCall("LogEvent", "time " + Decimal(AnimationEvent_get_time(event, nullptr)) + " function " +
                                  Text(AnimationEvent_get_functionName(event, nullptr)) + " string " +
                                  Text(AnimationEvent_get_stringParameter(event, nullptr)) + " float " +
                                  Decimal(AnimationEvent_get_floatParameter(event, nullptr)) + " int " +
                                  std::to_string(AnimationEvent_get_intParameter(event, nullptr)) + " object " +
                                  NameOf(AnimationEvent_get_objectReferenceParameter(event, nullptr)) + " source " + std::to_string(event->source));
    }

    int32_t FrameCount()
    {
        StaticConstructorGuard(&Time_Class);
        return VEXEL_ICALL(Time_get_frameCount)();
    }

    void Logger_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(ScriptingObjectGetCachedPtr(self));
        if (behaviour == nullptr)
            return;
        std::printf("Driven.AnimationEventLogger: update %s %d\n", behaviour->GetGameObject().GetName(), FrameCount());
        std::fflush(stdout);
    }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_EngineObject[] = {&VexelEngine::Object_Class};
    ManagedClassRecord* const s_Event[] = {&VexelEngine::AnimationEvent_Class};
    MethodRecord s_LoggerMethods[] = {
        WithParameterClasses(MakeMethod<&Logger_LogFloat>("LogFloat"), s_Float),
        WithParameterClasses(MakeMethod<&Logger_LogInt>("LogInt"), s_Int),
        WithParameterClasses(MakeMethod<&Logger_LogString>("LogString"), s_String),
        WithParameterClasses(MakeMethod<&Logger_LogObject>("LogObject"), s_EngineObject),
        WithParameterClasses(MakeMethod<&Logger_LogEvent>("LogEvent"), s_Event),
        MakeMethod<&Logger_Update>("Update"),
    };

    // The clip the resource table lists under the corner's path for name, or null. The script
    // Resources class answers only objects with a script class, which clips do not have yet.
    AnimationClip* LoadClip(const char* name)
    {
        std::string path = std::string(ShowcaseAnimation::kResourceFolder) + "/" + name;
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return static_cast<AnimationClip*>(FindResourceByPath(path.c_str(), kClassID_AnimationClip));
    }

    void ClipProbe_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseAnimation;
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(ScriptingObjectGetCachedPtr(self));
        if (behaviour == nullptr)
            return;
        AnimationClip* clips[kClipCount] = {};
        for (int i = 0; i < kClipCount; ++i)
        {
            AnimationClip* clip = clips[i] = LoadClip(kClips[i]->name);
            if (clip == nullptr)
            {
                std::printf("Driven.ClipProbe: %s: missing\n", kClips[i]->name);
                continue;
            }
            const std::pair<float, float> range = clip->GetRange();
            std::printf("Driven.ClipProbe: %s: range %.4f %.4f length %.4f frame rate %.4f wrap %d legacy %d events %zu muscle clip %d\n",
                        clip->GetName(), range.first, range.second, clip->GetLength(), clip->GetSampleRate(), clip->GetWrapMode(),
                        clip->IsLegacy() ? 1 : 0, clip->GetEvents().size(), clip->GetMuscleClip() != nullptr ? 1 : 0);
        }
        std::fflush(stdout);

        Transform* listener = nullptr;
        const Transform& own = behaviour->GetGameObject().GetTransform();
        for (size_t i = 0; i < own.GetChildrenCount(); ++i)
            if (std::string(own.GetChild(i).GetGameObject().GetName()) == kListenerName)
                listener = &own.GetChild(i);
        if (listener == nullptr || clips[kGlideClip] == nullptr)
            return;
        for (const FireWindow& window : kWindows)
        {
            std::printf("Driven.ClipProbe: fire %.4f %.4f\n", window.from, window.to);
            std::fflush(stdout);
            clips[kGlideClip]->FireEvents(*listener, nullptr, nullptr, false, window.from, window.to);
        }
    }
    MethodRecord s_Start = MakeMethod<&ClipProbe_Start>("Start");

    // The transform at a curve's path below root: names from the root's child down, joined by "/".
    Transform* FindPath(Transform& root, const std::string& path)
    {
        Transform* at = &root;
        size_t begin = 0;
        while (at != nullptr && begin < path.size())
        {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            Transform* next = nullptr;
            for (size_t i = 0; i < at->GetChildrenCount() && next == nullptr; ++i)
                if (name == at->GetChild(i).GetGameObject().GetName())
                    next = &at->GetChild(i);
            at = next;
            begin = end + 1;
        }
        return at;
    }

    // The reference a stepped object-reference curve holds at t: its last key at or before t.
    InstanceID ReferenceAt(const PPtrCurve& curve, float t)
    {
        InstanceID value = 0;
        for (const PPtrKeyframe& key : curve.curve)
            if (key.time <= t)
                value = key.value.GetInstanceID();
        return value;
    }

    // Writes every curve of the clip at time t onto root's hierarchy: the transform curves
    // directly, the others through the binding cache; a curve that does not bind is left out.
    void SampleClip(AnimationClip& clip, Transform& root, float t)
    {
        AnimationBindingCache* cache = AnimationBindingCache::Get();
        if (cache == nullptr)
            return;
        AnimationClipStoredFields& stored = clip.GetStored();
        for (Vector3Curve& curve : stored.m_PositionCurves)
            if (Transform* target = FindPath(root, curve.path.c_str()))
                target->SetLocalPosition(curve.curve.Evaluate(t));
        for (Vector3Curve& curve : stored.m_ScaleCurves)
            if (Transform* target = FindPath(root, curve.path.c_str()))
                target->SetLocalScale(curve.curve.Evaluate(t));
        for (QuaternionCurve& curve : stored.m_RotationCurves)
            if (Transform* target = FindPath(root, curve.path.c_str()))
                target->SetLocalRotation(Normalize(curve.curve.Evaluate(t)));
        for (FloatCurve& curve : stored.m_FloatCurves)
        {
            Transform* target = FindPath(root, curve.path.c_str());
            if (target == nullptr)
                continue;
            const GenericBinding binding = cache->GenerateBinding(curve.path.c_str(), curve.classID, curve.script.GetInstanceID(), curve.attribute.c_str(), false);
            BoundValue bound;
            if (cache->BindValue(binding, *target, bound) == kAnimationValueNotBound)
                continue;
            const bool changed = bound.SetFloat(curve.curve.Evaluate(t));
            if (changed && bound.targetObject != nullptr)
                NotifyAnimatedObject(*bound.targetObject);
        }
        for (const PPtrCurve& curve : stored.m_PPtrCurves)
        {
            Transform* target = FindPath(root, curve.path.c_str());
            if (target == nullptr)
                continue;
            const GenericBinding binding = cache->GenerateBinding(curve.path.c_str(), curve.classID, curve.script.GetInstanceID(), curve.attribute.c_str(), true);
            BoundValue bound;
            if (cache->BindObjectReference(binding, *target, bound) != kAnimationValueNotBound)
                bound.SetObjectReference(ReferenceAt(curve, t));
        }
    }

    void ClipSampler_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseAnimation;
        if (FrameCount() != kSampleFrame + 1)
            return;
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(ScriptingObjectGetCachedPtr(self));
        AnimationClip* clip = LoadClip(kGlide.name);
        if (behaviour == nullptr || clip == nullptr)
            return;
        std::printf("Driven.ClipSampler: %s at %.4f\n", kGlide.name, kSampleTime);
        std::fflush(stdout);
        SampleClip(*clip, behaviour->GetGameObject().GetTransform(), kSampleTime);
    }
    MethodRecord s_SamplerUpdate = MakeMethod<&ClipSampler_Update>("Update");
}

void DefineShowcaseAnimationScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ClipProbe_Class, "Driven", ShowcaseAnimation::kProbeScriptClass, &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Start);
    ManagedClassBuilder logger(image, s_AnimationEventLogger_Class, "Driven", ShowcaseAnimation::kLoggerScriptClass, &MonoBehaviour_Class,
                               sizeof(MonoBehaviour_Instance));
    for (MethodRecord& method : s_LoggerMethods)
        logger.Method(method);
    ManagedClassBuilder(image, s_ClipSampler_Class, "Driven", ShowcaseAnimation::kSamplerScriptClass, &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_SamplerUpdate);
}
