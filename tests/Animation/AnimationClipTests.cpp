// The clip asset: its time range, the matching reader's conversions of older data, the motion
// questions answered from its muscle clip, and what loading, renaming and deleting tell its users.
#include <cmath>
#include <cstring>
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/GenericChannelNames.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "tests/Animation/AnimationTestSupport.h"
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/StoredFormReader.h"

using namespace ClipFormatTest;
namespace Samples = ClipFormatSamples;

namespace
{
    uint32_t NameId(const char* name) { return CRC32Finalize(CRC32Update(CRC32Init(), name, std::strlen(name))); }

    FloatCurve AnimatorCurve(const char* attribute, float firstKey = 0.0f)
    {
        FloatCurve curve;
        curve.attribute = attribute;
        curve.classID = 95;
        curve.curve.GetKeys().push_back(Keyframe(firstKey, 1.0f));
        return curve;
    }

    AnimationEvent EventAt(float time, const char* function = "Ping")
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        return event;
    }

    // An older clip's stored form: the fields that changed name or meaning since, in the version
    // given.
    struct OldClipForm
    {
        int version = 6;
        EngineString name{"Old"};
        const char* compressedName = "m_Compressed";
        bool compressed = false;
        bool storeAnimationType = false;
        int32_t animationType = 1;
        CompressedAnimationCurveSet compressedRotations;
        FloatCurveSet floatCurves;

        static const char* GetTypeString() { return "AnimationClip"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(name, "m_Name");
            transfer.Align();
            transfer.Transfer(compressed, compressedName);
            transfer.Align();
            transfer.Transfer(compressedRotations, "m_CompressedRotationCurves", kTransferMetaHidden);
            transfer.Transfer(floatCurves, "m_FloatCurves", kTransferMetaHidden);
            if (storeAnimationType)
                transfer.Transfer(animationType, "m_AnimationType");
        }
    };

    // A clip's stored muscle clip and binding table, after its name.
    struct MuscleClipForm
    {
        EngineString name{"Muscles"};
        MuscleClipRecords records;

        static const char* GetTypeString() { return "AnimationClip"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(6);
            transfer.Transfer(name, "m_Name");
            transfer.Align();
            records.Transfer(transfer);
        }
    };

    // Gives the clip a muscle clip with these speeds and loop time.
    void GiveMuscleClip(AnimationClip& clip, const kinetra::math::float4& speed, float angularSpeed)
    {
        MuscleClipRecords records;
        Samples::MuscleClip(records, Samples::MuscleClipShape{1, 1, 2, 1});
        kinetra::ClipMuscleConstant& muscle = *records.m_MuscleClip.GetRecord();
        muscle.m_AverageSpeed = speed;
        muscle.m_AverageAngularSpeed = angularSpeed;
        clip.GetStored().m_MuscleClip.Swap(records.m_MuscleClip);
    }
}

TEST_F(AnimationClipTest, RangeCoversEveryCurveReferenceKeyAndEvent)
{
    struct Row
    {
        const char* what;
        std::function<void(AnimationClip&)> fill; // null: never loaded
        std::pair<float, float> range;
    };
    const Row rows[] = {
        {"never loaded", nullptr, {0.0f, 0.0f}},
        {"loaded without data", [](AnimationClip&) {}, {0.0f, 1.0f}},
        {"reference keys at 0 and 1 s at 60 frames a second hold the last for a frame",
         [](AnimationClip& clip) {
             PPtrCurve curve = Samples::ReferenceCurve("Face", 2, 1000);
             curve.curve[1].time = 1.0f;
             clip.GetStored().m_PPtrCurves.push_back(curve);
         },
         {0.0f, 1.0f + 1.0f / 60.0f}},
        {"events at 0.5 and 2 s",
         [](AnimationClip& clip) {
             clip.GetStored().m_Events.push_back(EventAt(0.5f));
             clip.GetStored().m_Events.push_back(EventAt(2.0f));
         },
         {0.5f, 2.0f}},
        {"a float key at -1 s and a position curve ending at 3 s",
         [](AnimationClip& clip) {
             clip.GetStored().m_FloatCurves.push_back(AnimatorCurve("m_Intensity", -1.0f));
             Vector3Curve position = Samples::VectorCurve("Root", 2, 1.0f);
             position.curve.GetKeys()[1].time = 3.0f;
             clip.GetStored().m_PositionCurves.push_back(position);
         },
         {-1.0f, 3.0f}},
        {"a curve without keys counts for nothing",
         [](AnimationClip& clip) { clip.GetStored().m_RotationCurves.push_back(QuaternionCurve()); },
         {0.0f, 1.0f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        AnimationClip& clip = NewClip();
        if (row.fill)
        {
            row.fill(clip);
            clip.AwakeAfterLoad(0);
        }
        EXPECT_EQ(clip.GetRange(), row.range);
    }

    // The range is cached until the next load.
    AnimationClip& clip = NewClip();
    clip.AwakeAfterLoad(0);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
    clip.GetStored().m_Events.push_back(EventAt(4.0f));
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
    clip.AwakeAfterLoad(0);
    EXPECT_EQ(clip.GetRange(), std::make_pair(4.0f, 4.0f));
}

TEST_F(AnimationClipTest, ClipReadsOlderDataAndAnswersFromItsMuscleClip)
{
    RunChecks({
        {"version 4 reads the animator's motion curves as root curves; version 5 keeps them",
         [this] {
             for (int version : {4, 5})
             {
                 SCOPED_TRACE(version);
                 OldClipForm stored;
                 stored.version = version;
                 stored.floatCurves.push_back(AnimatorCurve("MotionQ.w"));
                 FloatCurve light = AnimatorCurve("MotionT.x");
                 light.classID = 108;
                 stored.floatCurves.push_back(light);
                 AnimationClip& clip = NewClip();
                 ASSERT_TRUE(ReadStoredForm(clip, stored));
                 ASSERT_EQ(clip.GetStored().m_FloatCurves.size(), 2u);
                 EXPECT_EQ(clip.GetStored().m_FloatCurves[0].attribute, version == 4 ? "RootQ.w" : "MotionQ.w");
                 EXPECT_EQ(clip.GetStored().m_FloatCurves[1].attribute, "MotionT.x") << "only the animator's curves";
             }
         }},
        {"version 4 with a humanoid curve keeps its motion curves",
         [this] {
             OldClipForm stored;
             stored.version = 4;
             stored.floatCurves.push_back(AnimatorCurve("MotionQ.w"));
             stored.floatCurves.push_back(AnimatorCurve("Left Arm Down-Up"));
             AnimationClip& clip = NewClip();
             ASSERT_TRUE(ReadStoredForm(clip, stored));
             EXPECT_EQ(clip.GetStored().m_FloatCurves[0].attribute, "MotionQ.w");
             EXPECT_TRUE(clip.AnimatesHumanoid());
         }},
        {"version 5 without m_AnimationType is legacy; with type 2 it is not; version 6 ignores the field",
         [this] {
             struct Case
             {
                 int version;
                 bool store;
                 int32_t type;
                 bool legacy;
             };
             for (const Case& c : {Case{5, false, 0, true}, Case{5, true, 2, false}, Case{5, true, 1, true}, Case{6, true, 1, false}})
             {
                 SCOPED_TRACE(testing::Message() << c.version << " " << c.store << " " << c.type);
                 OldClipForm stored;
                 stored.version = c.version;
                 stored.storeAnimationType = c.store;
                 stored.animationType = c.type;
                 AnimationClip& clip = NewClip();
                 ASSERT_TRUE(ReadStoredForm(clip, stored));
                 EXPECT_EQ(clip.IsLegacy(), c.legacy);
             }
         }},
        {"m_UseCompression set with a compressed list reads as a compressed clip and expands",
         [this] {
             QuaternionCurveSet original;
             original.push_back(Samples::RotationCurve("Root/Arm", 5));
             OldClipForm stored;
             stored.compressedName = "m_UseCompression";
             stored.compressed = true;
             CompressRotationCurves(original, stored.compressedRotations, "Old", 0);
             QuaternionCurveSet expected;
             ExpandRotationCurves(stored.compressedRotations, expected, "Old", 0);
             AnimationClip& clip = NewClip();
             ASSERT_TRUE(ReadStoredForm(clip, stored));
             EXPECT_TRUE(clip.GetStored().m_Compressed);
             ExpectSameSet(clip.GetStored().m_RotationCurves, expected);
             EXPECT_EQ(clip.GetStored().m_RotationCurves[0].curve.GetKeyCount(), 5);
         }},
        {"a value array of eight values appends a position, a rotation and an animator binding",
         [this] {
             MuscleClipForm stored;
             Samples::MuscleClip(stored.records, Samples::MuscleClipShape{0, 0, 0, 8});
             stored.records.m_ClipBindingConstant = AnimationClipBindingConstant();
             kinetra::ValueArrayConstant& values = *stored.records.m_MuscleClip.GetRecord()->m_Clip->m_Binding;
             const char* const plugs[] = {"PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "Speed"};
             for (uint32_t i = 0; i < 8; ++i)
             {
                 values.m_ValueArray[i].m_ID = i < 3 ? 0xA0u : i < 7 ? 0xB0u : 7u;
                 values.m_ValueArray[i].m_TypeID = NameId(plugs[i]);
             }
             AnimationClip& clip = NewClip();
             ASSERT_TRUE(ReadStoredForm(clip, stored));
             const dynamic_array<GenericBinding>& bindings = clip.GetStored().m_ClipBindingConstant.genericBindings;
             ASSERT_EQ(bindings.size(), 3u);
             const uint32_t expected[3][3] = {{0xA0u, 1, 4}, {0xB0u, 2, 4}, {0, 7, 95}};
             for (int b = 0; b < 3; ++b)
             {
                 SCOPED_TRACE(b);
                 EXPECT_EQ(bindings[b].path, expected[b][0]);
                 EXPECT_EQ(bindings[b].attribute, expected[b][1]);
                 EXPECT_EQ(bindings[b].classID, expected[b][2]);
                 EXPECT_EQ(bindings[b].script + bindings[b].customType + bindings[b].isPPtrCurve, 0);
             }
             EXPECT_TRUE(clip.AnimatesHumanoid()) << "an animator binding with a muscle clip";
         }},
        {"speeds (3, 0, 4) and angular speed 2 give a turn-adjusted speed of 10",
         [this] {
             AnimationClip& clip = NewClip();
             GiveMuscleClip(clip, kinetra::math::float4(3.0f, 0.0f, 4.0f, 0.0f), 2.0f);
             EXPECT_EQ(clip.GetTurnAdjustedSpeed(), 10.0f);
             EXPECT_EQ(clip.GetAverageSpeed(), Vector3f(3.0f, 0.0f, 4.0f));
             EXPECT_FLOAT_EQ(clip.GetMuscleDuration(), 1.8f);
             EXPECT_TRUE(clip.HasLoopTime());
         }},
        {"a legacy clip read without a muscle clip answers 0 everywhere, though readers give it a record",
         [this] {
             AnimationClip& source = NewClip("Legacy");
             source.GetStored().m_Legacy = true;
             GiveMuscleClip(source, kinetra::math::float4(3.0f, 0.0f, 4.0f, 0.0f), 2.0f);
             source.GetStored().m_MuscleClip.SetStoredSize(0);
             dynamic_array<uint8_t> bytes = ClipObjectStream::Write(source);
             AnimationClip& clip = NewClip();
             ASSERT_TRUE(ClipObjectStream::Read(clip, bytes));
             ASSERT_NE(clip.GetStored().m_MuscleClip.GetRecord(), nullptr);
             EXPECT_TRUE(clip.IsLegacy());
             EXPECT_EQ(clip.GetMuscleClip(), nullptr);
             EXPECT_EQ(clip.GetMuscleDuration(), 0.0f);
             EXPECT_EQ(clip.GetAverageSpeed(), Vector3f(0.0f, 0.0f, 0.0f));
             EXPECT_EQ(clip.GetAverageAngularSpeed(), 0.0f);
             EXPECT_EQ(clip.GetTurnAdjustedSpeed(), 0.0f);
             EXPECT_FALSE(clip.HasLoopTime());
             EXPECT_FALSE(clip.AnimatesHumanoid());
         }},
    });
}

TEST_F(AnimationClipTest, UsersHearOfLoadsRealRenamesAndDeletion)
{
    AnimationClip& clip = NewClip("Walk");
    ClipUserProbe& first = NewUser("first");
    ClipUserProbe& second = NewUser("second");
    clip.AddObjectUser(first.users);
    clip.AddObjectUser(second.users);
    m_Heard.clear();

    clip.SetName("Walk");
    EXPECT_TRUE(m_Heard.empty()) << "the same name is no change";
    clip.SetName("Run");
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Modify:second", "Modify:first"})) << "last user first";
    EXPECT_STREQ(clip.GetName(), "Run");
    m_Heard.clear();

    // Loading tells the users and the legacy module's callback, with the clip's dependent states.
    static std::vector<std::pair<AnimationClip*, ListNode<AnimationState>*>> s_Callbacks;
    s_Callbacks.clear();
    AnimationClip::SetClipChangedCallback([](AnimationClip* changed, ListNode<AnimationState>& states) { s_Callbacks.emplace_back(changed, &states); });
    AnimationState playing, alsoPlaying;
    playing.GetClipNode().InsertBefore(clip.GetDependentStates());
    alsoPlaying.GetClipNode().InsertBefore(clip.GetDependentStates());
    clip.AwakeAfterLoad(0);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Modify:second", "Modify:first"}));
    ASSERT_EQ(s_Callbacks.size(), 1u);
    EXPECT_EQ(s_Callbacks[0].first, &clip);
    EXPECT_EQ(s_Callbacks[0].second, &clip.GetDependentStates());
    m_Heard.clear();

    // Deleting: the callback with no clip, the states unlinked, the users told and unlinked.
    dynamic_array<InstanceID> clips(kMemTempAlloc);
    clip.CollectClips(clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], clip.GetInstanceID());
    Forget(clip);
    Delete(clip);
    AnimationClip::SetClipChangedCallback(nullptr);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Delete:second", "Delete:first"}));
    ASSERT_EQ(s_Callbacks.size(), 2u);
    EXPECT_EQ(s_Callbacks[1].first, nullptr);
    EXPECT_FALSE(playing.GetClipNode().IsLinked());
    EXPECT_FALSE(alsoPlaying.GetClipNode().IsLinked());
    EXPECT_EQ(first.users.size(), 0u);
    EXPECT_EQ(second.users.size(), 0u);
}

TEST_F(AnimationClipTest, ReleasingTheMuscleClipFreesItsBlocksAndBindings)
{
    AnimationClip& clip = NewClip();
    GiveMuscleClip(clip, kinetra::math::float4(1.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    clip.GetStored().m_ClipBindingConstant.genericBindings.push_back(GenericBinding());
    ASSERT_NE(clip.GetMuscleClip(), nullptr);
    ASSERT_NE(clip.GetStored().m_MuscleClip.GetAllocator().GetHead(), nullptr);
    clip.ReleaseMuscleClip();
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    EXPECT_EQ(clip.GetStored().m_MuscleClip.GetRecord(), nullptr);
    EXPECT_EQ(clip.GetStored().m_MuscleClip.GetStoredSize(), 0u);
    EXPECT_EQ(clip.GetStored().m_MuscleClip.GetAllocator().GetHead(), nullptr);
    EXPECT_EQ(clip.GetStored().m_ClipBindingConstant.genericBindings.capacity(), 0u);
}

TEST(GenericChannelNames, NamesMapToTheirChannels)
{
    const struct
    {
        const char* name;
        int32_t channel;
    } rows[] = {{"MotionT.x", 0}, {"RootQ.w", 13}, {"LeftFootT.x", 14}, {"RightHandQ.w", 41}, {"Spine Front-Back", 42},
                {"LeftHand.Thumb.1 Stretched", 94}, {"RightHand.Little.3 Stretched", 133}, {"SpineTDOF.x", 134},
                {"RightShoulderTDOF.z", 154}, {"Nothing", -1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kinetra::FindMuscleIndex(NameId(row.name)), row.channel);
        if (row.channel >= 0)
        {
            EXPECT_STREQ(kinetra::GetMuscleChannelName(row.channel), row.name);
        }
    }
}
