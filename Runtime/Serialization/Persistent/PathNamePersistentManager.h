// The persistent manager that identifies serialized files by path name, matched ASCII
// case-insensitively; a path keeps the spelling of its first use.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Runtime/Serialization/Persistent/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    int32_t FileIndexOfIdentifier(const SerializedFileExternal& identifier, bool create) override;
    int32_t FileIndexOfPath(const std::string& path, bool create) override;
    std::string PathOfFileIndex(int32_t index) override;
    SerializedFileExternal FileIdentifierOfFileIndex(int32_t index) override;

private:
    std::map<std::string, int32_t> m_PathToIndex;
    std::vector<std::string> m_Paths;
};
