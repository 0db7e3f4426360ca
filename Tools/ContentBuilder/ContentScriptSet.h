// The scripts of one content file: made together, placed at consecutive path ids from the first
// one on, and each script component added with them keeps its field values until the level's
// writer takes them. A component that cannot be added marks the set failed.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class SerializedFileWriter;

// One script of a set: its class, the assembly that defines it and its namespace.
struct ContentScriptClass
{
    const char* className;
    const char* assembly;
    const char* namespaze = "";
};

class ContentScriptSet
{
public:
    // The table is the set's scripts by index; it outlives the set (a file's constant table).
    template <size_t N>
    ContentScriptSet(ContentIdentifiers& identifiers, int64_t firstPathID, const ContentScriptClass (&classes)[N])
        : ContentScriptSet(identifiers, firstPathID, classes, N)
    {
    }
    ContentScriptSet(ContentIdentifiers& identifiers, int64_t firstPathID, const ContentScriptClass* classes, size_t count);
    ~ContentScriptSet();
    ContentScriptSet(const ContentScriptSet&) = delete;
    ContentScriptSet& operator=(const ContentScriptSet&) = delete;

    // Makes the scripts in the table's order and places them in the shared assets from the first
    // path id on (the second form: in assetsFile from firstPathID on); false at the first that
    // cannot be made.
    bool Make();
    bool Make(const std::string& assetsFile, int64_t firstPathID);
    // Writes the scripts at their path ids; false (after those before it) at one not made.
    bool AddShared(SerializedFileWriter& writer) const;
    // A component of the script by index on the game object, its field values kept; null (and the
    // set failed) when it cannot be added.
    Object* Add(GameObject& gameObject, int index, ScriptFieldValues fields);
    // The same, as the component's instance id (0 when it cannot be added).
    InstanceID AddID(GameObject& gameObject, int index, ScriptFieldValues fields);
    // Field values for a component added otherwise, written with the others.
    void Keep(InstanceID component, ScriptFieldValues fields) { m_Fields.emplace_back(component, std::move(fields)); }
    void SetFields(SerializedFileWriter& writer) const;

    // Whether a component could not be added, or the content file failed otherwise (Fail).
    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }
    // The script by index; null until made.
    Object* Script(int index) const;
    // The kept field values by component, in the order they were added.
    std::vector<std::pair<InstanceID, ScriptFieldValues>>& Fields() { return m_Fields; }

private:
    ContentIdentifiers& m_Identifiers;
    int64_t m_FirstPathID;
    const ContentScriptClass* m_Classes;
    std::vector<Object*> m_Scripts;
    bool m_Failed = false;
    std::vector<std::pair<InstanceID, ScriptFieldValues>> m_Fields;
};
