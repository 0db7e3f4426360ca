#include "Tools/VexelPlayer/LightmapWalker.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/SceneManagement/SceneManager.h"
#include "Tools/ContentBuilder/LightmappedSceneContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_LightmapWalker_Class;

    // The loaded scene of that name, or null.
    RuntimeScene* LoadedScene(const char* name)
    {
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        for (size_t i = 0; i < scenes.GetSceneCount(); ++i)
            if (RuntimeScene* scene = scenes.GetSceneAt(i); scene->GetLoadState() == RuntimeSceneManager::kLoaded && scene->GetName() == name)
                return scene;
        return nullptr;
    }

    void LightmapWalker_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        if (frame == LightmappedScene::kLoadFrameCount)
            for (const char* name : LightmappedScene::kSceneNames)
                SceneManagement::SceneManager_LoadScene_NameMode(nullptr, StringFromUtf8(name), 1, nullptr);
        // A scene that is not there is an error of the data: the frames show it.
        if (frame == LightmappedScene::kUnloadFrameCount)
            if (RuntimeScene* scene = LoadedScene(LightmappedScene::kSceneNames[0]))
                GetRuntimeSceneManager().UnloadScene(scene);
    }

    MethodRecord s_Update = MakeMethod<&LightmapWalker_Update>("Update");
}

void DefineLightmapWalkerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_LightmapWalker_Class, "Driven", "LightmapWalker", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Update);
}
