// Starts the object registry and the managed runtime once for the scripting tests.
#include <gtest/gtest.h>
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Mono/ScriptingTestImage.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    class ScriptingTestEnvironment : public testing::Environment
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

            RegisterManagedImage(GetScriptingTestImage());
            // The program's metadata file also holds the engine script assembly's rows.
            RegisterScriptApiMetadata();
            ASSERT_TRUE(ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE));
            ManagedImage* images[] = {GetImageByName("VexelEngine.dll")};
            ScriptingSetAssemblyImages(images, 1);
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

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment);
}
