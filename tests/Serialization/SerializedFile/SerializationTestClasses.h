// Engine classes used by the serialization tests (registered once by the test environment) and a
// small helper to write files with the content writer and open them with the reader.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Common/TestClassIDs.h"

struct TestNested
{
    int32_t m_A = 0;
    std::string m_Label;
    std::vector<float> m_Weights;
    static const char* GetTypeString() { return "TestNested"; }
    bool operator==(const TestNested& o) const { return m_A == o.m_A && m_Label == o.m_Label && m_Weights == o.m_Weights; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_Label, "m_Label");
        transfer.Transfer(m_Weights, "m_Weights");
    }
};

// Every kind of field the round trip must carry.
class TestEverything : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(TestEverything, NamedObject, false)
public:
    TestEverything(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int8_t m_S8 = 0; uint8_t m_U8 = 0; bool m_Flag = false; char m_Char = 0;
    int16_t m_S16 = 0; uint16_t m_U16 = 0;
    int32_t m_S32 = 0; uint32_t m_U32 = 0; float m_Float = 0;
    int64_t m_S64 = 0; uint64_t m_U64 = 0; double m_Double = 0;
    std::string m_Text;
    std::vector<int32_t> m_Numbers;
    std::vector<std::string> m_Words;
    TestNested m_Nested;
    std::vector<TestNested> m_NestedList;
    std::map<std::string, int32_t> m_Table;
    PPtr<Object> m_Same;
    PPtr<Object> m_Other;
    std::vector<PPtr<Object>> m_Strong;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_S8, "m_S8");
        transfer.Transfer(m_U8, "m_U8");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Transfer(m_Char, "m_Char");
        transfer.Align();
        transfer.Transfer(m_S16, "m_S16");
        transfer.Transfer(m_U16, "m_U16");
        transfer.Transfer(m_S32, "m_S32");
        transfer.Transfer(m_U32, "m_U32");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_S64, "m_S64");
        transfer.Transfer(m_U64, "m_U64");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Numbers, "m_Numbers");
        transfer.Transfer(m_Words, "m_Words");
        transfer.Transfer(m_Nested, "m_Nested");
        transfer.Transfer(m_NestedList, "m_NestedList");
        transfer.Transfer(m_Table, "m_Table");
        transfer.Transfer(m_Same, "m_Same");
        transfer.Transfer(m_Other, "m_Other");
        transfer.Transfer(m_Strong, "m_Strong", kTransferMetaStrongReference);
    }
};

// Three bytes of data: its size is not a multiple of 4.
class TestOddSize : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(TestOddSize, Object, false)
public:
    TestOddSize(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    uint8_t m_A = 0;
    uint16_t m_B = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_B, "m_B");
    }
};

// The layout an older build stored ...
class TestOldLayout : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(TestOldLayout, Object, false)
public:
    TestOldLayout(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t m_Count = 0;
    int32_t m_Ratio = 0;
    int32_t m_Enabled = 0;
    std::string m_OldName;
    int64_t m_Big = 0;
    float m_Last = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Ratio, "m_Ratio");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_OldName, "m_OldName");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Last, "m_Last");
    }
};

// ... and the one the running build has: a new field, a renamed one, converted types.
class TestNewLayout : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(TestNewLayout, Object, false)
public:
    TestNewLayout(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t m_Added = 0;
    int32_t m_Count = 0;
    float m_Ratio = 0;
    bool m_Enabled = false;
    std::string m_NewName;
    int32_t m_Big = 0;
    float m_Last = 0;
    void SetDefaultValues() override { m_Added = 77; m_Big = -5; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Added, "m_Added");
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Ratio, "m_Ratio");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_NewName, "m_NewName");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Last, "m_Last");
    }
};

// A script component: the script it runs, then its fields.
class TestScriptBehaviour : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(TestScriptBehaviour, Object, false)
public:
    TestScriptBehaviour(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    bool IsScriptBehaviour() const override { return true; }
    PPtr<Object> m_GameObject;
    uint8_t m_Enabled = 1;
    PPtr<Object> m_Script;
    std::string m_Name;
    int32_t m_Value = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled", kTransferMetaAlignBytes);
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Value, "m_Value");
    }
};

// Creates a registered object of class T (deleted by the owner through Object::DeleteObject).
template<class T>
T* NewTestObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kRegisterLocking));
}

struct ObjectDeleter
{
    void operator()(Object* object) const { if (object != nullptr) Object::DeleteObject(object); }
};
template<class T> using TestObjectPtr = std::unique_ptr<T, ObjectDeleter>;
template<class T> TestObjectPtr<T> MakeTestObject() { return TestObjectPtr<T>(NewTestObject<T>()); }

// The identifiers every test shares, installed as the persistent manager for the binary.
ContentIdentifiers& TestIdentifiers();

// A reader over a byte array: opens it, then reads objects with the identifiers pointed at it.
class OpenedFile
{
public:
    OpenedFile(const dynamic_array<uint8_t>& bytes, const std::string& path, uint32_t options = 0);
    ~OpenedFile();
    int Result() const { return m_Result; }
    SerializedFile& File() { return *m_File; }
    // Reads the object of pathID into object; returns whether the match reader was used.
    bool Read(int64_t pathID, Object& object);

private:
    dynamic_array<uint8_t> m_Bytes;
    std::string m_Path;
    SerializedFile* m_File;
    int m_Result;
    std::vector<std::string> m_ExternalPaths;
};
