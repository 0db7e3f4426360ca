#include "tests/Game/Menus/ResultsSetupWatch.h"
#include "Game/Core/MenuHub.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    GameObject_Instance* NewObject(const char* name, GameObject_Instance* parent)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        if (parent != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
        return object;
    }
}

ResultsSetupWatch::ResultsSetupWatch()
{
    m_Root = NewObject(kMenuRootObjectName, nullptr);
    auto* hub = static_cast<MenuHub_Instance*>(GameObject_AddComponent(m_Root, TypeFromHandle(&MenuHub_Class), nullptr));
    Behaviour_set_enabled(hub, 0, nullptr);
    GameObject_Instance* screen = NewObject(kMenuResultsScreenName, m_Root);
    GameObject_SetActive(screen, 0, nullptr);
    m_Screen = static_cast<ResultsScreen_Instance*>(GameObject_AddComponent(screen, TypeFromHandle(&ResultsScreen_Class), nullptr));
    m_Cause = static_cast<UILabel_Instance*>(GameObject_AddComponent(NewObject("Cause", screen), TypeFromHandle(&UILabel_Class), nullptr));
    m_Screen->causeLabel = m_Cause;
    hub->resultsScreen = m_Screen;
    MenuHubStatics()->instance = hub;
}

ResultsSetupWatch::~ResultsSetupWatch()
{
    MenuHubStatics()->instance = nullptr;
    if (WidgetKit::Alive(m_Root))
        Object_DestroyImmediate(nullptr, m_Root, nullptr);
}

std::string ResultsSetupWatch::TakeCause()
{
    const std::string cause = Game::Utf8(UILabel_get_text(m_Cause, nullptr));
    UILabel_set_text(m_Cause, Game::Text(""), nullptr);
    return cause;
}
