// The process-wide table of the resources inside the engine's built-in resource file (default
// shaders, the default font, primitive meshes, the GUI skin, a few textures and scripts), found by
// class and name and loaded on demand through the persistent manager.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct BuiltinResource
{
    const char* name; // constant text of the registration; compared byte-wise
    int32_t classID;
    int64_t fileID;
    InstanceID instanceID;
};

class BuiltinResourceManager
{
public:
    BuiltinResourceManager();

    // Registers the engine's built-in table under "Library/vexel default resources", allows every
    // name and sorts the list.
    void InitializeResources();
    // Appends a record with the instance id of (resource path, file id), creating the id mapping
    // without loading; the list is sorted only by InitializeResources.
    InstanceID RegisterResource(int64_t fileID, const char* name, int classID);
    // The loaded resource, or null. Before initialisation only a few names are served (quietly
    // null for the others); a name not registered under the class, a missing resource or one of
    // an unrelated class logs "The resource <name> could not be loaded from the resource file!".
    Object* GetResource(int classID, const char* name);
    // The registered instance id, 0 when (name, class) is not registered; loads nothing.
    InstanceID GetResourceInstanceID(int classID, const char* name) const;
    // Deletes the registered resources that are in memory (never loading one) and empties the list.
    void UnloadAllResources();

    const EngineString& GetResourcePath() const { return m_ResourcePath; }
    bool GetAllowAllResources() const { return m_AllowAllResources; }
    const dynamic_array<BuiltinResource>& GetResources() const { return m_Resources; }

private:
    // The record of (name, class) in the sorted list, or null.
    const BuiltinResource* Find(int classID, const char* name) const;

    dynamic_array<BuiltinResource> m_Resources;
    EngineString m_ResourcePath;
    bool m_AllowAllResources;
};

BuiltinResourceManager& GetBuiltinResourceManager();
void InitializeBuiltinResources();
