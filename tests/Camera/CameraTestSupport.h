// What the camera tests share: the player's class list (which creates the render manager), a
// screen of a chosen size, and cameras on game objects that are destroyed after each test.
#pragma once
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <functional>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "tests/Common/TestClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerClasses.h"

class TestScreen : public ScreenManager
{
public:
    static int s_Width, s_Height;
    static bool s_Stereoscopic;
    int GetWidth() const override { return s_Width; }
    int GetHeight() const override { return s_Height; }
    bool GetIsStereoscopic() const override { return s_Stereoscopic; }
};
inline int TestScreen::s_Width = 1000;
inline int TestScreen::s_Height = 500;
inline bool TestScreen::s_Stereoscopic = false;

// Every error and warning logged since the last ClearLogged (the handler is registered once).
inline std::vector<std::string>& Logged()
{
    static std::vector<std::string> messages;
    static const bool registered = (RegisterLogHandler([](LogType type, const char* format, va_list args) {
                                        if (type == kLogTypeLog)
                                            return;
                                        char text[512];
                                        std::vsnprintf(text, sizeof(text), format, args);
                                        messages.push_back(text);
                                    }),
                                    true);
    (void)registered;
    return messages;
}
inline void ClearLogged() { Logged().clear(); }
inline size_t CountLogged(const std::string& text)
{
    size_t count = 0;
    for (const std::string& message : Logged())
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Records the camera messages ("OnPreCull", "OnPreRender", "OnPostRender") its game object gets,
// as "<message>:<game object>", and runs s_OnMessage (when set) after recording.
class CameraProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(CameraProbe, Component, false)
public:
    CameraProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass()
    {
        RegisterMessageHandler(kClassID, kMsgOnPreCull, &Record<0>, 0);
        RegisterMessageHandler(kClassID, kMsgOnPreRender, &Record<1>, 0);
        RegisterMessageHandler(kClassID, kMsgOnPostRender, &Record<2>, 0);
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static inline std::function<void(const std::string& message, GameObject& go)> s_OnMessage;

private:
    template<int N> static void Record(Component* receiver, int, MessageData&)
    {
        static const char* const kNames[] = {"OnPreCull", "OnPreRender", "OnPostRender"};
        GameObject& go = receiver->GetGameObject();
        Messages().push_back(std::string(kNames[N]) + ":" + go.GetName());
        if (s_OnMessage)
            s_OnMessage(kNames[N], go);
    }
};

class CameraTest : public testing::Test
{
protected:
    // The classes' start-up runs once per process: it creates the render manager and builds the
    // message tables the camera's transform notices go through.
    static void SetUpTestSuite()
    {
        static const bool started = (RegisterClassCallbacks(CameraProbe::kClassID, &CameraProbe::RegisterClass, &CameraProbe::InitializeClass, nullptr, nullptr),
                                     RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(),
                                     Object::CallPostInitializeClassCallbacks(), true);
        (void)started;
    }

    void SetUp() override
    {
        TestScreen::s_Width = 1000;
        TestScreen::s_Height = 500;
        TestScreen::s_Stereoscopic = false;
        ClearLogged();
        CameraProbe::Messages().clear();
        CameraProbe::s_OnMessage = nullptr;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(TestScreen, kMemManager); });
        InitScreenManager();
    }

    void TearDown() override
    {
        CameraProbe::s_OnMessage = nullptr;
        SetCameraPassEntry(nullptr);
        for (GameObject* go : m_GameObjects)
            DestroyObjectHighLevel(go);
        m_GameObjects.clear();
        for (Object* object : m_Objects)
            Object::DeleteObject(object);
        m_Objects.clear();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
    }

    // An active game object with a transform at `position` and an enabled camera.
    Camera& NewCamera(const char* name, float depth = 0.0f, const Vector3f& position = Vector3f::zero)
    {
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        m_GameObjects.push_back(&go);
        go.GetTransform().SetPosition(position);
        Camera& camera = *static_cast<Camera*>(go.FindComponentByClassID(Camera::kClassID));
        camera.SetDepth(depth);
        return camera;
    }

    // NewCamera with a CameraProbe beside the camera.
    Camera& NewProbedCamera(const char* name, float depth = 0.0f, const Vector3f& position = Vector3f::zero)
    {
        Camera& camera = NewCamera(name, depth, position);
        EngineString error;
        EXPECT_NE(AddComponent(camera.GetGameObject(), CameraProbe::kClassID, nullptr, &error), nullptr) << error.c_str();
        return camera;
    }

    // A camera on no game object, with its defaults (for the stored fields).
    Camera& NewBareCamera()
    {
        Camera* camera = static_cast<Camera*>(Object::Produce(Camera::kClassID, 0, kMemBaseObject, kRegisterLocking));
        camera->SetDefaultValues();
        m_Objects.push_back(camera);
        return *camera;
    }

    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Objects;
};
