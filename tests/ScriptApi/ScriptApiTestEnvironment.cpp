#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include <gtest/gtest.h>
#include <vector>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/EngineScriptImage.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    std::vector<ManagedImage*>& TestImages()
    {
        static std::vector<ManagedImage*> images;
        return images;
    }

    class ScriptApiTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            RegisterMonoScriptClasses();

            RegisterEngineScriptImage();
            for (ManagedImage* image : TestImages())
                RegisterManagedImage(image);
            ASSERT_TRUE(ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE));
            std::vector<ManagedImage*> images = {GetImageByName("VexelEngine.dll")};
            for (ManagedImage* image : TestImages())
                images.push_back(image);
            ScriptingSetAssemblyImages(images.data(), static_cast<int>(images.size()));
            InstallScriptingWrapperHooks();
            GetCommonScriptingClasses();
            FillBuiltinScriptingClasses();
            GetScriptingManager().RebuildClassIDToScriptingClass();
        }

        void TearDown() override
        {
            SetPreLogHook(nullptr);
            ManagedRuntimeShutdown();
        }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptApiTestEnvironment);
}

bool AddScriptApiTestImage(ManagedImage* image)
{
    TestImages().push_back(image);
    return true;
}
