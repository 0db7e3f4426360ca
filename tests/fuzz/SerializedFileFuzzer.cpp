// Feeds arbitrary bytes to the serialized-file reader: open, then read every object whose class
// is known with whichever backend the file calls for. The connected services' managers are read
// into their own classes (the seeds' global managers hold both); every other object into the fuzz
// class.
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Network/NetworkClassList.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "tests/Common/TestClassIDs.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    ContentIdentifiers* s_Identifiers = nullptr;
}

// The fuzz class and its element live outside the unnamed namespace: there, members that the
// class macro declares would count as unused.
struct FuzzElement
{
    int16_t m_Small = 0;
    std::string m_Text;
    static const char* GetTypeString() { return "FuzzElement"; }
    template<class T> void Transfer(T& t) { t.Transfer(m_Small, "m_Small"); t.Transfer(m_Text, "m_Text"); }
};

// Every kind of field the readers handle.
class FuzzObject : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(FuzzObject, NamedObject, false)
public:
    FuzzObject(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    uint8_t m_Byte = 0;
    bool m_Flag = false;
    int32_t m_Int = 0;
    double m_Double = 0;
    std::vector<int32_t> m_Numbers;
    std::vector<FuzzElement> m_Elements;
    std::map<std::string, float> m_Table;
    PPtr<Object> m_Ref;
    template<class T> void Transfer(T& t)
    {
        Super::Transfer(t);
        t.Transfer(m_Byte, "m_Byte"); t.Transfer(m_Flag, "m_Flag"); t.Align();
        t.Transfer(m_Int, "m_Int"); t.Transfer(m_Double, "m_Double"); t.Transfer(m_Numbers, "m_Numbers");
        t.Transfer(m_Elements, "m_Elements"); t.Transfer(m_Table, "m_Table"); t.Transfer(m_Ref, "m_Ref");
    }
};

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    RegisterObjectClassesWithTransfers();
    VEXEL_NETWORK_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    RegisterClassCallbacks(FuzzObject::kClassID, &FuzzObject::RegisterClass, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<FuzzObject>();
    s_Identifiers = new ContentIdentifiers();
    SetIPersistentManager(s_Identifiers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    if (file->OpenFromSource(VEXEL_NEW(MemoryCacheReader, kMemFile, bytes), "fuzz.assets", 0) == 0)
    {
        std::vector<std::string> externals;
        for (const SerializedFileExternal& external : file->GetExternalRefs())
            externals.push_back(external.path);
        s_Identifiers->BeginFile("fuzz.assets", &externals, false);
        for (const SerializedObjectInfo& info : file->GetObjects())
        {
            // The two managers into their own classes; objects of every other class into the one
            // fuzz class: other layouts go through the match reader.
            const bool ownClass = info.classID == kClassID_VexelConnectSettings || info.classID == kClassID_VexelAnalyticsManager;
            Object* object = Object::Produce(ownClass ? info.classID : FuzzObject::kClassID, 0, kMemBaseObject, kRegisterLocking);
            file->ReadObject(info.pathID, 1, false, nullptr, nullptr, *object);
            Object::DeleteObject(object);
        }
        s_Identifiers->EndFile();
    }
    file->Release();
    return 0;
}
