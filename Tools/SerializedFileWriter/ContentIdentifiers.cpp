#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

void ContentIdentifiers::SetObjectLocation(InstanceID id, const std::string& path, int64_t pathID)
{
    auto previous = m_Locations.find(id);
    if (previous != m_Locations.end())
        m_IDs.erase(previous->second);
    m_Locations[id] = std::make_pair(path, pathID);
    m_IDs[std::make_pair(path, pathID)] = id;
    if (id >= m_NextID)
        m_NextID = (id + 2) & ~1;
}

bool ContentIdentifiers::GetObjectLocation(InstanceID id, std::string& path, int64_t& pathID) const
{
    auto it = m_Locations.find(id);
    if (it == m_Locations.end())
        return false;
    path = it->second.first;
    pathID = it->second.second;
    return true;
}

void ContentIdentifiers::BeginFile(const std::string& path, std::vector<std::string>* externals, bool appendMissing)
{
    m_CurrentPath = path;
    m_Externals = externals;
    m_AppendMissing = appendMissing;
}

InstanceID ContentIdentifiers::GetOrAssignInstanceID(const std::string& path, int64_t pathID)
{
    auto it = m_IDs.find(std::make_pair(path, pathID));
    if (it != m_IDs.end())
        return it->second;
    const InstanceID id = m_NextID;
    m_NextID += 2;
    m_IDs[std::make_pair(path, pathID)] = id;
    m_Locations[id] = std::make_pair(path, pathID);
    return id;
}

void ContentIdentifiers::InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out)
{
    out.fileID = 0;
    out.pathID = 0;
    auto it = m_Locations.find(id);
    if (it == m_Locations.end())
    {
        // A reference to an object that is stored nowhere cannot be written: it becomes null.
        ErrorString(FormatString("The object with instance id %d is referenced but stored in no file; the reference is written as null.", id).c_str());
        return;
    }
    const std::string& path = it->second.first;
    if (path == m_CurrentPath)
    {
        out.pathID = it->second.second;
        return;
    }
    if (m_Externals == nullptr)
        return;
    for (size_t i = 0; i < m_Externals->size(); ++i)
        if ((*m_Externals)[i] == path)
        {
            out.fileID = int32_t(i + 1);
            out.pathID = it->second.second;
            return;
        }
    if (m_AppendMissing)
    {
        m_Externals->push_back(path);
        out.fileID = int32_t(m_Externals->size());
        out.pathID = it->second.second;
    }
}

void ContentIdentifiers::LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out)
{
    out = 0;
    if (identifier.pathID == 0)
        return;
    if (identifier.fileID == 0)
    {
        out = GetOrAssignInstanceID(m_CurrentPath, identifier.pathID);
        return;
    }
    if (m_Externals == nullptr || identifier.fileID < 0 || size_t(identifier.fileID) > m_Externals->size())
        return;
    out = GetOrAssignInstanceID((*m_Externals)[size_t(identifier.fileID) - 1], identifier.pathID);
}
