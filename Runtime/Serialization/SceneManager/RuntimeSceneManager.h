// RuntimeSceneManager: the process-wide list of scenes in the order they were added, which one is
// active, the turning of a scene name or build index into the files to load, the starting and
// unloading of scene loads, and the root game objects that survive scene changes. While it exists it
// answers the object model's scene queries (SceneQueryHooks), through which new roots join scenes.
#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"

class LoadSceneOperation;

enum LoadSceneModes : int32_t
{
    kLoadSceneSingle = 0,
    kLoadSceneAdditive = 1,
    // The first scene at start-up: single, without the level-loaded message.
    kLoadSceneFirst = 2
};

// A resolved scene: its path, the serialized file with its objects, its shared assets file and its
// build index (-1 when the scene does not come from the build list).
struct SceneLoadRequest
{
    EngineString scenePath;
    EngineString dataPath;
    EngineString sharedAssetsPath;
    int buildIndex = -1;
};

class RuntimeSceneManager
{
public:
    enum SceneLoadState { kNotLoaded = 0, kLoading = 1, kLoaded = 2 };

    RuntimeSceneManager();
    virtual ~RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    virtual RuntimeScene* GetSceneByHandle(InstanceID handle) const;
    // Moves every root of source to destination, then unloads source (as UnloadScene).
    virtual bool MergeScenes(RuntimeScene* source, RuntimeScene* destination);

    // False (with the not-in-build error) when the scene is neither in a loaded bundle nor in the
    // build list; false without a message for a build index outside the list.
    bool ResolveSceneLoadRequest(const char* name, int buildIndex, SceneLoadRequest& request);

    // Adds a record in the loading state and queues its load; the caller holds one reference.
    LoadSceneOperation* LoadSceneAsync(const char* scenePath, const char* dataPath, const char* sharedAssetsPath, const uint8_t guid[16],
                                       int buildIndex, int mode, bool mustCompleteNextFrame, RuntimeScene** outScene);
    // Loads at once: queues the load, waits for every queued operation and releases it.
    RuntimeScene* LoadScene(const char* scenePath, const char* dataPath, const char* sharedAssetsPath, const uint8_t guid[16], int buildIndex,
                            int mode);

    RuntimeScene* CreateEmptyScene();
    bool CreateAndActivateEmptyScene();

    // The active scene; without one the scene being integrated; else null.
    RuntimeScene* GetActiveScene() const;
    // Only a loaded scene that is not active yet becomes active.
    bool SetActiveScene(RuntimeScene* scene);

    // The top of the stack of scenes being integrated, or null.
    RuntimeScene* GetIntegratingScene() const;
    void PushIntegratingScene(RuntimeScene* scene);
    // The top scene becomes loaded, and active when no scene is active.
    void PopIntegratingScene();

    // Refuses a scene that is loading, and the last loaded scene (with a warning).
    bool UnloadScene(RuntimeScene* scene);
    // Frees the record and removes it from the list; false when it is not in the list.
    bool RemoveScene(RuntimeScene* scene);
    // Drops every loaded scene's managers and roots (the objects are destroyed elsewhere) and
    // frees the records; scenes still loading are kept. No scene is active afterwards.
    void UnloadAllScenes();

    // Root game objects (or components on them) only; warns and refuses anything else.
    bool DontDestroyOnLoad(Object* object);
    // The surviving objects and everything they reference; ids of destroyed ones leave the list.
    void CollectDontDestroyOnLoadObjects(std::set<InstanceID>& out);
    void ClearDontDestroyOnLoadList() { m_DontDestroyOnLoad.clear(); }

    size_t GetSceneCount() const { return m_Scenes.size(); }
    RuntimeScene* GetSceneAt(size_t index) const { return index < m_Scenes.size() ? m_Scenes[index] : nullptr; }
    size_t GetLoadedSceneCount() const;
    bool IsSceneInList(const RuntimeScene* scene) const;

private:
    static void MarkSceneManagers();
    void FreeScene(RuntimeScene* scene);

    dynamic_array<RuntimeScene*> m_Scenes;
    RuntimeScene* m_ActiveScene;
    dynamic_array<RuntimeScene*> m_IntegratingScenes;
    dynamic_array<InstanceID> m_DontDestroyOnLoad;
};

RuntimeSceneManager& GetRuntimeSceneManager();
