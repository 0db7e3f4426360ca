#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include <atomic>
#include <unordered_map>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Threads/Mutex.h"

namespace
{
    // Declarations live for the process, as the class records they describe.
    struct Registry
    {
        Mutex lock;
        std::unordered_map<ManagedClassRecord*, XmlRecordDeclaration> declarations;
        std::atomic<uint32_t> generation{0};
    };

    Registry& GetRegistry()
    {
        static Registry* registry = new Registry;
        return *registry;
    }
}

XmlRecord::XmlRecord(ManagedClassRecord& klass) { m_Declaration.klass = &klass; }

XmlRecord::~XmlRecord()
{
    Registry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.lock);
    registry.declarations[m_Declaration.klass] = std::move(m_Declaration);
    registry.generation.fetch_add(1, std::memory_order_acq_rel);
}

XmlRecord& XmlRecord::Attribute(const char* field, const char* xmlName)
{
    VEXEL_ASSERT(field != nullptr);
    m_Declaration.members.push_back(XmlMemberDeclaration{field, xmlName != nullptr ? xmlName : field, true, false});
    return *this;
}

XmlRecord& XmlRecord::Element(const char* field, const char* xmlName)
{
    VEXEL_ASSERT(field != nullptr);
    m_Declaration.members.push_back(XmlMemberDeclaration{field, xmlName != nullptr ? xmlName : field, false, false});
    return *this;
}

XmlRecord& XmlRecord::OmitWhenDefault()
{
    VEXEL_ASSERT(!m_Declaration.members.empty());
    if (!m_Declaration.members.empty())
        m_Declaration.members.back().omitWhenDefault = true;
    return *this;
}

XmlRecord& XmlRecord::Include(ManagedClassRecord* derived)
{
    VEXEL_ASSERT(derived != nullptr);
    if (derived != nullptr)
        m_Declaration.includes.push_back(derived);
    return *this;
}

bool FindXmlRecordDeclaration(ManagedClassRecord* klass, XmlRecordDeclaration& declaration)
{
    Registry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.lock);
    auto found = registry.declarations.find(klass);
    if (found == registry.declarations.end())
        return false;
    declaration = found->second;
    return true;
}

uint32_t GetXmlRecordGeneration() { return GetRegistry().generation.load(std::memory_order_acquire); }
