// The "lifetime" player data's additions, for the test host's object-lifetime scenario: the host's
// scripts "PlayerTests.AssetKeeper", "PlayerTests.EarlyWaker" (execution order -10) and
// "PlayerTests.LateWaker" (10); three text assets reached only through the resource table
// ("lifetime/unreached", "lifetime/keptbyfield", "lifetime/keptbycoroutine"); initialise-on-load
// lists naming "PlayerTests.LoadHooks"; a "Keeper" with the asset keeper in the first level; and a
// second level "level1" (scene "Assets/Scenes/Next.vexel") holding "Squad" (a late waker) with a
// child "Wingman" (an early waker), and the inactive "Reserve" (an early waker) with a child
// "Reservist" (a late waker).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// Adds every game object of the list with its components (script components with their script),
// numbering path ids from pathID on.
void AddSceneObjects(SerializedFileWriter& writer, const std::vector<GameObject*>& gameObjects, int64_t& pathID);

class LifetimeContent
{
public:
    explicit LifetimeContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~LifetimeContent();
    LifetimeContent(const LifetimeContent&) = delete;
    LifetimeContent& operator=(const LifetimeContent&) = delete;

    // The scripts and text assets, placed in the global managers' assets from path id
    // firstPathID on (before the managers that refer to them are written).
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    // The build settings' second scene, the resource table and the initialise-on-load lists.
    void FillManager(Object& manager) const;
    // The assets into the global managers' assets; the scripts also into their preload data.
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The first level's keeper; its root is appended to roots (the caller destroys them).
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const;
    bool WriteSecondLevel(const std::string& folder, std::vector<GameObject*>& roots) const;

private:
    ContentIdentifiers& m_Identifiers;
    std::string m_AssetsFile;
    std::vector<Object*> m_Assets;
    Object* m_Keeper = nullptr;
    Object* m_Early = nullptr;
    Object* m_Late = nullptr;
    std::vector<Object*> m_Texts;
};
