#include "tests/Serialization/SerializedFile/SerializationTestClasses.h"
#include <gtest/gtest.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    ContentIdentifiers* s_Identifiers = nullptr;

    void RegisterTestClasses()
    {
        TestEverything::RegisterClass();
        TestOddSize::RegisterClass();
        TestOldLayout::RegisterClass();
        TestNewLayout::RegisterClass();
        TestScriptBehaviour::RegisterClass();
    }

    class SerializationTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            // After NamedObject (130): a callback of a higher id than every class it needs.
            RegisterClassCallbacks(Object::kMaxClassID - 1, &RegisterTestClasses, nullptr, nullptr, nullptr);
            Object::InitializeAllClasses();
            RegisterObjectTransfersOf<TestEverything>();
            RegisterObjectTransfersOf<TestOddSize>();
            RegisterObjectTransfersOf<TestOldLayout>();
            RegisterObjectTransfersOf<TestNewLayout>();
            RegisterObjectTransfersOf<TestScriptBehaviour>();
            s_Identifiers = new ContentIdentifiers();
            SetIPersistentManager(s_Identifiers);
        }
        void TearDown() override
        {
            SetIPersistentManager(nullptr);
            delete s_Identifiers;
            s_Identifiers = nullptr;
        }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SerializationTestEnvironment);
}

ContentIdentifiers& TestIdentifiers() { return *s_Identifiers; }

OpenedFile::OpenedFile(const dynamic_array<uint8_t>& bytes, const std::string& path, uint32_t options)
    : m_Bytes(bytes), m_Path(path)
{
    m_File = VEXEL_NEW(SerializedFile, kMemSerialization);
    m_Result = m_File->OpenFromSource(VEXEL_NEW(MemoryCacheReader, kMemFile, m_Bytes), path.c_str(), options);
    for (const SerializedFileExternal& external : m_File->GetExternalRefs())
        m_ExternalPaths.push_back(external.path);
}

OpenedFile::~OpenedFile() { m_File->Release(); }

bool OpenedFile::Read(int64_t pathID, Object& object)
{
    bool usedMatch = false;
    TestIdentifiers().BeginFile(m_Path, &m_ExternalPaths, false);
    m_File->ReadObject(pathID, 1, true, nullptr, &usedMatch, object);
    TestIdentifiers().EndFile();
    return usedMatch;
}
