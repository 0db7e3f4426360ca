// The clip through the streamed reader, the swapped reader, the writer and the remapper: the rotation
// lists of a compressed clip, the option that leaves the compressed list out, the exact layout,
// lists read over longer ones, both byte orders, and data cut short or counting past its end.
#include <algorithm>
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "tests/Animation/AnimationTestSupport.h"
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"

using namespace ClipFormatTest;
using namespace ClipObjectStream;
namespace Samples = ClipFormatSamples;

namespace
{
    class AnimationClipTransferTest : public AnimationClipTest
    {
    protected:
        // Every list and setting away from its default, a muscle clip and two events.
        AnimationClip& FullClip(const char* name = "Full")
        {
            AnimationClip& clip = NewClip(name);
            AnimationClipStoredFields& s = clip.GetStored();
            const ClipFormatRecords records = Samples::Clip(2, 3);
            s.m_Legacy = true;
            s.m_UseHighQualityCurve = false;
            s.m_RotationCurves = records.m_RotationCurves;
            s.m_EulerCurves = records.m_EulerCurves;
            s.m_PositionCurves = records.m_PositionCurves;
            s.m_ScaleCurves = records.m_ScaleCurves;
            s.m_FloatCurves = records.m_FloatCurves;
            s.m_PPtrCurves = records.m_PPtrCurves;
            s.m_SampleRate = 30.0f;
            s.m_WrapMode = 2;
            s.m_Bounds = AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.25f, 0.125f));
            MuscleClipRecords muscle;
            Samples::MuscleClip(muscle, Samples::MuscleClipShape{2, 1, 3, 1});
            s.m_MuscleClip.Swap(muscle.m_MuscleClip);
            s.m_ClipBindingConstant = records.m_ClipBindingConstant;
            for (int i = 0; i < 2; ++i)
            {
                AnimationEvent event;
                event.time = 0.5f + float(i);
                event.functionName = i == 0 ? "Step" : "Land";
                event.data = "dust";
                event.objectReferenceParameter.SetInstanceID(1200 + i);
                event.floatParameter = 0.75f;
                event.intParameter = -3 + i;
                event.messageOptions = 1;
                s.m_Events.push_back(event);
            }
            return clip;
        }

        static void ExpectSameEvents(const AnimationEventList& a, const AnimationEventList& b)
        {
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(a[i].time, b[i].time);
                EXPECT_EQ(a[i].functionName, b[i].functionName);
                EXPECT_EQ(a[i].data, b[i].data);
                EXPECT_EQ(a[i].objectReferenceParameter, b[i].objectReferenceParameter);
                EXPECT_EQ(a[i].floatParameter, b[i].floatParameter);
                EXPECT_EQ(a[i].intParameter, b[i].intParameter);
                EXPECT_EQ(a[i].messageOptions, b[i].messageOptions);
            }
        }

        static void ExpectSameClip(const AnimationClip& x, const AnimationClip& y)
        {
            const AnimationClipStoredFields& a = x.GetStored();
            const AnimationClipStoredFields& b = y.GetStored();
            EXPECT_STREQ(x.GetName(), y.GetName());
            EXPECT_EQ(a.m_Legacy, b.m_Legacy);
            EXPECT_EQ(a.m_Compressed, b.m_Compressed);
            EXPECT_EQ(a.m_UseHighQualityCurve, b.m_UseHighQualityCurve);
            ExpectSameSet(a.m_RotationCurves, b.m_RotationCurves);
            ExpectSameSet(a.m_EulerCurves, b.m_EulerCurves);
            ExpectSameSet(a.m_PositionCurves, b.m_PositionCurves);
            ExpectSameSet(a.m_ScaleCurves, b.m_ScaleCurves);
            ExpectSameSet(a.m_FloatCurves, b.m_FloatCurves);
            ExpectSameSet(a.m_PPtrCurves, b.m_PPtrCurves);
            EXPECT_EQ(a.m_SampleRate, b.m_SampleRate);
            EXPECT_EQ(a.m_WrapMode, b.m_WrapMode);
            EXPECT_EQ(std::memcmp(&a.m_Bounds, &b.m_Bounds, sizeof(AABB)), 0);
            EXPECT_EQ(a.m_MuscleClip.GetStoredSize(), b.m_MuscleClip.GetStoredSize());
            ASSERT_EQ(a.m_MuscleClip.Get() != nullptr, b.m_MuscleClip.Get() != nullptr);
            if (a.m_MuscleClip.Get() != nullptr)
                ExpectSameRecord(*a.m_MuscleClip.Get(), *b.m_MuscleClip.Get());
            ExpectSameRecord(a.m_ClipBindingConstant, b.m_ClipBindingConstant);
            ExpectSameEvents(a.m_Events, b.m_Events);
        }
    };
}

TEST_F(AnimationClipTransferTest, StreamedTransfersKeepTheClipsFormInEveryBackend)
{
    RunChecks({
        {"a compressed clip goes through the streamed pair with its rotations decompressed and no plain list",
         [this] {
             AnimationClip& source = FullClip();
             source.GetStored().m_Compressed = true;
             dynamic_array<uint8_t> bytes = Write(source);
             // The plain rotation list right after the name and the four bytes of flags is empty.
             const size_t rotationsAt = 4 + 4 + 4;
             ASSERT_GT(bytes.size(), rotationsAt + 4);
             EXPECT_EQ(bytes[rotationsAt] | bytes[rotationsAt + 1] | bytes[rotationsAt + 2] | bytes[rotationsAt + 3], 0);
             AnimationClip& read = NewClip("Read");
             ASSERT_TRUE(Read(read, bytes));
             CompressedAnimationCurveSet compressed;
             CompressRotationCurves(source.GetStored().m_RotationCurves, compressed, "Full", 0);
             QuaternionCurveSet expected;
             ExpandRotationCurves(compressed, expected, "Full", 0);
             ExpectSameSet(read.GetStored().m_RotationCurves, expected);
             EXPECT_EQ(read.GetStored().m_RotationCurves.size(), 2u);
             EXPECT_TRUE(read.GetStored().m_Compressed);
         }},
        {"the option 0x2000000 leaves a compressed clip's compressed list out, and a read with it keeps no rotations",
         [this] {
             AnimationClip& source = FullClip();
             source.GetStored().m_Compressed = true;
             const dynamic_array<uint8_t> whole = Write(source);
             dynamic_array<uint8_t> without = Write(source, kTransferOmitCompressedRotations);
             CompressedAnimationCurveSet compressed;
             CompressRotationCurves(source.GetStored().m_RotationCurves, compressed, "Full", 0);
             StoredBytes list(false);
             list.Set(compressed);
             EXPECT_EQ(without.size() + list.Bytes().size(), whole.size());
             AnimationClip& read = NewClip("Read");
             ASSERT_TRUE(Read(read, without, kTransferOmitCompressedRotations));
             EXPECT_TRUE(read.GetStored().m_RotationCurves.empty());
             ExpectSameSet(read.GetStored().m_PositionCurves, source.GetStored().m_PositionCurves);
             // The type tree leaves the node out as well.
             TypeTree withTree, withoutTree;
             BuildTree(source, withTree);
             BuildTree(source, withoutTree, kTransferOmitCompressedRotations);
             std::string a, b;
             DescribeTypeTreeNode(withTree.Root(), 0, a);
             DescribeTypeTreeNode(withoutTree.Root(), 0, b);
             EXPECT_NE(a.find("m_CompressedRotationCurves"), std::string::npos);
             EXPECT_EQ(b.find("m_CompressedRotationCurves"), std::string::npos);
         }},
        {"an empty clip writes the layout byte for byte",
         [this] {
             AnimationClip& clip = NewClip("E");
             StoredBytes expected(false);
             expected.Text(std::string("E")).U8(0).U8(0).U8(1).Align();
             for (int list = 0; list < 7; ++list)
                 expected.I32(0);
             expected.F32(60.0f).I32(0);
             for (int i = 0; i < 6; ++i)
                 expected.F32(0.0f);
             expected.MuscleClip(0, kinetra::ClipMuscleConstant()).I32(0).I32(0).I32(0);
             EXPECT_EQ(Bytes(Write(clip)), Bytes(expected.Bytes()));
             EXPECT_EQ(clip.GetMuscleClip(), nullptr) << "the default record written is no muscle clip";
         }},
        {"a whole clip writes the hand-written layout, and reads back the same in both byte orders",
         [this] {
             AnimationClip& source = FullClip();
             dynamic_array<uint8_t> written = Write(source);
             StoredBytes little(false), big(true);
             little.WholeClip(source);
             big.WholeClip(source);
             EXPECT_EQ(Bytes(written), Bytes(little.Bytes()));
             AnimationClip& fromLittle = NewClip("x");
             AnimationClip& fromBig = NewClip("y");
             ASSERT_TRUE(Read(fromLittle, little.Bytes()));
             ASSERT_TRUE(ReadSwapped(fromBig, big.Bytes()));
             ExpectSameClip(fromLittle, source);
             ExpectSameClip(fromBig, fromLittle);
             // And the type-tree reader over the clip's own tree.
             AnimationClip& matched = NewClip("z");
             TypeTree tree;
             BuildTree(source, tree);
             ASSERT_TRUE(MatchRead(matched, written, tree));
             ExpectSameClip(matched, source);
         }},
        {"lists stored shorter than the clip's shrink to the stored count",
         [this] {
             AnimationClip& longer = FullClip("Longer");
             AnimationClip& shorter = NewClip("Shorter");
             shorter.GetStored().m_PositionCurves.push_back(Samples::VectorCurve("One", 2, 1.0f));
             shorter.GetStored().m_Events.push_back(longer.GetStored().m_Events[1]);
             dynamic_array<uint8_t> bytes = Write(shorter);
             ASSERT_TRUE(Read(longer, bytes));
             EXPECT_EQ(longer.GetStored().m_PositionCurves.size(), 1u);
             EXPECT_TRUE(longer.GetStored().m_RotationCurves.empty());
             ExpectSameEvents(longer.GetStored().m_Events, shorter.GetStored().m_Events);
             EXPECT_STREQ(longer.GetName(), "Shorter");
         }},
        {"the remapper visits the float and reference curves' references, the binding table and the event objects",
         [this] {
             AnimationClip& clip = FullClip();
             TableRemapFunctor remap;
             for (InstanceID id : {14, 1000, 1002, 1004, 1100, 1102, 1104, 1200, 1201})
                 remap.table[id] = id + 1;
             PPtrRemapper remapper(remap, true);
             TransferObject(clip, remapper);
             // Two float-curve scripts, two reference curves of three keys and a script each, two
             // binding scripts and two mapped objects, two event objects: nothing else.
             ASSERT_EQ(remap.seen.size(), 16u);
             for (size_t i = 0; i < remap.seen.size(); ++i)
             {
                 const bool bindingTable = i >= 10 && i < 14;
                 EXPECT_EQ(remap.seen[i].second & kTransferMetaHidden, bindingTable ? 0 : kTransferMetaHidden) << i;
             }
             const AnimationClipStoredFields& s = clip.GetStored();
             EXPECT_EQ(s.m_FloatCurves[1].script.GetInstanceID(), 15);
             EXPECT_EQ(s.m_PPtrCurves[0].curve[2].value.GetInstanceID(), 1005);
             EXPECT_EQ(s.m_ClipBindingConstant.pptrCurveMapping[1].GetInstanceID(), 1101);
             EXPECT_EQ(s.m_Events[0].objectReferenceParameter.GetInstanceID(), 1201);
             EXPECT_EQ(s.m_Events[1].objectReferenceParameter.GetInstanceID(), 1202);
         }},
    });
}

TEST_F(AnimationClipTransferTest, DataCutShortOrCountingPastItsEndIsRefusedAndChangesNothing)
{
    AnimationClip& source = FullClip("Source");
    const AnimationClipStoredFields& s = source.GetStored();
    TypeTree tree;
    ClipObjectStream::BuildTree(source, tree);
    // Where each list's count lies: after the name and the flags, list by list; the binding table
    // and the events from the end.
    auto length = [](auto fill) {
        StoredBytes part(false);
        fill(part);
        return part.Bytes().size();
    };
    std::vector<size_t> counts;
    size_t at = 12 + 4;
    counts.push_back(at);
    at += length([&](StoredBytes& b) { b.Set(s.m_RotationCurves); });
    counts.push_back(at);
    at += 4;
    for (const Vector3CurveSet* set : {&s.m_EulerCurves, &s.m_PositionCurves, &s.m_ScaleCurves})
    {
        counts.push_back(at);
        at += length([&](StoredBytes& b) { b.Set(*set); });
    }
    counts.push_back(at);
    at += length([&](StoredBytes& b) { b.Set(s.m_FloatCurves); });
    counts.push_back(at);
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        StoredBytes stored(bigEndian);
        stored.WholeClip(source);
        const dynamic_array<uint8_t>& whole = stored.Bytes();
        const size_t events = whole.size() - length([&](StoredBytes& b) { b.Events(s.m_Events); });
        const size_t bindings = events - length([&](StoredBytes& b) { b.Record(s.m_ClipBindingConstant); });
        std::vector<dynamic_array<uint8_t>> inputs;
        for (size_t cut : {size_t(2), size_t(9), size_t(40), whole.size() / 3, whole.size() / 2, whole.size() - 9, whole.size() - 1})
        {
            inputs.emplace_back(kMemTempAlloc);
            inputs.back().assign(whole.begin(), whole.begin() + cut);
        }
        std::vector<size_t> hostile = counts;
        hostile.push_back(bindings);
        hostile.push_back(events);
        for (size_t count : hostile)
        {
            inputs.push_back(whole);
            for (size_t b = 0; b < 4; ++b)
                inputs.back()[count + b] = 0x7F;
        }
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            SCOPED_TRACE(i);
            for (int reader = 0; reader < (bigEndian ? 1 : 2); ++reader)
            {
                SCOPED_TRACE(reader);
                AnimationClip& target = FullClip("Target");
                dynamic_array<uint8_t> bytes = inputs[i];
                m_Log.Clear();
                const bool ok = bigEndian ? ReadSwapped(target, bytes) : reader == 0 ? Read(target, bytes) : ClipObjectStream::MatchRead(target, bytes, tree);
                EXPECT_FALSE(ok);
                ExpectSameClip(target, FullClip("Target"));
                EXPECT_NE(m_Log.Text().find("is corrupted!"), std::string::npos);
            }
        }
    }
}
