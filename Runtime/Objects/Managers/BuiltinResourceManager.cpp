#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/ResourceManager.h"

namespace
{
    enum
    {
        kShader = 48,
        kTexture2D = 28,
        kMaterial = 21,
        kFont = 128,
        kMesh = 43,
        kMonoBehaviour = 114,
        kMonoScript = 115
    };

    struct BuiltinResourceEntry
    {
        int64_t fileID;
        const char* name;
        int classID;
    };

    // The resources of the built-in resource file, in registration order.
    const BuiltinResourceEntry kBuiltinResources[] = {
        {17, "Internal-ErrorShader.shader", kShader},
        {62, "Camera-DepthNormalTexture.shader", kShader},
        {64, "Internal-PrePassCollectShadows.shader", kShader},
        {65, "Internal-CombineDepthNormals.shader", kShader},
        {66, "Internal-BlitCopy.shader", kShader},
        {68, "Internal-Clear.shader", kShader},
        {69, "Internal-Colored.shader", kShader},
        {102, "Internal-Flare.shader", kShader},
        {105, "Internal-Halo.shader", kShader},
        {10001, "Soft.psd", kTexture2D},
        {9000, "Internal-GUITextureClip.shader", kShader},
        {9001, "Internal-GUITextureClipText.shader", kShader},
        {9002, "Internal-GUITexture.shader", kShader},
        {9003, "Internal-GUITextureBlit.shader", kShader},
        {10100, "Arial.ttf", kMaterial},
        {10101, "Font.shader", kShader},
        {10102, "Arial.ttf", kFont},
        {10103, "Arial.ttf", kTexture2D},
        {10202, "Cube.fbx", kMesh},
        {10206, "New-Cylinder.fbx", kMesh},
        {10207, "New-Sphere.fbx", kMesh},
        {10208, "New-Capsule.fbx", kMesh},
        {10209, "New-Plane.fbx", kMesh},
        {10210, "Quad.fbx", kMesh},
        {10211, "icosphere.fbx", kMesh},
        {10212, "icosahedron.fbx", kMesh},
        {10213, "pyramid.fbx", kMesh},
        {10200, "Sphere.fbx", kMesh},
        {10203, "Cylinder.fbx", kMesh},
        {10204, "Plane.fbx", kMesh},
        {10205, "Capsule.fbx", kMesh},
        {10401, "EscToExit_back.png", kTexture2D},
        {10402, "EscToExit_text.png", kTexture2D},
        {10411, "WarningSign.psd", kTexture2D},
        {10753, "Sprites-Default.shader", kShader},
        {10754, "Sprites-Default.mat", kMaterial},
        {11000, "GameSkin/GameSkin.guiskin", kMonoBehaviour},
        {11001, "GameSkin/box.png", kTexture2D},
        {11002, "GameSkin/button active.png", kTexture2D},
        {11003, "GameSkin/button hover.png", kTexture2D},
        {11004, "GameSkin/button on hover.png", kTexture2D},
        {11005, "GameSkin/button on.png", kTexture2D},
        {11006, "GameSkin/button.png", kTexture2D},
        {11007, "GameSkin/horizontal scrollbar thumb.png", kTexture2D},
        {11008, "GameSkin/horizontal scrollbar.png", kTexture2D},
        {11009, "GameSkin/horizontalslider.png", kTexture2D},
        {11010, "GameSkin/slider thumb active.png", kTexture2D},
        {11011, "GameSkin/slider thumb.png", kTexture2D},
        {11012, "GameSkin/slidert humb hover.png", kTexture2D},
        {11013, "GameSkin/toggle active.png", kTexture2D},
        {11014, "GameSkin/toggle hover.png", kTexture2D},
        {11015, "GameSkin/toggle on hover.png", kTexture2D},
        {11016, "GameSkin/toggle on.png", kTexture2D},
        {11017, "GameSkin/toggle on active.png", kTexture2D},
        {11018, "GameSkin/toggle.png", kTexture2D},
        {11019, "GameSkin/vertical scrollbar thumb.png", kTexture2D},
        {11020, "GameSkin/vertical scrollbar.png", kTexture2D},
        {11021, "GameSkin/verticalslider.png", kTexture2D},
        {11022, "GameSkin/window on.png", kTexture2D},
        {11023, "GameSkin/window.png", kTexture2D},
        {11024, "GameSkin/textfield.png", kTexture2D},
        {11025, "GameSkin/textfield on.png", kTexture2D},
        {11026, "GameSkin/textfield hover.png", kTexture2D},
        {11998, "DeveloperConsole", kMonoScript},
        {11999, "UserAuthorizationDialog", kMonoScript},
        {12001, "GUISkin", kMonoScript},
    };

    // The names served before the resources are initialised.
    const char* const kAlwaysAllowedNames[] = {"Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
                                               "UI/UI-Default.shader", "UI/UI-DefaultFont.shader", "Normal-Diffuse.shader"};

    const char kResourcePath[] = "Library/vexel default resources";

    bool ResourceLess(const BuiltinResource& a, const char* name, int classID)
    {
        const int order = std::strcmp(a.name, name);
        return order != 0 ? order < 0 : a.classID < classID;
    }

    RuntimeStatic<BuiltinResourceManager> s_BuiltinResourceManager(kMemResource, alignof(BuiltinResourceManager), "Objects",
                                                                   "BuiltinResourceManager");
}

// The path is known from the start, so that resources registered before initialisation map to the
// same file as the table.
BuiltinResourceManager::BuiltinResourceManager() : m_Resources(kMemResource), m_ResourcePath(kResourcePath), m_AllowAllResources(false) {}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = kResourcePath;
    m_AllowAllResources = true;
    for (const BuiltinResourceEntry& entry : kBuiltinResources)
        RegisterResource(entry.fileID, entry.name, entry.classID);
    std::sort(m_Resources.begin(), m_Resources.end(),
              [](const BuiltinResource& a, const BuiltinResource& b) { return ResourceLess(a, b.name, b.classID); });
}

InstanceID BuiltinResourceManager::RegisterResource(int64_t fileID, const char* name, int classID)
{
    IPersistentManager* manager = GetIPersistentManager();
    // Without a persistent manager the record stays unresolvable (id 0) and every lookup misses.
    const InstanceID id = manager != nullptr ? manager->GetInstanceIDOfPath(std::string(m_ResourcePath.c_str()), fileID) : 0;
    m_Resources.push_back(BuiltinResource{name, int32_t(classID), fileID, id});
    return id;
}

const BuiltinResource* BuiltinResourceManager::Find(int classID, const char* name) const
{
    const BuiltinResource* end = m_Resources.data() + m_Resources.size();
    const BuiltinResource* found = std::lower_bound(m_Resources.data(), end, 0,
                                                    [&](const BuiltinResource& record, int) { return ResourceLess(record, name, classID); });
    if (found == end || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;
    return found;
}

InstanceID BuiltinResourceManager::GetResourceInstanceID(int classID, const char* name) const
{
    if (name == nullptr)
        return 0;
    const BuiltinResource* record = Find(classID, name);
    return record != nullptr ? record->instanceID : 0;
}

Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (!m_AllowAllResources)
    {
        bool allowed = false;
        for (const char* allowedName : kAlwaysAllowedNames)
            allowed = allowed || std::strcmp(allowedName, name) == 0;
        if (!allowed)
            return nullptr;
    }

    Object* object = IDToPointer(GetResourceInstanceID(classID, name));
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    ErrorString((EngineString("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

void BuiltinResourceManager::UnloadAllResources()
{
    for (const BuiltinResource& record : m_Resources)
        if (Object* object = FindObjectInMemory(record.instanceID))
            Object::DeleteObject(object);
    m_Resources.clear();
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    if (s_BuiltinResourceManager.Get() == nullptr)
        s_BuiltinResourceManager.Create();
    return *s_BuiltinResourceManager.Get();
}

void InitializeBuiltinResources() { GetBuiltinResourceManager().InitializeResources(); }
