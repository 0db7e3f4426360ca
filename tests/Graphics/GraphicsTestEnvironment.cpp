// The environment of the graphics test binary: the object library's classes, the quality settings,
// the mesh, texture, text asset, shader, material, renderer and sprite classes with their transfers
// (and a stand-in Animator), on the
// recorded main thread, and the engine's
// script assembly with the shader, mesh and renderer layers' internal calls.
#include <gtest/gtest.h>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Procedural/ProceduralClassList.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Sprites/SpriteClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "tests/Common/StandInClass.h"

namespace
{
class GraphicsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CurrentThread::RecordAsMainThread();
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(QualitySettings, nullptr, nullptr, nullptr)
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(TextAsset, nullptr, nullptr, nullptr)
        VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_PROCEDURAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_SPRITE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        // Skinned mesh renderers look for an Animator on themselves or above.
        RegisterStandInClasses<kClassID_Animator>();
        Object::InitializeAllClasses();
        // The renderers' message handlers and the dispatch table built from them.
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE));
        RegisterShaderInternalCalls();
        RegisterMeshInternalCalls();
        RegisterRendererInternalCalls();
    }
    void TearDown() override { ManagedRuntimeShutdown(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GraphicsTestEnvironment);
}
