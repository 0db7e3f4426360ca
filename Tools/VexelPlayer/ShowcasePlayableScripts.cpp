#include "Tools/VexelPlayer/ShowcasePlayableScripts.h"
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Director/Playable.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Tools/ContentBuilder/ShowcasePlayableContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_PlayableProbe_Class;

    void Print(const std::string& text)
    {
        std::printf("Driven.PlayableProbe: %s\n", text.c_str());
        std::fflush(stdout);
    }

    Playable_Instance* NewPlayable()
    {
        auto* playable = static_cast<Playable_Instance*>(NewManagedObject(&Playable_Class));
        Playable_ctor(playable, nullptr);
        return playable;
    }

    // The name of the handle among the graph's three, "null" for none.
    std::string NameOf(Playable_Instance* playable, Playable_Instance* const (&graph)[3])
    {
        static const char* const kNames[] = {"root", "first", "second"};
        if (Playable_op_Equality(nullptr, playable, nullptr, nullptr))
            return "null";
        for (int i = 0; i < 3; ++i)
            if (Playable_op_Equality(nullptr, playable, graph[i], nullptr))
                return kNames[i];
        return "other";
    }

    std::string State(Playable_Instance* playable) { return std::to_string(Playable_get_state(playable, nullptr)); }

    void PlayableProbe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        using namespace ShowcasePlayable;
        Playable_Instance* root = NewPlayable();
        Playable_Instance* first = NewPlayable();
        Playable_Instance* second = NewPlayable();
        Playable_Instance* const graph[3] = {root, first, second};
        Playable_Connect(nullptr, first, root, nullptr);
        Playable_Connect(nullptr, second, root, nullptr);
        Playable_SetInputWeight(root, 0, kFirstWeight, nullptr);
        Playable_SetInputWeight(root, 1, kSecondWeight, nullptr);

        Print("root: inputs " + std::to_string(Playable_get_inputCount(root, nullptr)) + " outputs " +
              std::to_string(Playable_get_outputCount(root, nullptr)) + " state " + State(root));
        for (int32_t i = 0; i < 2; ++i)
        {
            Playable_Instance* input = Playable_GetInput(root, i, nullptr);
            Print("input " + std::to_string(i) + ": " + NameOf(input, graph) + " weight " + std::to_string(Playable_GetInputWeight(root, i, nullptr)) +
                  " state " + State(input) + " output " + NameOf(Playable_GetOutput(input, 0, nullptr), graph));
        }
        Print("input -1: " + NameOf(Playable_GetInput(root, -1, nullptr), graph) + " weight " +
              (Playable_GetInputWeightInternal(root, -1, nullptr) == -1.0f ? "out of range" : "in range"));

        Playable_set_state(root, 0, nullptr);
        Print("paused: root state " + State(root) + " first state " + State(first) + " second state " + State(second));

        Playable_Disconnect(nullptr, root, 1, nullptr);
        Print("disconnected 1: inputs " + std::to_string(Playable_get_inputCount(root, nullptr)) + " input 0 " +
              NameOf(Playable_GetInput(root, 0, nullptr), graph) + " input 1 " + NameOf(Playable_GetInput(root, 1, nullptr), graph) +
              " second output " + (Playable_GetOutput(second, 0, nullptr) == nullptr ? "free" : "taken"));

        for (Playable_Instance* playable : graph)
            Playable_Dispose(playable, nullptr);
        Print("released: root " + std::to_string(Playable_IsNativePlayableAlive(nullptr, root, nullptr)) + " first " +
              std::to_string(Playable_IsNativePlayableAlive(nullptr, first, nullptr)) + " second " +
              std::to_string(Playable_IsNativePlayableAlive(nullptr, second, nullptr)) + " equals null " +
              std::to_string(Playable_op_Equality(nullptr, root, nullptr, nullptr)));

        std::string raised = "nothing";
        try
        {
            Playable_get_inputCount(root, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            char* message = wrapper.exception->message != nullptr ? StringToUtf8(wrapper.exception->message) : nullptr;
            raised = std::string(wrapper.exception->klass->name) + " " + (message != nullptr ? message : "");
            if (message != nullptr)
                FreeNative(message);
        }
        Print("released call: " + raised);
    }
    MethodRecord s_Start = MakeMethod<&PlayableProbe_Start>("Start");
}

void DefineShowcasePlayableScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_PlayableProbe_Class, "Driven", ShowcasePlayable::kProbeScriptClass, &MonoBehaviour_Class,
                        sizeof(MonoBehaviour_Instance))
        .Method(s_Start);
}
