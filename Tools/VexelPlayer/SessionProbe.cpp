#include "Tools/VexelPlayer/SessionProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "Game/GameScript.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_SessionProbe_Class;

    // The object a reference's line names: a game object itself, a component's game object.
    std::string ObjectName(ManagedObjectHeader* reference)
    {
        auto* object = static_cast<Object_Instance*>(reference);
        return Game::Utf8(Object_get_name(object, nullptr));
    }

    std::string Line(const char* field, ManagedObjectHeader* reference)
    {
        if (!WidgetKit::Alive(static_cast<Object_Instance*>(reference)))
            return std::string(field) + " none\n";
        return std::string(field) + " " + reference->klass->name + " " + ObjectName(reference) + "\n";
    }

    int HasComponent(GameObject_Instance* gameObject, ManagedClassRecord* klass)
    {
        return WidgetKit::Alive(WidgetKit::FindComponent<Component_Instance>(gameObject, klass)) ? 1 : 0;
    }

    void SessionProbe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        std::string text = std::string(kSessionProbeLogPrefix) + "scene references\n";
        GameSession_Instance* s = GameSession_GetInstance(nullptr, nullptr);
        if (s == nullptr)
        {
            Game::Log(text + "no game session");
            return;
        }
        const std::pair<const char*, ManagedObjectHeader*> references[] = {
            {"craftStartPoint", s->craftStartPoint},
            {"startMarker", s->startMarker},
            {"cameraRoot", s->cameraRoot},
            {"worldTitleText", s->worldTitleText},
            {"analyticsPrefab", s->analyticsPrefab},
            {"progression", s->progression},
            {"shareSheet", s->shareSheet},
            {"worldControllerPrefab", s->worldControllerPrefab},
            {"worldEditorPrefab", s->worldEditorPrefab},
            {"skyPrefab", s->skyPrefab},
            {"soundPlayerPrefab", s->soundPlayerPrefab},
            {"startupPrefab", s->startupPrefab},
            {"editorBoardPrefab", s->editorBoardPrefab},
            {"markerPrefab", s->markerPrefab},
            {"editorFallbackObject", s->editorFallbackObject},
            {"cameraRigPrefab", s->cameraRigPrefab},
        };
        for (const auto& [field, reference] : references)
            text += Line(field, reference);
        const int32_t crafts = s->craftPrefabs != nullptr ? int32_t(s->craftPrefabs->GetLength()) : 0;
        text += "craftPrefabs " + std::to_string(crafts) + "\n";
        if (crafts > 0)
            text += Line("craftPrefabs[0]", s->craftPrefabs->At<GameObject_Instance*>(0));
        if (WidgetKit::Alive(s->cameraRoot))
            text += FormatString("cameraRoot components Camera %d AudioSource %d AudioListener %d\n", HasComponent(s->cameraRoot, &Camera_Class),
                                 HasComponent(s->cameraRoot, &AudioSource_Class), HasComponent(s->cameraRoot, &AudioListener_Class));
        text += FormatString("sun %g %g\n", double(s->sunStartAngle), double(s->sunEndAngle));
        text += Line("stepRegistry", StepRegistry_FindInScene());
        GameObject_Instance* root = GameObject_Find(nullptr, Game::Text(kMenuRootObjectName), nullptr);
        MenuHub_Instance* hub = WidgetKit::Alive(root) ? WidgetKit::FindComponent<MenuHub_Instance>(root, &MenuHub_Class) : nullptr;
        if (hub == nullptr)
        {
            Game::Log(text + "no menu root");
            return;
        }
        const std::pair<const char*, ManagedObjectHeader*> screens[] = {
            {"menuHub.mainMenuScreen", hub->mainMenuScreen},
            {"menuHub.worldSelectScreen", hub->worldSelectScreen},
            {"menuHub.resultsScreen", hub->resultsScreen},
            {"menuHub.settingsScreen", hub->settingsScreen},
            {"menuHub.secondaryScreen", hub->secondaryScreen},
            {"menuHub.shareScreen", hub->shareScreen},
            {"menuHub.controlsScreen", hub->controlsScreen},
            {"menuHub.screenshotScreen", hub->screenshotScreen},
            {"menuHub.pauseScreen", hub->pauseScreen},
            {"menuHub.messageBox", hub->messageBox},
            {"menuHub.sliderBox", hub->sliderBox},
            {"menuHub.runHud", hub->runHud},
            {"menuHub.progressPanel", hub->progressPanel},
        };
        for (const auto& [field, reference] : screens)
            text += Line(field, reference);
        // One message: the lines end with the last one's line break taken off.
        text.pop_back();
        Game::Log(text);
    }

    MethodRecord s_Start = MakeMethod<&SessionProbe_Start>("Start");
}

void DefineSessionProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_SessionProbe_Class, "Driven", "SessionProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Start);
}
