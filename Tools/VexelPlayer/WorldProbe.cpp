#include "Tools/VexelPlayer/WorldProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/GameScript.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;

    int32_t CountOf(ManagedList* list) { return list != nullptr ? List_get_Count(list) : 0; }

    void Probe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        WorldFiles_SetRootFolder(nullptr, Application_get_persistentDataPath(nullptr, nullptr), nullptr);
        for (const char* id : WorldXml::kBuiltInWorldIds)
        {
            WorldDocument_Instance* document = WorldFiles_LoadWorldFile(nullptr, Game::Text(id), 0, Game::Text(kBuiltInWorldsFolder), 0, nullptr);
            if (document == nullptr || document->world == nullptr)
            {
                Game::Log(kWorldProbeLogPrefix + std::string(id) + " not loaded");
                continue;
            }
            WorldData_Instance* world = document->world;
            const int32_t patterns = world->patterns != nullptr ? CountOf(world->patterns->items) : 0;
            Game::Log(kWorldProbeLogPrefix + std::string(id) + " patterns " + std::to_string(patterns) + " definitions " +
                      std::to_string(CountOf(world->objects)));
        }
    }

    MethodRecord s_Start = MakeMethod<&Probe_Start>("Start");
}

void DefineWorldProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "WorldProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Start);
}
