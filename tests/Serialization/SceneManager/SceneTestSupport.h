// Fixture of the scene manager tests: scene files of game objects written by the content writer,
// a probe component that records "OnLevelWasLoaded", the generated stand-in of the level
// manager in the "RenderSettings" slot, and build settings installed in manager slot 10.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "tests/Common/StandInClass.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

namespace scene_test
{
    // Records the build index of every "OnLevelWasLoaded" it receives; m_Ref is a strong reference.
    // s_OnAwake, when set, runs in every wake-up of a probe.
    class SceneProbe : public Component
    {
        VEXEL_DECLARE_OBJECT_CLASS(SceneProbe, Component, false)
    public:
        SceneProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
        static void InitializeClass();
        void AwakeAfterLoad(int mode) override
        {
            Super::AwakeAfterLoad(mode);
            if (s_OnAwake)
                s_OnAwake(*this);
        }
        static std::function<void(SceneProbe&)> s_OnAwake;
        std::vector<int> levelsLoaded;
        PPtr<Object> m_Ref;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            Super::Transfer(transfer);
            transfer.Transfer(m_Ref, "m_Ref", kTransferMetaStrongReference);
        }
    };
}

// One game object of a scene file: a root or the child of an earlier one, optionally with a probe
// whose m_Ref names another node's game object or one of the extra objects of the file.
struct SceneNode
{
    std::string name;
    int parent = -1; // index of an earlier node
    bool probe = false;
    int refNode = -1;
    int refExtra = -1;
};

class SceneManagerTest : public PersistentManagerTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Writes a scene file: each node's game object, transform and probe, path ids from 1; extra
    // objects (global managers and the like) follow. The written objects are destroyed afterwards.
    void WriteScene(const std::string& name, const std::vector<SceneNode>& nodes, const std::vector<Object*>& extra = {});
    // Doomed (with a probe) and its child DoomedChild, Keeper whose probe refers to Referenced.
    void WriteFirstScene(const std::string& name);
    // Installs build settings with these scene paths.
    BuildSettings& InstallBuildSettings(const std::vector<std::string>& scenes);
    // Queues a load and waits for every queued operation; printed, when given, gets what the
    // engine printed meanwhile.
    RuntimeScene* LoadNow(const std::string& file, int buildIndex, int mode, std::string* printed = nullptr);
    // What a load printed besides its unload time and the unused-asset sweep's report.
    static std::string UnexpectedOutput(const std::string& printed);
    // The game objects of the scene's root transforms, in root order.
    static std::vector<GameObject*> RootsOf(const RuntimeScene& scene);
    // The root of that name when it is the scene's only root and the child of that name hangs
    // below it; null (with a failure) otherwise.
    static GameObject* OnlyRootWithChild(const RuntimeScene& scene, const char* root, const char* child);
    static GameObject* FindGameObject(const char* name);
    static GameObject& NewRoot(const char* name);
    static std::vector<scene_test::SceneProbe*> Probes();

    RuntimeSceneManager& Scenes() { return GetRuntimeSceneManager(); }
    BuildSettings* m_BuildSettings = nullptr;
};
