// The environment of the graphics test binary: the object library's classes, the mesh and the
// texture classes with their transfers, on the recorded main thread.
#include <gtest/gtest.h>
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "tests/Common/ObjectClassRegistration.h"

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
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        Object::InitializeAllClasses();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GraphicsTestEnvironment);
}
