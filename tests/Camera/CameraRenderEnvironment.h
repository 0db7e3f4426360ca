// What a camera's render needs besides the device, set up as the player sets it up: a screen of
// the display's size (TestScreen), the render surface map, the temporary render-texture pool, the
// render loops' table, and the content builder's built-in resources file (its shaders, with a
// test's own shader streams and objects beside them) loaded as the player loads it, with a script
// mapper naming the built-in shaders. Made on the current device once the player's classes are
// registered; destroyed before the device, in the reverse order.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

class CameraRenderEnvironment
{
public:
    typedef std::vector<std::pair<int64_t, std::vector<uint8_t>>> ShaderStreams;

    // extraShaders are written beside the built-in ones by path id, then addObjects adds the
    // test's other objects, and writeOtherFiles writes files of its own beside them
    // (BuiltinShaderResources::WriteAndLoad); objectsWritten runs once the files are written.
    CameraRenderEnvironment(int32_t width, int32_t height, const ShaderStreams& extraShaders = {},
                            const std::function<void(SerializedFileWriter&)>& addObjects = {},
                            const std::function<void()>& objectsWritten = {},
                            const BuiltinShaderResources::OtherFilesWriter& writeOtherFiles = {})
    {
        TestScreen::s_Width = width;
        TestScreen::s_Height = height;
        TestScreen::s_Stereoscopic = false;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(TestScreen, kMemManager); });
        InitScreenManager();
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        InstallCameraRenderLoop();
        m_Resources = std::make_unique<BuiltinShaderResources>();
        m_Written = m_Resources->WriteAndLoad(extraShaders, addObjects, writeOtherFiles);
        if (objectsWritten)
            objectsWritten();
        EXPECT_TRUE(m_Written) << "the built-in resources file could not be written";
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Resources->DeleteAtEnd(m_Mapper);
        SetManagerInContext(kScriptMapper, m_Mapper);
        for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
            if (Shader* loaded = m_Resources->Load(shader.pathID))
                m_Mapper->GetShaders().Add(PPtr<Shader>(loaded), shader.name);
    }
    ~CameraRenderEnvironment()
    {
        DestroyAllTemporaryRenderTextures();
        m_Resources.reset();
        DestroyTemporaryRenderTexturePool();
        UninstallCameraRenderLoop();
        DestroyRenderSurfaceMap();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
    }
    CameraRenderEnvironment(const CameraRenderEnvironment&) = delete;
    CameraRenderEnvironment& operator=(const CameraRenderEnvironment&) = delete;

    // The player's class list and its start-up, once per process (the render manager is made there).
    static void RegisterPlayerClassesOnce()
    {
        static const bool started = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(),
                                     Object::CallPostInitializeClassCallbacks(), true);
        (void)started;
    }

    bool IsReady() const { return m_Written; }
    BuiltinShaderResources& Resources() { return *m_Resources; }
    ScriptMapper& Mapper() { return *m_Mapper; }

private:
    std::unique_ptr<BuiltinShaderResources> m_Resources;
    ScriptMapper* m_Mapper = nullptr;
    bool m_Written = false;
};
