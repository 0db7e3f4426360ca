// VexelEngine.QualitySettings and GL's matrix calls: each script member reaches its internal call
// with its argument and answers the engine's value; GL's calls save and restore the device's
// matrices through the engine's own bindings.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Camera/Services/GLMatrixBindings.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine;
using ApplicationTests::CallByName;

namespace
{
    std::vector<std::string> s_Calls;
    int32_t GetLevelDouble() { return 3; }
    int32_t GetLightsDouble() { return 4; }
    void SetLightsDouble(int32_t value) { s_Calls.push_back("lights=" + std::to_string(value)); }
    float GetShadowDouble() { return 12.5f; }
    void SetShadowDouble(float value) { s_Calls.push_back("shadow=" + std::to_string(value)); }
    void SetSyncDouble(int32_t value) { s_Calls.push_back("sync=" + std::to_string(value)); }
    int32_t GetColorSpaceDouble() { return 1; }

    void RegisterRenderingCalls()
    {
        static const bool s_Registered = [] {
            namespace Rows = VexelEngine::InternalCalls;
            RegisterInternalCallDouble<Rows::QualitySettings_GetQualityLevel>(&GetLevelDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_get_pixelLightCount>(&GetLightsDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_set_pixelLightCount>(&SetLightsDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_get_shadowDistance>(&GetShadowDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_set_shadowDistance>(&SetShadowDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_set_vSyncCount>(&SetSyncDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_get_activeColorSpace>(&GetColorSpaceDouble);
            // GL's calls go to the engine's bindings themselves.
            RegisterInternalCallDouble<Rows::GL_PushMatrix>(&GLMatrixBindings::PushMatrix);
            RegisterInternalCallDouble<Rows::GL_PopMatrix>(&GLMatrixBindings::PopMatrix);
            return true;
        }();
        (void)s_Registered;
    }
}

TEST(QualitySettingsScript, MembersReachTheirCallsByName)
{
    RegisterRenderingCalls();
    s_Calls.clear();
    ManagedException* exception = nullptr;
    const struct { const char* name; int32_t expected; } intGetters[] = {
        {"GetQualityLevel", 3}, {"get_pixelLightCount", 4}, {"get_activeColorSpace", 1}};
    for (const auto& getter : intGetters)
    {
        ManagedObjectHeader* boxed = CallByName(&QualitySettings_Class, getter.name, 0, nullptr, &exception);
        ASSERT_EQ(nullptr, exception) << getter.name;
        EXPECT_EQ(getter.expected, *static_cast<int32_t*>(UnboxValue(boxed))) << getter.name;
    }
    ManagedObjectHeader* shadow = CallByName(&QualitySettings_Class, "get_shadowDistance", 0, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(12.5f, *static_cast<float*>(UnboxValue(shadow)));

    int32_t lights = -2;
    float distance = 40.0f;
    int32_t sync = 2;
    void* lightsArgument[] = {&lights};
    void* distanceArgument[] = {&distance};
    void* syncArgument[] = {&sync};
    CallByName(&QualitySettings_Class, "set_pixelLightCount", 1, lightsArgument, &exception);
    CallByName(&QualitySettings_Class, "set_shadowDistance", 1, distanceArgument, &exception);
    CallByName(&QualitySettings_Class, "set_vSyncCount", 1, syncArgument, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ((std::vector<std::string>{"lights=-2", "shadow=" + std::to_string(40.0f), "sync=2"}), s_Calls);
}

TEST(GLScript, PushAndPopRestoreTheDeviceMatrices)
{
    RegisterRenderingCalls();
    GfxDeviceNull device;
    SetGfxDevice(&device);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(4.0f, 0.0f, 0.0f));
    device.SetWorldMatrix(world);
    ManagedException* exception = nullptr;
    CallByName(&GL_Class, "PushMatrix", 0, nullptr, &exception);
    device.SetWorldMatrix(Matrix4x4f());
    CallByName(&GL_Class, "PopMatrix", 0, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(4.0f, device.GetWorldMatrix()[12]);
    SetGfxDevice(nullptr);
}
