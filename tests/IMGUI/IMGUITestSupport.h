// The GUI tests' set-up: the object and script classes, the managed runtime with the tests'
// script classes (a behaviour whose OnGUI runs a C++ function, and a window function that runs
// one), the GUI module started as the player starts it (with the style hooks of the script
// field serialization), and captured log messages.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class Camera;
class GameObject;
class InputManager;
class MonoBehaviour;
class PhysicsManager;
class UITouchInjector;
class VexelView;

namespace imguitest
{
// What a test behaviour's OnGUI does; the behaviour is the one whose OnGUI runs.
typedef std::function<void(MonoBehaviour& behaviour)> OnGUIFunction;
// What a window's function does, by window id.
typedef std::function<void(int windowID)> WindowFunction;

std::vector<std::string>& Log();
// A script component class whose seven mouse-message methods log "<message>:<game object>"
// into MouseEventLog().
ManagedClassRecord& MouseReceiverClass();
std::vector<std::string>& MouseEventLog();
// A managed object laid out as the GUI's managed events, styles and style states are: the native
// record in its first field, null when new.
ScriptingObject NewNativeRecordObject();
int CountLogged(const std::string& part);
// A behaviour class whose OnGUI carries a GUITargetAttribute with displayMask 6.
ManagedClassRecord& TargetedBehaviourClass();

// An active game object with a script component whose OnGUI runs the function, kept in objects;
// DestroyOnGUIBehaviours destroys them and forgets their functions.
MonoBehaviour& AddOnGUIBehaviour(std::vector<GameObject*>& objects, const char* name, OnGUIFunction function, bool useGUILayout = true);
void DestroyOnGUIBehaviours(std::vector<GameObject*>& objects);

class GUITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a script component whose OnGUI runs the function.
    MonoBehaviour& AddGUIBehaviour(const char* name, OnGUIFunction function, bool useGUILayout = true);
    // What the window function of FunctionObject does, for every window.
    void SetWindowFunction(WindowFunction function);
    // A GUI/WindowFunction delegate to declare windows with (GUI.CallWindowDelegate invokes it),
    // kept alive by a handle until the test ends.
    ScriptingObject FunctionObject();

    static InputEvent MakeEvent(int64_t type, float x, float y, int display = 0);

    std::vector<GameObject*> m_Objects;
    uint32_t m_FunctionHandle = 0;
};

// The scripts' mouse events over a small scene: a 1024x768 screen, input and physics managers,
// a camera with a GUI layer at the origin looking down +z, and nothing hovered or pressed from an
// earlier test. The tests add what the pointer meets, each with a MouseReceiverClass script.
class MouseEventsScene : public ::testing::Test
{
public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

protected:
    // The screen's middle, over the cube; a corner, over nothing.
    static const Vector2f kCentre;
    static const Vector2f kCorner;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An active game object with the given components and a MouseReceiverClass script, kept in
    // m_Objects (TearDown destroys them).
    GameObject& AddReceiver(const char* name, const char* const* components);
    // A unit cube with a box collider, 5 units straight ahead of the camera.
    GameObject& AddCube();
    // A GUI texture over the middle half of the screen, in front of the cube.
    GameObject& AddGUIElement();

    InputManager* m_Input = nullptr;
    PhysicsManager* m_Physics = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_Objects;
};

// The shell's main view, width by height points that are the screen's pixels, with the touch layer
// started over it and an injector for its touches; all undone at destruction. The view's y runs
// down: a touch at view (x, y) is the pointer at screen (x, height - y).
class TouchScreenForTests
{
public:
    TouchScreenForTests(int width, int height);
    ~TouchScreenForTests();
    VexelView* View() { return m_View.get(); }
    UITouchInjector& Injector() { return *m_Injector; }

private:
    std::unique_ptr<VexelView> m_View;
    std::unique_ptr<UITouchInjector> m_Injector;
};
}
