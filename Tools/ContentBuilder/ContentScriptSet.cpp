#include "Tools/ContentBuilder/ContentScriptSet.h"
#include <cassert>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char* const kSharedAssetsFile = "sharedassets0.assets";
}

ContentScriptSet::ContentScriptSet(ContentIdentifiers& identifiers, int64_t firstPathID, const ContentScriptClass* classes, size_t count)
    : m_Identifiers(identifiers), m_FirstPathID(firstPathID), m_Classes(classes), m_Scripts(count, nullptr)
{
}

ContentScriptSet::~ContentScriptSet()
{
    for (Object* script : m_Scripts)
        if (script != nullptr)
            Object::DeleteObject(script);
}

bool ContentScriptSet::Make() { return Make(kSharedAssetsFile, m_FirstPathID); }

bool ContentScriptSet::Make(const std::string& assetsFile, int64_t firstPathID)
{
    m_FirstPathID = firstPathID;
    for (size_t i = 0; i < m_Scripts.size(); ++i)
    {
        assert(m_Scripts[i] == nullptr && "a set's scripts are made once");
        const ContentScriptClass& script = m_Classes[i];
        m_Scripts[i] = MakeScript(script.namespaze, script.className, script.assembly);
        if (m_Scripts[i] == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(m_Scripts[i]->GetInstanceID(), assetsFile, m_FirstPathID + int64_t(i));
    }
    return true;
}

bool ContentScriptSet::AddShared(SerializedFileWriter& writer) const
{
    for (size_t i = 0; i < m_Scripts.size(); ++i)
    {
        if (m_Scripts[i] == nullptr)
            return false;
        writer.AddObject(*m_Scripts[i], m_FirstPathID + int64_t(i));
    }
    return true;
}

Object* ContentScriptSet::Script(int index) const
{
    assert(index >= 0 && size_t(index) < m_Scripts.size());
    return m_Scripts[size_t(index)];
}

Object* ContentScriptSet::Add(GameObject& gameObject, int index, ScriptFieldValues fields)
{
    Object* script = Script(index);
    Object* component = script != nullptr ? AddScriptComponent(gameObject, *script) : nullptr;
    if (component == nullptr)
    {
        m_Failed = true;
        return nullptr;
    }
    m_Fields.emplace_back(component->GetInstanceID(), std::move(fields));
    return component;
}

InstanceID ContentScriptSet::AddID(GameObject& gameObject, int index, ScriptFieldValues fields)
{
    Object* component = Add(gameObject, index, std::move(fields));
    return component != nullptr ? component->GetInstanceID() : 0;
}

void ContentScriptSet::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
