#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    const char* const kDefaultVersion = "1.6.0";

    // The file name less its extension, and the path less its extension below its top folder.
    void SceneNamesOfPath(const EngineString& path, EngineString& bareName, EngineString& folderRelative)
    {
        const size_t lastSlash = path.rfind('/');
        const size_t nameStart = lastSlash == EngineString::npos ? 0 : lastSlash + 1;
        const size_t dot = path.rfind('.');
        const size_t stem = dot != EngineString::npos && dot >= nameStart ? dot : path.size();
        bareName.assign(path, nameStart, stem - nameStart);
        const size_t firstSlash = path.find('/');
        if (firstSlash == EngineString::npos || firstSlash >= stem)
            folderRelative.clear();
        else
            folderRelative.assign(path, firstSlash + 1, stem - firstSlash - 1);
    }
}

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Version(kDefaultVersion), m_NumericVersion(int32_t(VersionTextToNumber(kDefaultVersion)))
{
}

void BuildSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_LevelNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_LevelNames[i] = FormatString("level%d", int(i)).c_str();
    m_NumericVersion = int32_t(VersionTextToNumber(m_Version.c_str()));
}

EngineString BuildSettings::GetLevelPathName(int index) const
{
    if (index < 0 || size_t(index) >= m_LevelNames.size())
        return EngineString();
    return m_LevelNames[size_t(index)];
}

int BuildSettings::GetSceneIndex(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    EngineString bareName, folderRelative;
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        SceneNamesOfPath(scenes[i], bareName, folderRelative);
        if (StrICmp(wanted, bareName.c_str()) == 0 || StrICmp(wanted, folderRelative.c_str()) == 0)
            return int(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    const StoredHash128* found = runtimeClassHashes.Find(classID);
    return found != nullptr ? Hash128(*found) : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& scriptHash) const
{
    StoredHash128 key;
    static_cast<Hash128&>(key) = scriptHash;
    const StoredHash128* found = scriptHashes.Find(key);
    return found != nullptr ? Hash128(*found) : Hash128();
}

BuildSettings& GetBuildSettings() { return *GetBuildSettingsPtr(); }
BuildSettings* GetBuildSettingsPtr() { return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettings)); }
