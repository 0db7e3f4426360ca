#include "Tools/VexelPlayer/SessionProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "Game/GameScript.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/World/Craft/CraftDefinition.h"
#include "Game/World/PrebuiltWorld.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldObjectDef.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_SessionProbe_Class;

    struct SessionProbe_Instance : MonoBehaviour_Instance
    {
        int32_t play;  // 0 waiting for the key, 1 loading, 2 logged
    };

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
        const int32_t catalogue = s->craftCatalog != nullptr ? int32_t(s->craftCatalog->GetLength()) : 0;
        text += "craftCatalog " + std::to_string(catalogue) + "\n";
        for (int32_t i = 0; i < catalogue; ++i)
            if (auto* craft = s->craftCatalog->At<CraftDefinition_Instance*>(uint32_t(i)))
                text += "craftCatalog[" + std::to_string(i) + "] " + (craft->name != nullptr ? Game::Utf8(craft->name) : std::string("<none>")) + " " +
                        Line("specialSound", craft->specialSound);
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

    void Log(SessionProbe_Instance* self, const std::string& text)
    {
        self->play = 2;
        Game::Log(kSessionProbeLogPrefix + text);
    }

    // How many of the world's definitions hold the template at their index in the scene's prebuilt world.
    int32_t AdoptedTemplates(WorldData_Instance* world)
    {
        auto* found = Object_FindObjectOfType(nullptr, TypeFromHandle(&PrebuiltWorld_Class), nullptr);
        auto* prebuilt = WidgetKit::Alive(found) ? static_cast<PrebuiltWorld_Instance*>(found) : nullptr;
        const int32_t definitions = world->objects != nullptr ? List_get_Count(world->objects) : 0;
        if (prebuilt == nullptr || prebuilt->templates == nullptr)
            return 0;
        int32_t adopted = 0;
        for (int32_t i = 0; i < definitions && i < int32_t(prebuilt->templates->GetLength()); ++i)
        {
            auto* definition = List_get_Item<WorldObjectDef_Instance*>(world->objects, i);
            GameObject_Instance* piece = prebuilt->templates->At<GameObject_Instance*>(uint32_t(i));
            adopted += definition != nullptr && WidgetKit::Alive(piece) && definition->instance == piece ? 1 : 0;
        }
        return adopted;
    }

    void SessionProbe_Update(SessionProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        const char* worldId = WorldXml::kBuiltInWorldIds[0];
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (self->play == 0 && Input_GetKeyDownInt(nullptr, kSessionProbePlayKey, nullptr) != 0)
        {
            if (session == nullptr || GameSessionStatics()->isReady == 0)
                return Log(self, "no run: the session is not ready");
            WorldEntry_Instance* entry = GameSession_FindMainWorld(session, Game::Text(worldId), nullptr);
            if (entry == nullptr)
                return Log(self, "no run: no main world " + std::string(worldId));
            if (GameSession_PlayWorld(session, entry, nullptr, nullptr, nullptr, nullptr) == nullptr)
                return Log(self, "no run: the session does not start the load");
            self->play = 1;
            return;
        }
        if (self->play != 1 || session == nullptr || session->state != 1 || session->currentWorld == nullptr)
            return;
        WorldData_Instance* world = session->currentWorld;
        const int32_t definitions = world->objects != nullptr ? List_get_Count(world->objects) : 0;
        Log(self, std::string(worldId) + " run up, templates adopted " + std::to_string(AdoptedTemplates(world)) + " of " + std::to_string(definitions));
    }

    MethodRecord s_Start = MakeMethod<&SessionProbe_Start>("Start");
    MethodRecord s_Update = MakeMethod<&SessionProbe_Update>("Update");
}

void DefineSessionProbeClass(ManagedImage* image)
{
    using T = SessionProbe_Instance;
    ManagedClassBuilder(image, s_SessionProbe_Class, "Driven", "SessionProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("play", offsetof(T, play), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Start)
        .Method(s_Update);
}
