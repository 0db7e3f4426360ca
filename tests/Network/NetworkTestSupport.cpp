// The network tests' process: the object classes and the connected services' managers with their
// transfers, the manager table, and the script runtime for the internal calls' strings and the
// cloud tests' script image.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Network/ConnectSettingsScriptBindings.h"
#include "Runtime/Network/NetworkClassList.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "tests/Network/CloudWebServices/CloudTestScripts.h"

namespace
{
class NetworkTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_NETWORK_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {CloudTests::CloudTestScriptImage()}));
        RegisterNetworkInternalCalls();
    }
    void TearDown() override { ManagedRuntimeShutdown(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);
} // namespace
