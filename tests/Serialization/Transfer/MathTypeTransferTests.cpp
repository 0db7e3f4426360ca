// The serialized forms of the math value types: their type trees against the names, types,
// versions and flags the formats fix, and round trips through the writer, both streamed readers
// (the other byte order written by a small swapping writer) and the match reader.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Foundation/Math/SphericalHarmonics.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Common/TypeTreeDescription.h"

namespace
{
    // Writes the other byte order: every number reversed as a whole, as a device of that order
    // would store it.
    class SwappingWriter : public TransferBase
    {
    public:
        explicit SwappingWriter(std::vector<uint8_t>& bytes) : TransferBase(kSwapEndianess), m_Bytes(bytes) {}
        static constexpr bool IsWriting() { return true; }

        template<class T>
        void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
        {
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags & kTransferMetaAlignBytes)
                Align();
        }
        template<class T>
        void TransferBasicData(T& data)
        {
            T swapped = data;
            SwapEndianBytes(swapped);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&swapped);
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        }
        template<class Container>
        void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferFlags)
        {
            int32_t count = int32_t(data.size());
            TransferBasicData(count);
            for (auto& element : data)
                Transfer(element, "data");
        }
        void Align()
        {
            while (m_Bytes.size() % 4 != 0)
                m_Bytes.push_back(0);
        }

    private:
        std::vector<uint8_t>& m_Bytes;
    };

    typedef std::vector<uint8_t> Bytes;

    dynamic_array<uint8_t> ToArray(const Bytes& bytes)
    {
        dynamic_array<uint8_t> array;
        array.resize_uninitialized(bytes.size());
        if (!bytes.empty())
            std::memcpy(array.data(), bytes.data(), bytes.size());
        return array;
    }

    template<class T>
    Bytes WriteNative(T& value)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.Transfer(value, "Base");
        writer.CompleteWriting();
        return Bytes(bytes.begin(), bytes.end());
    }

    template<class T>
    Bytes WriteSwapped(T& value)
    {
        Bytes bytes;
        SwappingWriter writer(bytes);
        writer.Transfer(value, "Base");
        return bytes;
    }

    template<class T>
    void BuildTree(T& value, TypeTree& tree)
    {
        TypeTreeBuilder builder(tree);
        builder.Transfer(value, "Base");
    }

    template<class T>
    std::string DescribeTree(T value)
    {
        TypeTree tree;
        BuildTree(value, tree);
        return DescribeTypeTree(tree);
    }

    std::string Names(const char* prefix, int count, const char* type, bool spacePadded = false)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
        {
            char name[16];
            if (spacePadded)
                std::snprintf(name, sizeof(name), "%s[%2d]", prefix, i);
            else
                std::snprintf(name, sizeof(name), "%s%d", prefix, i);
            out += (i != 0 ? "," : "") + std::string(name) + ":" + type;
        }
        return out;
    }

    TEST(MathTypeTransfer, TypeTreesCarryTheStoredNamesTypesAndVersions)
    {
        const std::string matrix = "Base:Matrix4x4f(e00:float,e01:float,e02:float,e03:float,e10:float,e11:float,e12:float,e13:float,"
                                   "e20:float,e21:float,e22:float,e23:float,e30:float,e31:float,e32:float,e33:float)";
        const std::string vector3 = "Vector3f(x:float,y:float,z:float)";
        std::string gradient = "Base:GradientNEW[8000](";
        for (int i = 0; i < 8; ++i)
            gradient += "key" + std::to_string(i) + ":ColorRGBA v2[1](rgba:unsigned int),";
        gradient += Names("ctime", 8, "UInt16[1]") + "," + Names("atime", 8, "UInt16[1]") + ",m_NumColorKeys:UInt8[1],m_NumAlphaKeys:UInt8[4001])";
        const struct
        {
            const char* type;
            std::string tree;
        } cases[] = {
            {"Vector2f", DescribeTree(Vector2f()) },
            {"Vector3f", DescribeTree(Vector3f())},
            {"Vector4f", DescribeTree(Vector4f())},
            {"Quaternionf", DescribeTree(Quaternionf())},
            {"Rectf", DescribeTree(Rectf())},
            {"AABB", DescribeTree(AABB())},
            {"ColorRGBA", DescribeTree(ColorRGBA())},
            {"ColorRGBA32", DescribeTree(ColorRGBA32())},
            {"Matrix4x4f", DescribeTree(Matrix4x4f())},
            {"SphericalHarmonicsL2", DescribeTree(SphericalHarmonicsL2())},
            {"GradientNEW", DescribeTree(GradientNEW())},
            {"AnimationCurve", DescribeTree(AnimationCurve())},
            {"RectOffset", DescribeTree(RectOffset())},
        };
        const std::string expected[] = {
            "Base:Vector2f(x:float,y:float)",
            "Base:" + vector3,
            "Base:Vector4f(x:float,y:float,z:float,w:float)",
            "Base:Quaternionf(x:float,y:float,z:float,w:float)",
            "Base:Rectf v2(x:float,y:float,width:float,height:float)",
            "Base:AABB(m_Center:Vector3f[200000](x:float,y:float,z:float),m_Extent:Vector3f[200000](x:float,y:float,z:float))",
            "Base:ColorRGBA[200000](r:float[1],g:float[1],b:float[1],a:float[1])",
            "Base:ColorRGBA v2(rgba:unsigned int[1])",
            matrix,
            "Base:SphericalHarmonicsL2(" + Names("sh", 27, "float", true) + ")",
            gradient,
            "Base:AnimationCurve v2(m_Curve:vector[1](Array:Array(size:int,data:Keyframe(time:float,value:float,inSlope:float,outSlope:float))),"
            "m_PreInfinity:int[1],m_PostInfinity:int[1],m_RotationOrder:int[1])",
            "Base:RectOffset(m_Left:int,m_Right:int,m_Top:int,m_Bottom:int)",
        };
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            SCOPED_TRACE(cases[i].type);
            EXPECT_EQ(cases[i].tree, expected[i]);
        }
    }

    // Reads bytes (of the given order) with each backend that reads that order and expects the
    // native stream of what was read to equal the original's.
    template<class T>
    void ExpectRoundTrips(T original)
    {
        const Bytes native = WriteNative(original);
        {
            SCOPED_TRACE("streamed reader");
            T read;
            dynamic_array<uint8_t> bytes = ToArray(native);
            MemoryCacheReader cacher(bytes);
            StreamedDataReader reader;
            reader.SetupRead(cacher, 0, bytes.size());
            reader.Transfer(read, "Base");
            EXPECT_FALSE(reader.IsOutOfBounds());
            EXPECT_EQ(reader.EndReading(), bytes.size());
            EXPECT_EQ(WriteNative(read), native);
        }
        {
            SCOPED_TRACE("swapped streamed reader");
            T read;
            dynamic_array<uint8_t> bytes = ToArray(WriteSwapped(original));
            ASSERT_EQ(bytes.size(), native.size());
            MemoryCacheReader cacher(bytes);
            SwappedStreamedDataReader reader;
            reader.SetupRead(cacher, 0, bytes.size());
            reader.Transfer(read, "Base");
            EXPECT_FALSE(reader.IsOutOfBounds());
            EXPECT_EQ(WriteNative(read), native);
        }
        for (bool swapped : {false, true})
        {
            SCOPED_TRACE(swapped ? "match reader, other byte order" : "match reader");
            TypeTree tree;
            BuildTree(original, tree);
            T read;
            dynamic_array<uint8_t> bytes = ToArray(swapped ? WriteSwapped(original) : native);
            MemoryCacheReader cacher(bytes);
            TypeTreeMatchReader reader(swapped ? TransferInstructionFlags(kSwapEndianess) : kNoTransferInstructionFlags);
            reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
            reader.Transfer(read, "Base");
            EXPECT_FALSE(reader.IsOutOfBounds());
            EXPECT_EQ(WriteNative(read), native);
        }
    }

    TEST(MathTypeTransfer, EveryTypeRoundTripsThroughTheWriterAndEveryReaderInBothByteOrders)
    {
        ExpectRoundTrips(Vector2f(1.5f, -2.0f));
        ExpectRoundTrips(Vector3f(1.0f, 2.0f, 3.0f));
        ExpectRoundTrips(Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
        ExpectRoundTrips(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
        ExpectRoundTrips(Rectf(1.0f, 2.0f, 30.0f, 40.0f));
        ExpectRoundTrips(AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.25f, 4.0f)));
        ExpectRoundTrips(ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
        ExpectRoundTrips(ColorRGBA32(10, 20, 30, 40));
        float elements[16];
        for (int i = 0; i < 16; ++i)
            elements[i] = float(i + 1);
        ExpectRoundTrips(Matrix4x4f(elements));
        SphericalHarmonicsL2 sh;
        for (int i = 0; i < 27; ++i)
            sh.sh[i] = 0.5f * float(i);
        ExpectRoundTrips(sh);
        GradientNEW gradient;
        gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 10);
        gradient.m_Keys[2] = ColorRGBA32(0, 0, 255, 200);
        gradient.m_ColorTimes[1] = 30000;
        gradient.m_ColorTimes[2] = 65535;
        gradient.m_NumColorKeys = 3;
        ExpectRoundTrips(gradient);
        AnimationCurve curve;
        curve.InsertKey(Keyframe(0.0f, 1.0f));
        curve.InsertKey(Keyframe(2.0f, -3.0f));
        curve.SetPreInfinity(kWrapPingPong);
        curve.SetPostInfinity(kWrapRepeat);
        curve.SetRotationOrder(4);
        ExpectRoundTrips(curve);
        RectOffset offset;
        offset.left = 1;
        offset.right = -2;
        offset.top = 3;
        offset.bottom = 4;
        ExpectRoundTrips(offset);
    }

    TEST(MathTypeTransfer, StoredFormsPlaceEachValueWhereTheFormatSays)
    {
        // A matrix is stored row by row: element (row 0, column 1), memory index 4, comes second.
        Matrix4x4f matrix;
        matrix.Get(0, 1) = 2.0f;
        const Bytes bytes = WriteNative(matrix);
        ASSERT_EQ(bytes.size(), 64u);
        float second;
        std::memcpy(&second, bytes.data() + 4, 4);
        EXPECT_EQ(second, 2.0f);

        // A 32-bit colour keeps its bytes r, g, b, a in both byte orders.
        ColorRGBA32 color(10, 20, 30, 40);
        EXPECT_EQ(WriteNative(color), (Bytes{10, 20, 30, 40}));
        EXPECT_EQ(WriteSwapped(color), (Bytes{10, 20, 30, 40}));
        dynamic_array<uint8_t> stored = ToArray(Bytes{10, 20, 30, 40});
        MemoryCacheReader cacher(stored);
        SwappedStreamedDataReader reader;
        reader.SetupRead(cacher, 0, stored.size());
        ColorRGBA32 read;
        reader.Transfer(read, "Base");
        EXPECT_EQ(read, ColorRGBA32(10, 20, 30, 40));

        // A gradient's counts are followed by two bytes of padding; counts below two read back repaired.
        GradientNEW gradient;
        gradient.m_NumAlphaKeys = 0;
        dynamic_array<uint8_t> gradientBytes = ToArray(WriteNative(gradient));
        ASSERT_EQ(gradientBytes.size(), 68u);
        EXPECT_EQ(gradientBytes[66], 0);
        EXPECT_EQ(gradientBytes[67], 0);
        MemoryCacheReader gradientCacher(gradientBytes);
        StreamedDataReader gradientReader;
        gradientReader.SetupRead(gradientCacher, 0, gradientBytes.size());
        GradientNEW repaired;
        gradientReader.Transfer(repaired, "Base");
        EXPECT_EQ(repaired.m_NumAlphaKeys, 2);

        // Reading a curve drops the caches of the curve it replaced.
        AnimationCurve flat;
        flat.InsertKey(Keyframe(0.0f, 5.0f));
        flat.InsertKey(Keyframe(1.0f, 5.0f));
        AnimationCurve target;
        target.InsertKey(Keyframe(0.0f, 1.0f));
        target.InsertKey(Keyframe(1.0f, 1.0f));
        EXPECT_EQ(target.Evaluate(0.5f), 1.0f);
        dynamic_array<uint8_t> curveBytes = ToArray(WriteNative(flat));
        MemoryCacheReader curveCacher(curveBytes);
        StreamedDataReader curveReader;
        curveReader.SetupRead(curveCacher, 0, curveBytes.size());
        curveReader.Transfer(target, "Base");
        EXPECT_EQ(target.Evaluate(0.5f), 5.0f);
    }

    // Keys of other stored layouts, as older data may hold them: one float more, or the slopes
    // in the other order (the same size as ours, so only the field names tell them apart).
    struct WideKey
    {
        float time, value, inSlope, outSlope, weight;
        static const char* GetTypeString() { return "Keyframe"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(time, "time");
            transfer.Transfer(value, "value");
            transfer.Transfer(inSlope, "inSlope");
            transfer.Transfer(outSlope, "outSlope");
            transfer.Transfer(weight, "weight");
        }
    };
    struct ReorderedKey
    {
        float time, value, inSlope, outSlope;
        static const char* GetTypeString() { return "Keyframe"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(time, "time");
            transfer.Transfer(value, "value");
            transfer.Transfer(outSlope, "outSlope");
            transfer.Transfer(inSlope, "inSlope");
        }
    };
    template<class Key>
    struct StoredCurve
    {
        std::vector<Key> m_Curve;
        int32_t m_PreInfinity = 0, m_PostInfinity = 1, m_RotationOrder = 4;
        static const char* GetTypeString() { return "AnimationCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Curve, "m_Curve");
            transfer.Transfer(m_PreInfinity, "m_PreInfinity");
            transfer.Transfer(m_PostInfinity, "m_PostInfinity");
            transfer.Transfer(m_RotationOrder, "m_RotationOrder");
        }
    };

    template<class Key>
    void ExpectKeysReadByName()
    {
        StoredCurve<Key> stored;
        for (int i = 0; i < 3; ++i)
        {
            Key key{};
            key.time = float(i);
            key.value = 10.0f + float(i);
            key.inSlope = 20.0f + float(i);
            key.outSlope = 30.0f + float(i);
            stored.m_Curve.push_back(key);
        }
        TypeTree tree;
        BuildTree(stored, tree);
        dynamic_array<uint8_t> bytes = ToArray(WriteNative(stored));
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        AnimationCurve read;
        reader.Transfer(read, "Base");
        ASSERT_FALSE(reader.IsOutOfBounds());
        ASSERT_EQ(read.GetKeyCount(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(read.GetKey(i).time, float(i));
            EXPECT_EQ(read.GetKey(i).value, 10.0f + float(i));
            EXPECT_EQ(read.GetKey(i).inSlope, 20.0f + float(i));
            EXPECT_EQ(read.GetKey(i).outSlope, 30.0f + float(i));
        }
        EXPECT_EQ(read.GetPostInfinity(), 1);
        EXPECT_EQ(read.GetRotationOrder(), 4);
    }

    TEST(MathTypeTransfer, CurveKeysOfAnotherStoredLayoutAreReadKeyByKey)
    {
        {
            SCOPED_TRACE("a key of five floats");
            ExpectKeysReadByName<WideKey>();
        }
        {
            SCOPED_TRACE("a key with its slopes swapped");
            ExpectKeysReadByName<ReorderedKey>();
        }
    }
}
