// The kit tests' scene: game objects made through the engine's script API with kit components on
// them, destroyed after each test, the kit's statics put back, and a recorder script whose
// methods (callback-list entries, listener delegates, message receivers) log what reached them.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/WidgetKit/KitCommon.h"
#include "ScriptApi/Input/Touch.h"

extern ManagedClassRecord KitRecorder_Class;
// The recorder's methods: Tick() logs "tick", ClickA/ClickB (object) "clickA <name>",
// Press (object, pressed) "press <name> <0|1>", and the messages OnClick "message click <name>",
// OnPress "message press <name> <0|1>".
extern MethodRecord g_KitRecorderTick;
extern MethodRecord g_KitRecorderClickA;
extern MethodRecord g_KitRecorderClickB;
extern MethodRecord g_KitRecorderPress;
// Chain() logs "chain" and runs the test's action, when one is set (a callback that acts on the kit
// while the kit runs it). The action only refers to objects the test keeps on its own stack.
extern MethodRecord g_KitRecorderChain;
extern std::function<void()> g_KitRecorderChainAction;
// Axis(name) answers g_KitRecorderVertical for "Vertical" and 0 for any other axis.
extern MethodRecord g_KitRecorderAxis;
extern float g_KitRecorderVertical;

// How many values the tests' preferences store has been given (every set, changed or not).
int KitPrefsWrites();

// The key codes that went down this frame, as Input.GetKeyDown answers the kit in these tests.
std::set<int32_t>& KitKeysDown();
// The touches of this frame, as Input.touchCount and Input.GetTouch answer the kit (none unless a
// test sets them), on a screen of kKitTestScreenWidth x kKitTestScreenHeight pixels.
std::vector<VexelEngine::Touch>& KitTouchesDown();
constexpr int kKitTestScreenWidth = 320;
constexpr int kKitTestScreenHeight = 240;

// Everything the recorders logged since the last TakeKitEvents.
std::vector<std::string> TakeKitEvents();

// The class and message of a managed exception.
std::string DescribeManagedException(const KavrelExceptionWrapper& wrapper);

class KitSceneTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object, at the parent's origin when one is given.
    VexelEngine::GameObject_Instance* MakeObject(const char* name, VexelEngine::GameObject_Instance* parent = nullptr);
    // Adds a component of the kit (or test) class; fails the test when the engine refuses it.
    template<class T>
    T* Add(VexelEngine::GameObject_Instance* gameObject, ManagedClassRecord* klass)
    {
        return static_cast<T*>(AddComponentOfClass(gameObject, klass));
    }
    ManagedObjectHeader* AddComponentOfClass(VexelEngine::GameObject_Instance* gameObject, ManagedClassRecord* klass);

    std::vector<int32_t> m_Owned;  // instance ids of the objects made, destroyed at the end
    bool m_WasPlaying = false;
};
