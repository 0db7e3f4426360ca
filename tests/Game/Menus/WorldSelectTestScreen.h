// A world selection screen as the tests build it, inactive under the given parent: the world list
// view with its card row ("Cards", the card template holding the Title, Subtitle, Picture, Locked
// and New children the card bindings name), the placeholder template, both arrows and both
// new-world indicators, and the details list (a list builder whose row template's Text label shows
// a row's text). Objects are made through the caller's maker, so its fixture destroys them.
#pragma once
#include <functional>
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldListView.h"

struct UiListBuilder_Instance;

struct WorldSelectTestScreen
{
    WorldSelectScreen_Instance* screen = nullptr;
    WorldListView_Instance* view = nullptr;
    VexelEngine::GameObject_Instance* cards = nullptr;
    UiListBuilder_Instance* details = nullptr;
};

using TestObjectMaker = std::function<VexelEngine::GameObject_Instance*(const char* name, VexelEngine::GameObject_Instance* parent)>;

WorldSelectTestScreen NewWorldSelectTestScreen(const TestObjectMaker& make, VexelEngine::GameObject_Instance* parent);
// A card's named child (Title, Subtitle, Picture, Locked, New); null when absent.
VexelEngine::GameObject_Instance* WorldCardChild(VexelEngine::GameObject_Instance* card, const char* name);

// The world selection tests' scene: the menu scene with the game's texts, a session (its start-up
// off) with scripted platform services, the worlds folder (not made) under a fresh root folder,
// and the hub's world selection screen.
#include <string>
#include <vector>
#include "tests/Game/Menus/MenuTestScene.h"

struct ScriptedPlatformServices_Instance;
struct WorldEntry_Instance;

class WorldSelectSceneTest : public MenuSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An entry of the folder ("BuiltInWorlds" for a built-in one) in the state.
    static WorldEntry_Instance* Entry(const char* id, const char* folder, int32_t state);
    // The entries the platform lists, in order.
    void Listed(std::initializer_list<WorldEntry_Instance*> entries);
    // How many of the test events since the last take name the platform operation.
    size_t PlatformCalls(const std::string& operation);
    // The file names in the worlds folder, sorted (empty when it does not exist).
    std::vector<std::string> WorldsFolderFiles() const;
    int32_t Cards() const;

    WorldSelectTestScreen m_Worlds;
    ScriptedPlatformServices_Instance* m_Services = nullptr;
    VexelEngine::GameObject_Instance* m_SessionObject = nullptr;
    std::string m_RootFolder;
    std::string m_WorldsFolder;
    std::vector<std::string> m_Events;
};
