// The "script-fields" player data's additions, for the test host's script-field scenario: the
// host's script "PlayerTests.FieldHolder" (in the global managers' assets and their preload
// data), and in the first level "FieldHolder" (the script) with a child "FieldChild", and
// "FieldOutsider" outside that hierarchy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

class ScriptFieldContent
{
public:
    explicit ScriptFieldContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~ScriptFieldContent();
    ScriptFieldContent(const ScriptFieldContent&) = delete;
    ScriptFieldContent& operator=(const ScriptFieldContent&) = delete;

    // The script, placed in the global managers' assets at pathID.
    bool MakeAssets(const std::string& assetsFile, int64_t pathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The first level's objects; their roots are appended to roots (the caller destroys them).
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Script = nullptr;
    int64_t m_PathID = 0;
};
