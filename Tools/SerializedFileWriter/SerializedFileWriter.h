// Writes serialized asset files in the exact form the reader reads (version 15, little-endian,
// target platform 9, with or without type trees). Objects are serialized by their own transfer
// functions through StreamedDataWriter, and their trees by TypeTreeBuilder, so fixtures and the
// player's data come from the engine's own code path.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

class ContentIdentifiers;
class Object;
class StreamedDataWriter;
class TypeTreeBuilder;

// A script's serialized fields for a writer that has no instance of the script's class: write puts
// their values in the stream after the component's own fields, describe names the same fields, in
// the same order, for the script's type tree.
struct ScriptFieldData
{
    std::function<void(StreamedDataWriter&)> write;
    std::function<void(TypeTreeBuilder&)> describe;
    std::string error;  // when set, the fields cannot be written: writing a component of them fails with it
};

class SerializedFileWriter
{
public:
    // path: the name the file is known by to other files' references (and to ids).
    SerializedFileWriter(ContentIdentifiers& identifiers, const std::string& path, bool typeTrees);

    // Declares an external file with its GUID and type; referenced files that are not declared
    // are appended as they are met.
    void AddExternal(const SerializedFileExternal& external);
    // Adds an object at pathID (0: the next free id). Its location is recorded in the identifiers.
    void AddObject(Object& object, int64_t pathID = 0);
    // Adds a script component: script is the instance id of its script asset, which the object's
    // "m_Script" reference must name. With type trees each script gets its own type and tree.
    void AddScriptObject(Object& object, InstanceID script, int64_t pathID = 0);
    // Every component of the script (the instance id of its script asset) added to this file
    // stores these fields after its own; with type trees the script's type lists them after the
    // component's fields. Refused at writing when a component's own fields do not end aligned.
    void SetScriptFields(InstanceID script, ScriptFieldData fields);
    // The fields of one script component (its instance id), in place of its script's: components
    // of one script store their own values. With type trees the script's one type describes every
    // component of it, so all of them must describe the same fields; writing refuses one that
    // does not.
    void SetComponentScriptFields(InstanceID component, ScriptFieldData fields);
    // Adds an object of a class as bytes already in its stream form (a class whose own transfer
    // writes less than the file is to hold); only in files without type trees.
    void AddRawObject(int32_t classID, const std::vector<uint8_t>& bytes, int64_t pathID);
    // Scene files: path ids must be 1..n without gaps (instance ids are derived from them).
    void SetSceneFile(bool scene) { m_SceneFile = scene; }
    // The version text written (the engine version string unless set).
    void SetVersionText(const std::string& text) { m_VersionText = text; }

    // False, with an error, when a writer rule is broken; out then holds nothing.
    bool WriteToVector(dynamic_array<uint8_t>& out);
    bool WriteToFile(const char* filePath);

private:
    struct PendingObject
    {
        Object* object;
        int64_t pathID;
        InstanceID script; // 0 for objects that are not script components
        int32_t rawClassID = 0;  // raw objects: object is null
        std::vector<uint8_t> raw;
    };

    ContentIdentifiers* m_Identifiers;
    std::string m_Path;
    bool m_TypeTrees;
    bool m_SceneFile = false;
    std::string m_VersionText;
    std::vector<SerializedFileExternal> m_Externals;
    std::vector<PendingObject> m_Objects;
    std::map<InstanceID, ScriptFieldData> m_ScriptFields;
    std::map<InstanceID, ScriptFieldData> m_ComponentFields;
    int64_t m_NextPathID = 1;
};
