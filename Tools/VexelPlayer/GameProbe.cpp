#include "Tools/VexelPlayer/GameProbe.h"
#include <string>
#include "Game/Core/JsonText.h"
#include "Game/Core/PooledTask.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/XmlNode.h"
#include "Game/World/XmlNodeParser.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Resources.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;
    ManagedClassRecord s_Routine_Class;
    ManagedClassRecord s_Listener_Class;

    struct Probe_Statics
    {
        int32_t startFrame;
        int32_t ended;  // tasks that ended
    };

    // Logs "task <label> step <n>" each step and yields null, for its number of steps (-1: always).
    struct ProbeRoutine : ManagedObjectHeader
    {
        ManagedString* label;
        int32_t steps;
        int32_t step;
    };

    struct ProbeListener : ManagedObjectHeader
    {
        ManagedString* label;
    };

    Probe_Statics* Statics()
    {
        if (s_Probe_Class.staticFields == nullptr)
            EnsureClassLayout(&s_Probe_Class);
        return static_cast<Probe_Statics*>(s_Probe_Class.staticFields);
    }

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "null";
        FreeNative(utf8);
        return result;
    }

    int32_t FrameCount()
    {
        StaticConstructorGuard(&Time_Class);
        return VEXEL_ICALL(Time_get_frameCount)();
    }

    void Log(const std::string& text) { Debug_Log(nullptr, StringFromUtf8((kGameProbeLogPrefix + text).c_str()), nullptr); }
    void LogAtFrame(const std::string& text) { Log(text + " at frame +" + std::to_string(FrameCount() - Statics()->startFrame)); }

    std::string SingleText(float value) { return Utf8(Single_ToString_Format(&value, StringFromUtf8("R"), nullptr)); }

    ManagedBool Routine_MoveNext(ProbeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->steps >= 0 && self->step >= self->steps)
            return 0;
        ++self->step;
        if (self->steps >= 0)
            LogAtFrame("task " + Utf8(self->label) + " step " + std::to_string(self->step));
        return 1;
    }
    ManagedObjectHeader* Routine_get_Current(ProbeRoutine*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ProbeRoutine* self, const MethodRecord*) { self->step = 0; }

    void Listener_OnFinished(ProbeListener* self, ManagedBool stopped, const MethodRecord*)
    {
        LogAtFrame("task " + Utf8(self->label) + " finished, stopped " + (stopped != 0 ? "True" : "False"));
        if (++Statics()->ended == 3)
            Log("done");
    }

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    MethodRecord s_OnFinished = WithParameterClasses(MakeMethod<&Listener_OnFinished>("OnFinished"), s_Bool);

    ManagedObjectHeader* NewRoutine(const char* label, int32_t steps)
    {
        auto* routine = static_cast<ProbeRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->label = StringFromUtf8(label);
        routine->steps = steps;
        return routine;
    }

    void ListenTo(PooledTask_Instance* task, const char* label)
    {
        auto* listener = static_cast<ProbeListener*>(NewManagedObject(&s_Listener_Class));
        listener->label = StringFromUtf8(label);
        PooledTask_add_Finished(task, NewDelegate(&PooledTaskFinishedHandler_Class, listener, &s_OnFinished), nullptr);
    }

    void ProbeRandom()
    {
        GameRandom_Seed(nullptr, kGameProbeSeed, nullptr);
        std::string ranges, ints;
        for (int32_t i = 0; i < 3; ++i)
            ranges += (i > 0 ? ", " : "") + SingleText(GameRandom_Range(nullptr, 0.0f, 10.0f, nullptr));
        for (int32_t i = 0; i < 3; ++i)
            ints += (i > 0 ? ", " : "") + std::to_string(GameRandom_RangeInt(nullptr, 0, 100, nullptr));
        Log("seed " + std::to_string(kGameProbeSeed) + " Range(0, 10) " + ranges + "; RangeInt(0, 100) " + ints + "; " +
            std::to_string(GameRandom_get_CallCount(nullptr, nullptr)) + " draws");
    }

    void ProbeXml()
    {
        auto* asset = IsInst<Object_Instance>(Resources_Load_Path(nullptr, StringFromUtf8(kGameProbeTextAsset), nullptr), &TextAsset_Class);
        if (asset == nullptr)
        {
            Log(std::string("no text asset ") + kGameProbeTextAsset);
            return;
        }
        ManagedDictionary* root = XmlNodeParser_Parse(NewXmlNodeParser(), TextAsset_get_text(asset, nullptr), nullptr);
        auto value = [&](ManagedDictionary* node, const std::string& path) { return Utf8(XmlNode_GetValue(node, StringFromUtf8(path.c_str()), nullptr)); };
        Log("texts>0>@language = " + value(root, "texts>0>@language") + ", texts>0>@version = " + value(root, "texts>0>@version"));
        ManagedList* texts = XmlNode_GetNodeList(root, StringFromUtf8("texts>0>text"), nullptr);
        const int32_t count = texts != nullptr ? ArrayList_get_Count(texts, nullptr) : 0;
        Log("texts>0>text holds " + std::to_string(count) + " nodes");
        for (int32_t i = 0; i < count; ++i)
        {
            const std::string path = "texts>0>text>" + std::to_string(i);
            ManagedDictionary* node = XmlNode_GetNode(root, StringFromUtf8(path.c_str()), nullptr);
            ManagedObjectHeader* shown = Hashtable_get_Item(node, StringFromUtf8("@shown"), nullptr);
            Log(path + " " + value(node, "@key") + " = \"" + value(node, kXmlTextKey) + "\"" + (shown != nullptr ? ", shown" : ""));
        }
    }

    void ProbeJson()
    {
        ManagedObjectHeader* read = JsonText_Parse(nullptr, StringFromUtf8(kGameProbeJsonText), nullptr);
        Log("JSON written again " + Utf8(JsonText_Write(nullptr, read, nullptr)));
    }

    void ProbeTasks()
    {
        PooledTask_FillPool(nullptr, nullptr);
        PooledTask_Instance* main = PooledTask_Create_AutoStart(nullptr, NewRoutine("main", 2), 0, nullptr);
        ListenTo(main, "main");
        ListenTo(PooledTask_CreateSubTask(main, NewRoutine("sub", 1), nullptr), "sub");
        PooledTask_Start(main, nullptr);
        PooledTask_Instance* delayed = PooledTask_Create(nullptr, NewRoutine("delay", -1), nullptr);
        ListenTo(delayed, "delay");
        PooledTask_StartDelayTimer(delayed, kGameProbeDelaySeconds, nullptr);
        LogAtFrame("tasks started");
    }

    void Probe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        Statics()->startFrame = FrameCount();
        Statics()->ended = 0;
        ProbeRandom();
        ProbeXml();
        ProbeJson();
        ProbeTasks();
    }
    MethodRecord s_Start = MakeMethod<&Probe_Start>("Start");
}

void DefineGameProbeClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Routine_Class, "Driven", "GameProbe/Steps", &::Object_Class, sizeof(ProbeRoutine))
        .Field("label", offsetof(ProbeRoutine, label), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("steps", offsetof(ProbeRoutine, steps), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("step", offsetof(ProbeRoutine, step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_GetCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_Listener_Class, "Driven", "GameProbe/Listener", &::Object_Class, sizeof(ProbeListener))
        .Field("label", offsetof(ProbeListener, label), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Method(s_OnFinished);
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "GameProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .StaticField("startFrame", offsetof(Probe_Statics, startFrame), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("ended", offsetof(Probe_Statics, ended), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(Probe_Statics))
        .Method(s_Start);
}
