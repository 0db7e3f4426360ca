// The particle system's stored form: its type tree (fields, types and versions in order), round
// trips through the writer and the three readers, the settings' validation, the version 1 start
// delay, and stored data that is cut or counts past its bytes, which is refused and leaves the
// system as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Particles/ParticleSystemTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/StoredByteOrder.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    // A version 1 layout: the start delay a float where version 2 has its curve.
    struct VersionOneSettings
    {
        float lengthInSec = 3.0f;
        float startDelay = 1.25f;
        float speed = 2.0f;
        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(lengthInSec, "lengthInSec");
            transfer.Transfer(startDelay, "startDelay");
            transfer.Transfer(speed, "speed");
        }
    };

    class ParticleSystemTransferTest : public ParticleSystemTest
    {
    protected:
        dynamic_array<uint8_t> Write(ParticleSystem& system)
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToVector(system, bytes);
            return bytes;
        }

        template<class Reader>
        bool Read(ParticleSystem& system, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0)
        {
            MemoryCacheReader cacher(bytes);
            Reader reader(flags, system.GetMemoryLabel());
            reader.SetupRead(cacher, 0, bytes.size());
            TransferObject(system, reader);
            reader.EndReading();
            return !reader.IsOutOfBounds();
        }

        bool MatchRead(ParticleSystem& system, dynamic_array<uint8_t>& bytes, const TypeTree& tree, TransferInstructionFlags flags = 0)
        {
            MemoryCacheReader cacher(bytes);
            TypeTreeMatchReader reader(flags, system.GetMemoryLabel());
            reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
            TransferObject(system, reader);
            reader.EndReading();
            return !reader.IsOutOfBounds();
        }

        // Settings and module values unlike the defaults.
        static void Customize(ParticleSystem& system)
        {
            ParticleSystemSettings& settings = system.GetSettings();
            settings.lengthInSec = 7.25f;
            settings.startDelay.scalar = 0.5f;
            settings.startDelay.minMaxState = kMinMaxRandomBetweenTwoConstants;
            settings.speed = 1.5f;
            settings.randomSeed = 0xDEADBEEFu;
            settings.looping = false;
            settings.prewarm = true;
            settings.playOnAwake = false;
            settings.moveWithTransform = false;
            settings.scalingMode = kScalingShapeOnly;
            InitialModule& initial = system.GetInitialModule();
            initial.startLifetime.scalar = 3.0f;
            initial.startColor.maxColor = ColorRGBA32(10, 20, 30, 40);
            initial.startColor.maxGradient.m_Keys[1] = ColorRGBA32(1, 2, 3, 4);
            initial.startColor.minMaxState = kMinMaxGradientGradient;
            initial.maxNumParticles = 250;
            initial.rotation3D = true;
            initial.gravityModifier = 0.75f;
            system.GetUVModule().enabled = true;
            system.GetUVModule().tilesX = 4;
            system.GetShapeModule().enabled = false;
            system.GetCollisionModule().enabled = true;
        }

        static void ExpectCustomized(ParticleSystem& system)
        {
            const ParticleSystemSettings& settings = system.GetSettings();
            EXPECT_EQ(settings.lengthInSec, 7.25f);
            EXPECT_EQ(settings.startDelay.scalar, 0.5f);
            EXPECT_EQ(settings.startDelay.minMaxState, kMinMaxRandomBetweenTwoConstants);
            EXPECT_EQ(settings.speed, 1.5f);
            EXPECT_EQ(settings.randomSeed, 0xDEADBEEFu);
            EXPECT_FALSE(settings.looping);
            EXPECT_TRUE(settings.prewarm);
            EXPECT_FALSE(settings.playOnAwake);
            EXPECT_FALSE(settings.moveWithTransform);
            EXPECT_EQ(settings.scalingMode, kScalingShapeOnly);
            const InitialModule& initial = system.GetInitialModule();
            EXPECT_EQ(initial.startLifetime.scalar, 3.0f);
            EXPECT_TRUE(initial.startLifetime.fastCurvesValid);
            EXPECT_EQ(initial.startColor.maxColor, ColorRGBA32(10, 20, 30, 40));
            EXPECT_EQ(initial.startColor.maxGradient.m_Keys[1], ColorRGBA32(1, 2, 3, 4));
            EXPECT_EQ(initial.startColor.minMaxState, kMinMaxGradientGradient);
            EXPECT_EQ(initial.maxNumParticles, 250);
            EXPECT_TRUE(initial.rotation3D);
            EXPECT_EQ(initial.gravityModifier, 0.75f);
            EXPECT_TRUE(system.GetUVModule().enabled);
            EXPECT_EQ(system.GetUVModule().tilesX, 4);
            EXPECT_FALSE(system.GetShapeModule().enabled);
            EXPECT_TRUE(system.GetCollisionModule().enabled);
            EXPECT_TRUE(system.GetState().proceduralBlocked);
        }

        static std::vector<std::string> Children(const TypeTreeIterator& node)
        {
            std::vector<std::string> out;
            for (TypeTreeIterator it = node.Children(); it; it = it.Next())
                out.push_back(std::string(it.Name()) + ":" + it.Type());
            return out;
        }

        static TypeTreeIterator Child(const TypeTreeIterator& node, const char* name)
        {
            for (TypeTreeIterator it = node.Children(); it; it = it.Next())
                if (std::string(it.Name()) == name)
                    return it;
            return TypeTreeIterator();
        }
    };
}

TEST_F(ParticleSystemTransferTest, TheTypeTreeHoldsTheSettingsThenEveryModuleInSlotOrder)
{
    ParticleSystem& system = NewSystem("Tree");
    TypeTree tree;
    GenerateTypeTree(system, tree);
    EXPECT_EQ(std::string(tree.Root().Type()), "ParticleSystem");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    const std::vector<std::string> expected = {
        "m_GameObject:PPtr<GameObject>", "lengthInSec:float", "startDelay:MinMaxCurve", "speed:float", "randomSeed:unsigned int",
        "looping:bool", "prewarm:bool", "playOnAwake:bool", "moveWithTransform:bool", "scalingMode:int",
        "InitialModule:InitialModule", "ShapeModule:ShapeModule", "EmissionModule:EmissionModule", "SizeModule:SizeModule",
        "RotationModule:RotationModule", "ColorModule:ColorModule", "UVModule:UVModule", "VelocityModule:VelocityModule",
        "InheritVelocityModule:InheritVelocityModule", "ForceModule:ForceModule", "ExternalForcesModule:ExternalForcesModule",
        "ClampVelocityModule:ClampVelocityModule", "SizeBySpeedModule:SizeBySpeedModule", "RotationBySpeedModule:RotationBySpeedModule",
        "ColorBySpeedModule:ColorBySpeedModule", "CollisionModule:CollisionModule", "SubModule:SubModule"};
    EXPECT_EQ(Children(tree.Root()), expected);

    const TypeTreeIterator delay = Child(tree.Root(), "startDelay");
    EXPECT_EQ(Children(delay), (std::vector<std::string>{"scalar:float", "maxCurve:AnimationCurve", "minCurve:AnimationCurve", "minMaxState:SInt16"}));
    EXPECT_EQ(Child(delay, "minMaxState").GetNode().m_ByteSize, 2);
    EXPECT_NE(Child(delay, "minMaxState").GetNode().m_MetaFlag & kTransferMetaAlignBytes, 0);
    EXPECT_EQ(Child(delay, "maxCurve").GetNode().m_Version, 2);

    const TypeTreeIterator initial = Child(tree.Root(), "InitialModule");
    EXPECT_EQ(initial.GetNode().m_Version, 2);
    EXPECT_EQ(Children(initial), (std::vector<std::string>{
                                     "enabled:bool", "startLifetime:MinMaxCurve", "startSpeed:MinMaxCurve", "startColor:MinMaxGradient",
                                     "startSize:MinMaxCurve", "startRotationX:MinMaxCurve", "startRotationY:MinMaxCurve",
                                     "startRotation:MinMaxCurve", "randomizeRotationDirection:float", "gravityModifier:float",
                                     "maxNumParticles:int", "rotation3D:bool"}));
    const TypeTreeIterator color = Child(initial, "startColor");
    EXPECT_EQ(Children(color), (std::vector<std::string>{"maxGradient:GradientNEW", "minGradient:GradientNEW", "minColor:ColorRGBA",
                                                         "maxColor:ColorRGBA", "minMaxState:SInt16"}));
    EXPECT_EQ(Child(color, "minColor").GetNode().m_Version, 2);
    EXPECT_EQ(Children(Child(color, "minColor")), (std::vector<std::string>{"rgba:unsigned int"}));
    EXPECT_EQ(Children(Child(tree.Root(), "UVModule")),
              (std::vector<std::string>{"enabled:bool", "frameOverTime:MinMaxCurve", "tilesX:int", "tilesY:int", "animationType:int",
                                        "rowIndex:int", "cycles:float", "randomRow:bool"}));
    EXPECT_EQ(Children(Child(tree.Root(), "SubModule")), (std::vector<std::string>{"enabled:bool"}));
}

TEST_F(ParticleSystemTransferTest, SettingsAndModulesRoundTripThroughEveryReader)
{
    ParticleSystem& written = NewSystem("Written");
    Customize(written);
    dynamic_array<uint8_t> bytes = Write(written);
    TypeTree tree;
    GenerateTypeTree(written, tree);

    ParticleSystem& streamed = NewSystem("Streamed");
    ASSERT_TRUE(Read<StreamedDataReader>(streamed, bytes));
    ExpectCustomized(streamed);
    ParticleSystem& matched = NewSystem("Matched");
    ASSERT_TRUE(MatchRead(matched, bytes, tree));
    ExpectCustomized(matched);

    dynamic_array<uint8_t> big = bytes;
    SwapStoredByteOrder(tree, big, true);
    dynamic_array<uint8_t> bigAgain = big;
    ParticleSystem& swapped = NewSystem("Swapped");
    ASSERT_TRUE(Read<SwappedStreamedDataReader>(swapped, big, kSwapEndianess));
    ExpectCustomized(swapped);
    ParticleSystem& swappedMatched = NewSystem("Swapped Matched");
    ASSERT_TRUE(MatchRead(swappedMatched, bigAgain, tree, kSwapEndianess));
    ExpectCustomized(swappedMatched);
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(ParticleSystemTransferTest, StoredSettingsAreKeptInsideTheirRanges)
{
    struct Case { float length, speed, delay; float readLength, readSpeed, readDelay; } cases[] = {
        {0.01f, 1.0f, 0.0f, 0.1f, 1.0f, 0.0f},
        {2e5f, 1.0f, 0.0f, 100000.0f, 1.0f, 0.0f},
        {5.0f, -1.0f, 0.0f, 5.0f, 0.0f, 0.0f},
        {5.0f, 1.0f, -3.0f, 5.0f, 1.0f, 0.0f},
        {std::nanf(""), std::nanf(""), std::nanf(""), 0.1f, 0.0f, 0.0f},
        {42.0f, 2.0f, 1.5f, 42.0f, 2.0f, 1.5f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& written = NewSystem("Out of range");
        written.GetSettings().lengthInSec = c.length;
        written.GetSettings().speed = c.speed;
        written.GetSettings().startDelay.scalar = c.delay;
        written.GetInitialModule().startLifetime.scalar = 0.0f;  // stored as 0.05
        dynamic_array<uint8_t> bytes = Write(written);
        ParticleSystem& read = NewSystem("Read");
        ASSERT_TRUE(Read<StreamedDataReader>(read, bytes));
        EXPECT_EQ(read.GetSettings().lengthInSec, c.readLength) << c.length;
        EXPECT_EQ(read.GetSettings().speed, c.readSpeed) << c.speed;
        EXPECT_EQ(read.GetSettings().startDelay.scalar, c.readDelay) << c.delay;
        EXPECT_EQ(read.GetInitialModule().startLifetime.scalar, 0.05f);
    }
}

TEST_F(ParticleSystemTransferTest, VersionOneStoredTheStartDelayAsAPlainFloat)
{
    VersionOneSettings stored;
    ParticleSystem& read = NewSystem("Version one");
    read.GetSettings().startDelay.minMaxState = kMinMaxCurve;
    ASSERT_TRUE(ReadStoredForm(read, stored));
    EXPECT_EQ(read.GetSettings().startDelay.scalar, 1.25f);
    EXPECT_EQ(read.GetSettings().startDelay.minMaxState, kMinMaxConstant);
    EXPECT_EQ(read.GetSettings().startDelay.Evaluate(0.0f, 0.5f), 1.25f);
    EXPECT_EQ(read.GetSettings().lengthInSec, 3.0f);
    EXPECT_EQ(read.GetSettings().speed, 2.0f);
    // Nodes missing from the stored data keep their values.
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 1000);
    EXPECT_TRUE(read.GetEmissionModule().enabled);
}

TEST_F(ParticleSystemTransferTest, CutOrOvercountedDataIsRefusedAndChangesNothing)
{
    ParticleSystem& written = NewSystem("Source");
    Customize(written);
    const dynamic_array<uint8_t> bytes = Write(written);
    TypeTree tree;
    GenerateTypeTree(written, tree);

    // The start delay's key count sits after the component's reference, the length and the scalar.
    size_t lengthAt = 0;
    const float length = 7.25f;
    while (lengthAt + 4 <= bytes.size() && std::memcmp(bytes.data() + lengthAt, &length, 4) != 0)
        ++lengthAt;
    ASSERT_LT(lengthAt + 12, bytes.size());
    const size_t keyCountAt = lengthAt + 8;
    int32_t keyCount = 0;
    std::memcpy(&keyCount, bytes.data() + keyCountAt, 4);
    ASSERT_EQ(keyCount, 2);

    struct Case { const char* what; size_t keep; int32_t count; } cases[] = {
        {"cut inside the settings", lengthAt + 6, 2},
        {"cut inside the start delay's keys", keyCountAt + 20, 2},
        {"cut inside the initial module's colour", bytes.size() / 2, 2},
        {"cut in the last module", bytes.size() - 4, 2},
        {"a key count past the bytes", bytes.size(), 0x7FFFFFFF},
        {"a negative key count", bytes.size(), -5},
    };
    for (const Case& c : cases)
        for (int reader = 0; reader < 2; ++reader)
        {
            dynamic_array<uint8_t> broken(kMemTempAlloc);
            broken.assign(bytes.data(), bytes.data() + c.keep);
            std::memcpy(broken.data() + keyCountAt, &c.count, 4);
            ParticleSystem& read = NewSystem("Broken");
            const bool accepted = reader == 0 ? Read<StreamedDataReader>(read, broken) : MatchRead(read, broken, tree);
            EXPECT_FALSE(accepted) << c.what << " " << reader;
            // What it had: the defaults.
            EXPECT_EQ(read.GetSettings().lengthInSec, 5.0f) << c.what << " " << reader;
            EXPECT_EQ(read.GetSettings().startDelay.scalar, 0.0f) << c.what << " " << reader;
            EXPECT_EQ(read.GetInitialModule().maxNumParticles, 1000) << c.what << " " << reader;
            EXPECT_EQ(read.GetSettings().startDelay.maxCurve.GetKeyCount(), 2) << c.what << " " << reader;
            EXPECT_TRUE(read.GetShapeModule().enabled) << c.what << " " << reader;
        }
    // Each refusal is reported as a corrupted file.
    size_t reports = 0;
    for (const LogCapture::Message& message : m_Log.Messages())
        reports += message.message.find("orrupt") != std::string::npos ? 1 : 0;
    EXPECT_GE(reports, std::size(cases));
}
