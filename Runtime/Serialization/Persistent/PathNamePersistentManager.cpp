#include "Runtime/Serialization/Persistent/PathNamePersistentManager.h"

namespace
{
    std::string LowerASCII(const std::string& text)
    {
        std::string lowered(text);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return lowered;
    }
}

int32_t PathNamePersistentManager::FileIndexOfIdentifier(const SerializedFileExternal& identifier, bool create)
{
    return FileIndexOfPath(identifier.path, create);
}

int32_t PathNamePersistentManager::FileIndexOfPath(const std::string& path, bool create)
{
    Lock();
    const std::string lowered = LowerASCII(path);
    auto it = m_PathToIndex.find(lowered);
    int32_t index = -1;
    if (it != m_PathToIndex.end())
        index = it->second;
    else if (create)
    {
        index = int32_t(m_Paths.size());
        m_PathToIndex.emplace(lowered, index);
        m_Paths.push_back(path);
        AddFileSlot();
    }
    Unlock();
    return index;
}

std::string PathNamePersistentManager::PathOfFileIndex(int32_t index)
{
    Lock();
    std::string path = index >= 0 && size_t(index) < m_Paths.size() ? m_Paths[size_t(index)] : std::string();
    Unlock();
    return path;
}

SerializedFileExternal PathNamePersistentManager::FileIdentifierOfFileIndex(int32_t index)
{
    SerializedFileExternal identifier;
    identifier.path = PathOfFileIndex(index);
    return identifier;
}
