// The manager's settings, layer matrix and stored form, and the kit glue's error stream.
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsManagerTransfer.h"
#include <cstring>
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Physics/PhysicsTestSupport.h"
#include "tests/Common/TransferReader.h"

namespace
{
class Manager : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneScripted};
    void Read(NamedValueReader& reader) { world.manager().Transfer(reader); }
};
} // namespace

TEST_F(Manager, DefaultContactOffsetMustBePositive)
{
    for (float refused : {0.0f, -0.5f})
    {
        LogCapture log;
        world.manager().SetDefaultContactOffset(refused);
        EXPECT_EQ(CountMessages(log, "The default contact offset must be greater than zero"), 1);
        EXPECT_EQ(world.manager().GetDefaultContactOffset(), 0.01f);
    }
    world.manager().SetDefaultContactOffset(0.05f);
    EXPECT_EQ(world.manager().GetDefaultContactOffset(), 0.05f);
}

TEST_F(Manager, StoredSettingsAreClampedPaddedAndReadUnderTheirVersionsNames)
{
    struct Case
    {
        int version;
        double iterations;
        size_t matrixWords;
        const char* hitTriggersName;
        int expectedIterations;
    } cases[] = {{2, 0, 31, "m_QueriesHitTriggers", 1}, {2, 500, 40, "m_QueriesHitTriggers", 100}, {1, 7, 32, "m_RaycastsHitTriggers", 7}};
    for (const Case& c : cases)
    {
        LogCapture log;
        NamedValueReader reader(c.version);
        reader.numbers["m_SolverIterationCount"] = c.iterations;
        reader.numbers[c.hitTriggersName] = 0;
        reader.numbers["m_DefaultContactOffset"] = 0; // refused: the default stays
        reader.words["m_LayerCollisionMatrix"] = std::vector<uint32_t>(c.matrixWords, 0x0Fu);
        Read(reader);
        EXPECT_EQ(world.manager().GetSolverIterationCount(), c.expectedIterations);
        EXPECT_FALSE(world.manager().GetQueriesHitTriggers()) << c.hitTriggersName;
        world.manager().SetQueriesHitTriggers(true);
        EXPECT_EQ(world.manager().GetDefaultContactOffset(), 0.01f);
        const std::vector<uint32_t>& matrix = world.manager().GetLayerCollisionMatrix();
        ASSERT_EQ(matrix.size(), 32u);
        EXPECT_EQ(matrix[0], 0x0Fu);
        EXPECT_EQ(matrix[31], c.matrixWords >= 32 ? 0x0Fu : 0xFFFFFFFFu);
    }
}

TEST_F(Manager, OldBounceThresholdNameIsRegisteredAsRename)
{
    const FieldNameSet* names = FindFieldRenames(GetFieldRenames(), "PhysicsManager", "m_BounceThreshold");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count("m_BounceTreshold"), 1u);
}

TEST_F(Manager, IgnoreCollisionIsSymmetricAndChecksLayers)
{
    PhysicsManager& m = world.manager();
    m.IgnoreCollision(3, 5, true);
    EXPECT_TRUE(m.GetIgnoreCollision(5, 3));
    EXPECT_TRUE(m.GetIgnoreCollision(3, 5));
    EXPECT_FALSE(m.GetIgnoreCollision(3, 4));
    m.IgnoreCollision(4, 4, true);
    EXPECT_EQ(m.GetLayerCollisionMatrix()[4], ~(1u << 4) & ~0u);
    m.IgnoreCollision(3, 5, false);
    EXPECT_FALSE(m.GetIgnoreCollision(5, 3));

    const std::vector<uint32_t> before = m.GetLayerCollisionMatrix();
    for (std::pair<int, int> bad : {std::make_pair(32, 0), std::make_pair(0, -1)})
    {
        LogCapture log;
        EXPECT_FALSE(m.GetIgnoreCollision(bad.first, bad.second));
        EXPECT_EQ(CountMessages(log, "layer numbers must be between 0 and 31"), 1);
        m.IgnoreCollision(bad.first, bad.second, true);
        EXPECT_EQ(CountMessages(log, "layer numbers must be between 0 and 31"), 2);
    }
    EXPECT_EQ(m.GetLayerCollisionMatrix(), before);
}

TEST(PhysicsErrorStreamTest, DropsWarningsLogsInformationOnceAndErrorsWithTheKitsPlace)
{
    LogCapture log;
    PhysicsErrorStream& stream = GetPhysicsErrorStream();
    stream.reportError(PhysicsKit::kErrorPerfWarning, "slow path taken", "kit.cpp", 1);
    stream.reportError(PhysicsKit::kErrorDebugWarning, "odd value", "kit.cpp", 2);
    stream.reportError(PhysicsKit::kErrorDebugInfo, "kit information", "kit.cpp", 3);
    stream.reportError(PhysicsKit::kErrorDebugInfo, "kit information", "kit.cpp", 3);
    stream.reportError(PhysicsKit::kErrorInvalidParameter, "bad parameter", "kit.cpp", 4);
    EXPECT_EQ(CountMessages(log, "slow path taken"), 0);
    EXPECT_EQ(CountMessages(log, "odd value"), 0);
    EXPECT_EQ(CountMessages(log, "kit information"), 1);
    EXPECT_EQ(CountMessages(log, "bad parameter"), 1);
}

TEST_F(Manager, SceneUnloadRemakesOnlyAnEmptyKitScene)
{
    GameObject& kept = world.NewObject("kept");
    world.AddBox(kept);
    PhysicsManager::GetKitScene()->setGravity(PhysicsKit::Vec3{0, 1, 0});
    world.manager().RecreateSceneIfEmpty();
    EXPECT_EQ(PhysicsManager::GetKitScene()->getGravity().y, 1.0f);
    world.Destroy(kept);
    world.manager().RecreateSceneIfEmpty();
    ASSERT_NE(PhysicsManager::GetKitScene(), nullptr);
    EXPECT_FLOAT_EQ(PhysicsManager::GetKitScene()->getGravity().y, -9.81f);
    EXPECT_EQ(PhysicsManager::GetKitScene()->getSimulationEventCallback(), &world.manager());
}

TEST_F(Manager, SettingsRoundTripThroughTheStreamBackends)
{
    world.manager().IgnoreCollision(3, 5, true);
    world.manager().SetGravity(Vector3f(0, -3, 0));
    world.manager().SetDefaultContactOffset(0.05f);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(world.manager(), bytes);
    // The matrix is stored last: its count, then its 32 words.
    ASSERT_GE(bytes.size(), 4u + 32u * 4u);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + bytes.size() - 33 * 4, 4);
    EXPECT_EQ(count, 32u);

    PhysicsManager* copy = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
    MemoryCacheReader cacher(bytes);
    StreamedDataReader reader(0, copy->GetMemoryLabel());
    reader.SetupRead(cacher, 0, bytes.size());
    TransferObject(*copy, reader);
    reader.EndReading();
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(copy->GetLayerCollisionMatrix(), world.manager().GetLayerCollisionMatrix());
    EXPECT_EQ(copy->GetGravity().y, -3.0f);
    EXPECT_EQ(copy->GetDefaultContactOffset(), 0.05f);
    Object::DeleteObject(copy);
    PhysicsManager::GetKitScene()->setSimulationEventCallback(&world.manager());
}

// Start-up opens the kit's extensions; when they cannot be opened (a caller left them open) the
// start logs it and the kit runs all the same. Shutdown closes them.
TEST(PhysicsStartUp, ExtensionsThatCannotOpenAreLoggedAndTheKitStillRuns)
{
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};
    EXPECT_TRUE(PhysicsKit::ExtensionsOpen());
    PhysicsManager::CleanupPhysics();
    EXPECT_FALSE(PhysicsKit::ExtensionsOpen());

    PhysicsKit::Foundation* foundation = PhysicsKit::CreateFoundation(PhysicsKit::kKitVersion, GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    ASSERT_NE(foundation, nullptr);
    PhysicsKit::Physics* physics = PhysicsKit::CreatePhysics(PhysicsKit::kKitVersion, *foundation, PhysicsKit::TolerancesScale());
    ASSERT_NE(physics, nullptr);
    ASSERT_TRUE(PhysicsKit::InitExtensions(*physics));
    physics->release();
    foundation->release();

    LogCapture log;
    PhysicsManager::InitializePhysics();
    EXPECT_EQ(CountMessages(log, "The physics kit's extensions failed to initialize!"), 1);
    EXPECT_TRUE(PhysicsManager::IsKitRunning());
}
