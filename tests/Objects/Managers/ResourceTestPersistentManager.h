// A persistent manager for the resource tests: files are maps from path id to the class to produce
// (paths compared lower-cased, as the real manager does); objects are produced on first read and
// every read is recorded in order. Installed while it lives; deletes what it produced.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/ResourceManager.h"

class ResourceTestPersistentManager : public IPersistentManager
{
public:
    std::map<std::string, std::map<int64_t, int>> files; // lower-case path -> path id -> class id
    std::vector<InstanceID> reads;                        // ids read from their file, in order

    ResourceTestPersistentManager() { SetIPersistentManager(this); }
    ~ResourceTestPersistentManager() override
    {
        for (InstanceID id : produced)
            if (Object* object = FindObjectInMemory(id))
                Object::DeleteObject(object);
        SetIPersistentManager(nullptr);
    }

    // The id of (path, path id), declaring the object's class in the file (-1: listed, not stored).
    InstanceID Declare(const std::string& path, int64_t pathID, int classID)
    {
        files[Lower(path)][pathID] = classID;
        return GetInstanceIDOfPath(path, pathID);
    }

    InstanceID GetInstanceIDOfPath(const std::string& path, int64_t pathID) override
    {
        auto key = std::make_pair(Lower(path), pathID);
        auto it = ids.find(key);
        if (it != ids.end())
            return it->second;
        const InstanceID id = nextID;
        nextID += 2;
        ids[key] = id;
        locations[id] = key;
        return id;
    }
    Object* ReadObject(InstanceID id) override
    {
        const int classID = GetClassIDOfInstanceID(id);
        if (classID < 0)
            return nullptr;
        Object* object = Object::Produce(classID, id, kMemBaseObject, kRegisterLocking);
        if (object != nullptr)
        {
            produced.push_back(id);
            reads.push_back(id);
        }
        return object;
    }
    int GetClassIDOfInstanceID(InstanceID id) override
    {
        auto location = locations.find(id);
        if (location == locations.end())
            return -1;
        auto file = files.find(location->second.first);
        if (file == files.end())
            return -1;
        auto object = file->second.find(location->second.second);
        return object != file->second.end() ? object->second : -1;
    }
    Object* LoadObject(InstanceID id) override { return ReadObject(id); }
    Object* FindThreadLoadedObject(InstanceID) override { return nullptr; }
    bool IsObjectAvailable(InstanceID id) override { return GetClassIDOfInstanceID(id) >= 0; }
    void MakeObjectUnpersistent(InstanceID, int) override {}
    void ReserveLowInstanceIDs() override {}
    void LoadObjects(const InstanceID*, int, int) override {}
    int LoadFileCompletely(const char*) override { return 1; }
    void InstanceIDToFileID(InstanceID, LocalIdentifierInFile&) override {}
    void LocalIdentifierToInstanceID(const LocalIdentifierInFile&, InstanceID&) override {}
    bool GetPreloadDataAssets(Object*, dynamic_array<InstanceID>&) override { return false; }

private:
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    }

    std::map<std::pair<std::string, int64_t>, InstanceID> ids;
    std::map<InstanceID, std::pair<std::string, int64_t>> locations;
    std::vector<InstanceID> produced;
    // Far above the ids other tests' files use, so no two stand-ins hand out the same id.
    InstanceID nextID = 400000;
};
