// The clip's curve records: their type trees against the stored layout, the stream layout in both
// byte orders, round trips through every backend, and how a set is read over what it held.
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"

using namespace ClipFormatTest;
using namespace ClipFormatSamples;

namespace
{
    const std::string kQuaternion = "Quaternionf(x:float,y:float,z:float,w:float)";
    const std::string kVector = "Vector3f(x:float,y:float,z:float)";
    const std::string kString = "string(Array:Array[4001](size:int,data:char))";
    const std::string kReference = "(m_FileID:int[1],m_PathID:SInt64[1])";

    std::string CurveTree(const std::string& value)
    {
        return "curve:AnimationCurve v2(m_Curve:vector[1](Array:Array(size:int,data:Keyframe(time:float,value:" + value +
               ",inSlope:" + value + ",outSlope:" + value + "))),m_PreInfinity:int[1],m_PostInfinity:int[1],m_RotationOrder:int[1])";
    }

    template<class T>
    std::string TreeOf(T value, int32_t* keyBytes = nullptr, const char* keyPath = nullptr)
    {
        TypeTree tree;
        BuildTree(value, tree);
        if (keyBytes != nullptr)
            *keyBytes = TypeTree::FindNodeByPath(tree.Root(), keyPath).GetNode().m_ByteSize;
        return DescribeTypeTree(tree);
    }
}

TEST(CurveSets, TypeTreesOfTheFourRecordsGiveTheStoredLayout)
{
    const std::string identity = "attribute:" + kString + ",path:" + kString + ",classID:int,script:PPtr<MonoScript>" + kReference;
    int32_t quaternionKey = 0, vectorKey = 0, floatKey = 0, referenceKey = 0;
    const struct
    {
        const char* record;
        std::string tree;
        std::string expected;
        int32_t keyBytes;
        int32_t expectedKeyBytes;
    } cases[] = {
        {"QuaternionCurve", TreeOf(QuaternionCurve(), &quaternionKey, "curve.m_Curve.Array.data"),
         "Base:QuaternionCurve[8000](" + CurveTree(kQuaternion) + ",path:" + kString + ")", quaternionKey, 52},
        {"Vector3Curve", TreeOf(Vector3Curve(), &vectorKey, "curve.m_Curve.Array.data"),
         "Base:Vector3Curve[8000](" + CurveTree(kVector) + ",path:" + kString + ")", vectorKey, 40},
        {"FloatCurve", TreeOf(FloatCurve(), &floatKey, "curve.m_Curve.Array.data"),
         "Base:FloatCurve[8000](" + CurveTree("float") + "," + identity + ")", floatKey, 16},
        {"PPtrCurve", TreeOf(PPtrCurve(), &referenceKey, "curve.Array.data"),
         "Base:PPtrCurve[8000](curve:vector(Array:Array(size:int,data:PPtrKeyframe(time:float,value:PPtr<Object>" + kReference + "))),"
             + identity + ")",
         referenceKey, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.tree, c.expected);
        EXPECT_EQ(c.keyBytes, c.expectedKeyBytes);
    }
}

// The sample clip written by hand in the format's layout: the writer produces exactly those bytes,
// and every reader gives the records back from them, in both byte orders.
TEST(CurveSets, EveryRecordRoundTripsThroughEveryTransferKind)
{
    ClipFormatRecords clip = Clip(3, 4);
    clip.m_RotationCurves.push_back(RotationCurve("Empty", 0));
    clip.m_FloatCurves.push_back(PropertyCurve("", 0, 0));
    StoredBytes little(false), big(true);
    little.Clip(clip);
    big.Clip(clip);
    const dynamic_array<uint8_t>& written = WriteStream(clip);
    ASSERT_EQ(written.size(), little.Bytes().size());
    EXPECT_EQ(std::memcmp(written.data(), little.Bytes().data(), written.size()), 0);

    TypeTree tree;
    BuildTree(clip, tree);
    enum { kStreamed, kSwapped, kMatched, kMatchedBigEndian };
    for (int reader : {kStreamed, kSwapped, kMatched, kMatchedBigEndian})
    {
        SCOPED_TRACE(reader);
        ClipFormatRecords read;
        dynamic_array<uint8_t> bytes = reader == kSwapped || reader == kMatchedBigEndian ? big.Bytes() : little.Bytes();
        bool ok = false;
        if (reader == kStreamed)
            ok = ReadStream<StreamedDataReader>(read, bytes);
        else if (reader == kSwapped)
            ok = ReadStream<SwappedStreamedDataReader>(read, bytes, kSwapEndianess);
        else
            ok = MatchRead(read, bytes, tree, reader == kMatchedBigEndian ? TransferInstructionFlags(kSwapEndianess) : 0);
        EXPECT_TRUE(ok);
        ExpectSameClip(clip, read);
    }

    // The remapper with write-back and an identity map leaves every record as it was.
    TableRemapFunctor identity;
    PPtrRemapper remapper(identity, true);
    ClipFormatRecords remapped = clip;
    remapper.Transfer(remapped, "Base");
    ExpectSameClip(clip, remapped);
}

TEST(CurveSets, TheRemapperVisitsOnlyScriptsAndKeyReferencesUnderTheSetsFlag)
{
    ClipFormatRecords clip = Clip(2, 2);
    clip.m_PPtrCurves[1].script.SetInstanceID(16);
    clip.m_ClipBindingConstant = AnimationClipBindingConstant();
    TableRemapFunctor functor;
    functor.table = {{14, 114}, {1000, 1500}, {16, 116}};
    PPtrRemapper remapper(functor, true);
    remapper.Transfer(clip.m_RotationCurves, "m_RotationCurves", kTransferMetaHidden);
    remapper.Transfer(clip.m_PositionCurves, "m_PositionCurves", kTransferMetaHidden);
    EXPECT_TRUE(functor.seen.empty());
    remapper.Transfer(clip.m_FloatCurves, "m_FloatCurves", kTransferMetaHidden);
    remapper.Transfer(clip.m_PPtrCurves, "m_PPtrCurves", kTransferMetaHidden);
    // The float curves' two scripts, then per reference curve its two keys and its script.
    const std::vector<InstanceID> seen{0, 14, 1000, 1002, 0, 1100, 1102, 16};
    ASSERT_EQ(functor.seen.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(functor.seen[i].first, seen[i]) << i;
        EXPECT_EQ(functor.seen[i].second, kTransferMetaHidden) << i;
    }
    EXPECT_EQ(clip.m_FloatCurves[0].script.GetInstanceID(), 0);
    EXPECT_EQ(clip.m_FloatCurves[1].script.GetInstanceID(), 114);
    EXPECT_EQ(clip.m_PPtrCurves[0].curve[0].value.GetInstanceID(), 1500);
    EXPECT_EQ(clip.m_PPtrCurves[0].curve[1].value.GetInstanceID(), 1002);
    EXPECT_EQ(clip.m_PPtrCurves[1].script.GetInstanceID(), 116);
}

namespace
{
    // Which fields a stored form holds: its type tree is built from a sample element, so the
    // choice is part of the type.
    enum StoredFields
    {
        kStoresPre = 1,
        kStoresPost = 2,
        kStoresOrder = 4,
        kStoresPath = 8,
        kStoresEverything = 15
    };

    // A stored curve that may lack its infinity modes and rotation order.
    template<class T, int Fields>
    struct StoredCurveForm
    {
        typename AnimationCurveTpl<T>::KeyframeContainer keys{kMemAnimation};
        int32_t pre = kWrapPingPong, post = kWrapRepeat, order = 3;

        static const char* GetTypeString() { return "AnimationCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(keys, "m_Curve", kTransferMetaHidden);
            if (Fields & kStoresPre)
                transfer.Transfer(pre, "m_PreInfinity", kTransferMetaHidden);
            if (Fields & kStoresPost)
                transfer.Transfer(post, "m_PostInfinity", kTransferMetaHidden);
            if (Fields & kStoresOrder)
                transfer.Transfer(order, "m_RotationOrder", kTransferMetaHidden);
        }
    };

    // A stored record of the named type: its curve and, unless left out, its path.
    template<class T, const char* const* TypeName, int Fields = kStoresEverything>
    struct StoredRecord
    {
        StoredCurveForm<T, Fields> curve;
        std::string path = "Stored";

        static const char* GetTypeString() { return *TypeName; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(curve, "curve");
            if (Fields & kStoresPath)
                transfer.Transfer(path, "path");
        }
    };
    const char* const kQuaternionCurveName = "QuaternionCurve";
    const char* const kVector3CurveName = "Vector3Curve";
    const char* const kFloatCurveName = "FloatCurve";
    template<int Fields = kStoresEverything>
    using StoredQuaternionCurve = StoredRecord<Quaternionf, &kQuaternionCurveName, Fields>;
    template<int Fields = kStoresEverything>
    using StoredVector3Curve = StoredRecord<Vector3f, &kVector3CurveName, Fields>;
    template<int Fields = kStoresEverything>
    using StoredFloatCurve = StoredRecord<float, &kFloatCurveName, Fields>;

    // A stored reference key whose value is missing (no type) or of another type than PPtr<Object>.
    template<const char* const* ValueType>
    struct StoredReferenceKey
    {
        float time = 2.0f;
        PPtr<Object> value{31};
        static const char* GetTypeString() { return "PPtrKeyframe"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(time, "time");
            if (*ValueType != nullptr)
                transfer.TransferWithTypeString(value, "value", *ValueType);
        }
    };
    template<const char* const* ValueType>
    struct StoredReferenceCurve
    {
        std::vector<StoredReferenceKey<ValueType>> curve{2};
        static const char* GetTypeString() { return "PPtrCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.Transfer(curve, "curve"); }
    };
    const char* const kNoValue = nullptr;
    const char* const kSpriteValue = "PPtr<Sprite>";

    template<const char* const* ValueType>
    void ExpectKeysWithoutReference()
    {
        std::vector<StoredReferenceCurve<ValueType>> stored(1);
        PPtrCurveSet target{ReferenceCurve("Old", 2, 70)};
        EXPECT_TRUE(MatchReadStoredForm(stored, target));
        ASSERT_EQ(target[0].curve.size(), 2u);
        for (const PPtrKeyframe& key : target[0].curve)
        {
            EXPECT_EQ(key.time, 2.0f);
            EXPECT_EQ(key.value.GetInstanceID(), 0);
        }
        EXPECT_EQ(target[0].path, "Old"); // not stored: kept
    }

    template<class Set>
    void ExpectEmptiedByAnEmptySet(Set target)
    {
        ASSERT_FALSE(target.empty());
        Set streamed = target;
        Set stored;
        EXPECT_TRUE(MatchReadStoredForm(stored, target));
        EXPECT_TRUE(target.empty());
        dynamic_array<uint8_t> bytes = WriteStream(stored);
        EXPECT_EQ(bytes.size(), 4u);
        EXPECT_TRUE(ReadStream<StreamedDataReader>(streamed, bytes));
        EXPECT_TRUE(streamed.empty());
    }

    template<class Stored, class Record>
    void ExpectMissingModesKept(int pre, int post, int order)
    {
        CurveSet<Stored> stored(1);
        CurveSet<Record> target;
        EXPECT_TRUE(MatchReadStoredForm(stored, target));
        ASSERT_EQ(target.size(), 1u);
        EXPECT_EQ(target[0].curve.GetPreInfinity(), pre);
        EXPECT_EQ(target[0].curve.GetPostInfinity(), post);
        EXPECT_EQ(target[0].curve.GetRotationOrder(), order);
        EXPECT_EQ(target[0].path, "Stored");
    }

    template<class Stored, class Record>
    void ExpectKeylessRange()
    {
        CurveSet<Record> target(2);
        for (Record& record : target)
            record.curve.GetKeys().resize_initialized(3);
        CurveSet<Stored> stored(2);
        EXPECT_TRUE(MatchReadStoredForm(stored, target));
        ASSERT_EQ(target.size(), 2u);
        for (const Record& record : target)
        {
            EXPECT_EQ(record.curve.GetKeyCount(), 0);
            EXPECT_EQ(record.curve.GetTimeRange(), std::make_pair(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()));
        }
    }
}

TEST(CurveSets, ReadingASetOverWhatItHeld)
{
    RunChecks({
        {"a set stored with zero elements empties the array",
         [] {
             ExpectEmptiedByAnEmptySet(QuaternionCurveSet{RotationCurve("A", 2), RotationCurve("B", 1)});
             ExpectEmptiedByAnEmptySet(Vector3CurveSet{VectorCurve("A", 2, 1.0f)});
             ExpectEmptiedByAnEmptySet(FloatCurveSet{PropertyCurve("A", 1, 3)});
             ExpectEmptiedByAnEmptySet(PPtrCurveSet{ReferenceCurve("A", 2, 10)});
         }},
        {"a record without m_RotationOrder keeps 4",
         [] {
             const int fields = kStoresPre | kStoresPost | kStoresPath;
             ExpectMissingModesKept<StoredQuaternionCurve<fields>, QuaternionCurve>(kWrapPingPong, kWrapRepeat, 4);
             ExpectMissingModesKept<StoredVector3Curve<fields>, Vector3Curve>(kWrapPingPong, kWrapRepeat, 4);
             ExpectMissingModesKept<StoredFloatCurve<fields>, FloatCurve>(kWrapPingPong, kWrapRepeat, 4);
         }},
        {"a record without m_PreInfinity or m_PostInfinity keeps 2",
         [] {
             ExpectMissingModesKept<StoredQuaternionCurve<kStoresPost | kStoresOrder | kStoresPath>, QuaternionCurve>(kWrapClamp, kWrapRepeat, 3);
             ExpectMissingModesKept<StoredVector3Curve<kStoresPre | kStoresOrder | kStoresPath>, Vector3Curve>(kWrapPingPong, kWrapClamp, 3);
             ExpectMissingModesKept<StoredFloatCurve<kStoresOrder | kStoresPath>, FloatCurve>(kWrapClamp, kWrapClamp, 3);
         }},
        {"a curve without keys has the range (+infinity, -infinity)",
         [] {
             ExpectKeylessRange<StoredQuaternionCurve<>, QuaternionCurve>();
             ExpectKeylessRange<StoredVector3Curve<>, Vector3Curve>();
             ExpectKeylessRange<StoredFloatCurve<>, FloatCurve>();
         }},
        {"a PPtrCurve key holds the instance id of its reference after reading",
         [] {
             // The file "level0" refers to objects of its own (file id 0) and of its one external
             // file (file id 1), as the content tools convert them.
             ContentIdentifiers identifiers;
             identifiers.SetObjectLocation(4242, "level0", 7);
             identifiers.SetObjectLocation(5150, "sharedassets0.assets", 9);
             std::vector<std::string> externals{"sharedassets0.assets"};
             IPersistentManager* previous = GetIPersistentManager();
             SetIPersistentManager(&identifiers);
             identifiers.BeginFile("level0", &externals, false);
             StoredBytes stored(false);
             stored.I32(1).I32(3);
             stored.F32(0.0f).I32(0).I64(7).F32(0.5f).I32(1).I64(9).F32(1.0f).I32(5).I64(3);
             stored.Text(std::string("m_Sprite")).Text(std::string("Face")).I32(212).I32(1).I64(9);
             PPtrCurveSet target{ReferenceCurve("Old", 3, 70)};
             PPtrCurveSet matched = target;
             const bool streamedRead = ReadStream<StreamedDataReader>(target, stored.Bytes(), kReadWriteFromSerializedFile);
             TypeTree tree;
             BuildTree(target, tree);
             const bool matchedRead = MatchRead(matched, stored.Bytes(), tree, kReadWriteFromSerializedFile);
             // Written again, the resolved keys give their pairs back; the unresolved one is null.
             const dynamic_array<uint8_t> rewritten = WriteStream(target, kReadWriteFromSerializedFile);
             identifiers.EndFile();
             SetIPersistentManager(previous);
             EXPECT_TRUE(streamedRead);
             EXPECT_TRUE(matchedRead);
             for (const PPtrCurveSet* read : {&target, &matched})
             {
                 ASSERT_EQ(read->size(), 1u);
                 const PPtrCurve& curve = (*read)[0];
                 ASSERT_EQ(curve.curve.size(), 3u);
                 EXPECT_EQ(curve.curve[0].value.GetInstanceID(), 4242);
                 EXPECT_EQ(curve.curve[1].value.GetInstanceID(), 5150);
                 // The third names a file the file does not list: none, not the id the key held.
                 EXPECT_EQ(curve.curve[2].value.GetInstanceID(), 0);
                 EXPECT_EQ(curve.script.GetInstanceID(), 5150);
                 EXPECT_EQ(curve.path, "Face");
             }
             StoredBytes expected(false);
             expected.I32(1).I32(3);
             expected.F32(0.0f).I32(0).I64(7).F32(0.5f).I32(1).I64(9).F32(1.0f).I32(0).I64(0);
             expected.Text(std::string("m_Sprite")).Text(std::string("Face")).I32(212).I32(1).I64(9);
             ASSERT_EQ(rewritten.size(), expected.Bytes().size());
             EXPECT_EQ(std::memcmp(rewritten.data(), expected.Bytes().data(), rewritten.size()), 0);
         }},
        {"a PPtrCurve key whose value is not stored, or stored as another type, reads as no reference",
         [] {
             ExpectKeysWithoutReference<&kNoValue>();
             ExpectKeysWithoutReference<&kSpriteValue>();
         }},
        {"reading over a longer array drops the extra records",
         [] {
             QuaternionCurveSet target{RotationCurve("A", 1), RotationCurve("B", 2), RotationCurve("C", 3), RotationCurve("D", 4)};
             QuaternionCurveSet stored{RotationCurve("X", 2), RotationCurve("Y", 0)};
             dynamic_array<uint8_t> bytes = WriteStream(stored);
             QuaternionCurveSet matched = target;
             EXPECT_TRUE(ReadStream<StreamedDataReader>(target, bytes));
             EXPECT_TRUE(MatchReadStoredForm(stored, matched));
             ExpectSameSet(stored, target);
             ExpectSameSet(stored, matched);
         }},
        {"reading over a shorter array keeps and overwrites its records",
         [] {
             typedef StoredVector3Curve<kStoresPre | kStoresPost | kStoresOrder> WithoutPath;
             CurveSet<WithoutPath> stored(3);
             for (WithoutPath& record : stored)
                 record.curve.keys.push_back(KeyframeTpl<Vector3f>(0.25f, Vector3f(1.0f, 2.0f, 3.0f)));
             Vector3CurveSet target{VectorCurve("Kept", 5, 2.0f)};
             EXPECT_TRUE(MatchReadStoredForm(stored, target));
             ASSERT_EQ(target.size(), 3u);
             EXPECT_EQ(target[0].path, "Kept");
             EXPECT_EQ(target[1].path, "");
             for (const Vector3Curve& record : target)
             {
                 ASSERT_EQ(record.curve.GetKeyCount(), 1);
                 EXPECT_EQ(record.curve.GetKey(0).time, 0.25f);
                 EXPECT_EQ(record.curve.GetKey(0).value.z, 3.0f);
                 EXPECT_EQ(record.curve.GetRotationOrder(), 3);
             }
         }},
        {"a read drops the curve caches and the cached identity hash",
         [] {
             FloatCurveSet target{PropertyCurve("Lamp", 3, 0)};
             target[0].hash = 77;
             EXPECT_EQ(target[0].curve.Evaluate(0.0f), 0.5f);
             FloatCurveSet stored{PropertyCurve("Lamp", 1, 0)};
             stored[0].curve.GetKeys()[0].value = 9.0f;
             dynamic_array<uint8_t> bytes = WriteStream(stored);
             EXPECT_TRUE(ReadStream<StreamedDataReader>(target, bytes));
             EXPECT_EQ(target[0].hash, 0u);
             EXPECT_EQ(target[0].curve.Evaluate(0.0f), 9.0f);
         }},
    });
}

TEST(CurveSets, TruncatedStreamsStopAtTheirEndWithoutReadingPastIt)
{
    ClipFormatRecords clip = Clip(2, 3);
    const dynamic_array<uint8_t> whole = WriteStream(clip);
    TypeTree tree;
    BuildTree(clip, tree);
    for (size_t cut : {size_t(0), size_t(3), size_t(17), whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(cut);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(whole.begin(), whole.begin() + cut);
        ClipFormatRecords streamed, swapped, matched;
        EXPECT_FALSE(ReadStream<StreamedDataReader>(streamed, bytes));
        EXPECT_FALSE(ReadStream<SwappedStreamedDataReader>(swapped, bytes, kSwapEndianess));
        EXPECT_FALSE(MatchRead(matched, bytes, tree));
        // The records read before the end are whole; the sets end where the bytes did.
        EXPECT_LE(streamed.m_RotationCurves.size(), clip.m_RotationCurves.size());
        EXPECT_LE(matched.m_RotationCurves.size(), clip.m_RotationCurves.size());
    }
}
