#include "tests/Game/Core/Input/TouchScene.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    std::vector<Touch> s_FrameTouches;
    int32_t s_TouchPlatform = 8;

    class TouchTestScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return kTouchTestScreenWidth; }
        int GetHeight() const override { return kTouchTestScreenHeight; }
    };

    int32_t TouchPlatform() { return s_TouchPlatform; }
    int32_t TouchCount() { return int32_t(s_FrameTouches.size()); }
    void TouchAt(int32_t index, Touch* touch) { *touch = index >= 0 && size_t(index) < s_FrameTouches.size() ? s_FrameTouches[size_t(index)] : Touch{}; }
}

void TouchSceneTest::SetUp()
{
    GameSceneTest::SetUp();
    s_FrameTouches.clear();
    s_TouchPlatform = 8;
    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(TouchTestScreen, kMemManager); });
    InitScreenManager();
    RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&TouchPlatform);
    // This binary does not link the iOS layer that owns the touch table.
    RegisterInternalCallDouble<InternalCalls::Input_get_touchCount>(&TouchCount);
    RegisterInternalCallDouble<InternalCalls::Input_INTERNAL_CALL_GetTouch>(&TouchAt);
}

void TouchSceneTest::TearDown()
{
    for (GameObject_Instance* object : m_Objects)
        if (WidgetKit::Alive(object))
            Object_DestroyImmediate(nullptr, object, nullptr);
    m_Objects.clear();
    s_FrameTouches.clear();
    RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&ApplicationScriptBindings::get_platform);
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    GameSceneTest::TearDown();
}

void TouchSceneTest::TouchFrame(const std::vector<Touch>& touches, double dt)
{
    s_FrameTouches = touches;
    RunFrame(dt);
}

Touch TouchSceneTest::MakeTouch(int32_t finger, float x, float y, int32_t phase, int32_t taps)
{
    Touch touch{};
    touch.fingerId = finger;
    touch.position = Vector2{x, y};
    touch.rawPosition = touch.position;
    touch.tapCount = taps;
    touch.phase = phase;
    return touch;
}

void TouchSceneTest::SetPlatform(int32_t code) { s_TouchPlatform = code; }

GameObject_Instance* TouchSceneTest::NewObject(const char* name, Vector3 position)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, ManagedTestText::Text(name), nullptr);
    Transform_set_position(static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)), position, nullptr);
    m_Objects.push_back(object);
    return object;
}

TouchJoystick_Instance* TouchSceneTest::NewJoystick(Vector3 position, Rect inset, bool pad)
{
    GameObject_Instance* object = NewObject(pad ? "Pad" : "Stick", position);
    Transform_set_localScale(static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)), Vector3{0.0f, 0.0f, 1.0f}, nullptr);
    auto* texture = static_cast<GUITexture_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&GUITexture_Class), nullptr));
    EXPECT_NE(texture, nullptr);
    if (texture != nullptr)
        GUITexture_set_pixelInset(texture, inset, nullptr);
    auto* joystick = static_cast<TouchJoystick_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&TouchJoystick_Class), nullptr));
    EXPECT_NE(joystick, nullptr);
    if (joystick != nullptr)
        joystick->isTouchPad = pad ? 1 : 0;
    return joystick;
}
