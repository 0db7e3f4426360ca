#include "tests/Player/Host/MessageScenario.h"
#include <cstdio>
#include <vector>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "tests/Mono/TestEngineClasses.h"
#include "tests/Player/Host/MessageScripts.h"

namespace
{
    const int kListenerSceneIndex = 1;
    const uint32_t kInterestTriggerStay = 512;

    std::vector<std::string> EventsOf(InstanceID id)
    {
        std::vector<std::string> texts;
        for (const ScriptEvent& event : ScriptEvents())
            if (event.instanceID == id)
                texts.push_back(event.text);
        return texts;
    }

    // What the shell sends when the application resigns or regains the active state.
    void SendApplicationPause(bool paused)
    {
        MessageData data(kMessageParamBool, paused ? 1 : 0);
        SendMessageToAllActiveGameObjects(kMsgOnApplicationPause, data);
    }

    // level0 as the first scene, then level1 (the listener's) in the given mode: the listener's
    // script component, or null.
    Component* LoadListenerScene(const PlayerHostServices& host, int mode)
    {
        PlayerStartFirstScene();
        host.check(host.findGameObject("Craft") != nullptr && host.findGameObject("Listener") == nullptr, "level0 loaded without the listener");
        SceneLoadRequest request;
        host.check(GetRuntimeSceneManager().ResolveSceneLoadRequest(nullptr, kListenerSceneIndex, request), "level1 is in the build");
        GetRuntimeSceneManager().LoadScene(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(), nullptr,
                                           request.buildIndex, mode);
        GameObject* listenerObject = host.findGameObject("Listener");
        Component* listener = listenerObject != nullptr ? listenerObject->FindComponentByClassID(kClassID_MonoBehaviour) : nullptr;
        host.check(listener != nullptr, "level1 loaded with the listener's script component");
        return listener;
    }
}

int MessageScenario(const std::string& data, const PlayerHostServices& host)
{
    if (!host.startPlayer(data))
        return 1;
    // Joining the first scene is no level load for its scripts.
    Component* listener = LoadListenerScene(host, kLoadSceneAdditive);
    GameObject* craft = host.findGameObject("Craft");
    if (listener == nullptr || craft == nullptr)
        return 0;
    GameObject* listenerObject = &listener->GetGameObject();
    const InstanceID id = listener->GetInstanceID();
    host.check(EventsOf(id) == std::vector<std::string>({"Awake"}), "the listener woke; an additive load sends no level message");
    // Of the messages behind the game object's interest bits the listener handles OnTriggerStay
    // only: its OnCollisionEnter was refused.
    host.check(listenerObject->GetSupportedMessages() == kInterestTriggerStay, "the listener's interest mask is OnTriggerStay's bit");

    // The script instance was made, and its constructor run, on the loading thread, attached.
    const std::vector<ListenerConstruction> constructions = ListenerConstructions();
    host.check(constructions.size() == 1, "one listener constructed");
    for (const ListenerConstruction& construction : constructions)
    {
        std::printf("listener constructed on %s, attached %d, temporary allocator %zu\n", construction.threadName.c_str(),
                    int(construction.attached), construction.tempAllocatorBlockSize);
        host.check(construction.threadName == "VexelPreload", "constructed on the loading thread");
        host.check(construction.attached, "the loading thread is attached while it constructs");
        host.check(construction.tempAllocatorBlockSize == 0x40000, "the loading thread's temporary allocator holds 256 KiB");
    }
    for (int frame = 0; frame < 5; ++frame)
        host.runFrame();

    // Focus reaches both scripts' game objects; only the listener defines it, so exactly one
    // managed call is made.
    uint64_t before = ManagedRuntimeGetInvocationCount();
    SendApplicationFocus(false);
    host.check(ManagedRuntimeGetInvocationCount() - before == 1, "focus: one managed call, for the listener only");
    SendApplicationPause(true);
    SendApplicationPause(false);
    SendApplicationFocus(true);

    // A trigger message through the message registry, with a native object for the collider.
    MessageData trigger(kMsgOnTriggerEnter.parameterType, reinterpret_cast<intptr_t>(craft->GetTransformPtr()));
    listenerObject->SendMessageAny(kMsgOnTriggerEnter, trigger);
    // The listener's two-parameter OnCollisionEnter was refused when its cache was built: never called.
    before = ManagedRuntimeGetInvocationCount();
    MessageData collision(kMsgOnCollisionEnter.parameterType, 0);
    listenerObject->SendMessageAny(kMsgOnCollisionEnter, collision);
    host.check(ManagedRuntimeGetInvocationCount() == before, "a refused message method is never called");

    host.stopPlayer();
    // The quit message reaches the listener during the shutdown.
    host.check(EventsOf(id) == std::vector<std::string>({"Awake", "OnApplicationFocus 0", "OnApplicationPause 1",
                                                         "OnApplicationPause 0", "OnApplicationFocus 1", "OnTriggerEnter Transform",
                                                         "OnApplicationQuit"}),
               "the listener heard every message in order");
    for (const std::string& text : EventsOf(id))
        std::printf("listener: %s\n", text.c_str());
    return 0;
}

int LevelLoadedScenario(const std::string& data, const PlayerHostServices& host)
{
    if (!host.startPlayer(data))
        return 1;
    // A single-mode load replaces level0; the new scene's objects wake, then every active game
    // object hears the level loaded with its build index.
    Component* listener = LoadListenerScene(host, kLoadSceneSingle);
    host.check(host.findGameObject("Craft") == nullptr, "level0 replaced");
    if (listener != nullptr)
    {
        host.check(EventsOf(listener->GetInstanceID()) == std::vector<std::string>({"Awake", "OnLevelWasLoaded 1"}),
                   "the listener woke, then heard level 1 loaded");
        for (const std::string& text : EventsOf(listener->GetInstanceID()))
            std::printf("listener: %s\n", text.c_str());
    }
    host.stopPlayer();
    return 0;
}
