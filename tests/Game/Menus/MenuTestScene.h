// The menu tests' scene: a menu root with its hub (initialised by the fixture, with no game
// session), a screens root, plain screens with navigable buttons (key navigation, click listener,
// button, box collider and a caption label), the message box with its three buttons and the
// slider box; the kit's statics are put back around each test and an input manager stands in.
#pragma once
#include <string>
#include <vector>
#include "Game/Core/MenuHub.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "tests/Game/GameTestScene.h"

class InputManager;
class ResourceManager;
class TextAsset;
struct KitKeyNavigation_Instance;
struct KitSlider_Instance;

class MenuSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    VexelEngine::GameObject_Instance* NewObject(const char* name, VexelEngine::GameObject_Instance* parent);
    template<class T>
    T* Add(VexelEngine::GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(VexelEngine::GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }
    // A plain screen under the screens root, inactive.
    MenuScreen_Instance* NewScreen(const char* name);
    // A navigable button: key navigation, click listener (its clicks become "clicked <name>"),
    // kit button, box collider and a caption label on a child.
    VexelEngine::GameObject_Instance* NewButton(const char* name, VexelEngine::GameObject_Instance* parent);
    static KitKeyNavigation_Instance* Nav(VexelEngine::GameObject_Instance* button);
    static bool Active(VexelEngine::GameObject_Instance* object);
    static void SetActive(VexelEngine::MonoBehaviour_Instance* behaviour, bool on);
    std::vector<MenuScreen_Instance*> Stack() const;
    static std::string Caption(VexelEngine::GameObject_Instance* button);
    // Loads the document (the text table's dialect) as the English table through a resource
    // manager of the test's own; the manager goes at TearDown. Once a test.
    void LoadTextTable(const std::string& document);

    InputManager* m_Input = nullptr;
    ResourceManager* m_TextResources = nullptr;
    TextAsset* m_TextAsset = nullptr;
    VexelEngine::GameObject_Instance* m_Root = nullptr;
    VexelEngine::GameObject_Instance* m_Screens = nullptr;
    MenuHub_Instance* m_Hub = nullptr;
    MessageBox_Instance* m_Box = nullptr;
    OptionSliderScreen_Instance* m_Slider = nullptr;
    KitSlider_Instance* m_SliderControl = nullptr;
};
