#include "Tools/ContentBuilder/AssetBundleContent.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include <vector>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/SceneSettingsContent.h"
#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

const char* const kTestBundleName = "testassets";
const char* const kTestBundleTextPath = "assets/greeting.txt";
const char* const kTestBundleText = "Greetings from a bundle.";
const char* const kTestBundlePrefabPath = "assets/crate.prefab";
const char* const kTestBundleSceneName = "BundleLevel";
const char* const kTestBundleSceneRootName = "BundleRoot";

namespace
{
    const char* const kAssetsNode = "CAB-testassets";
    const char* const kSceneAssetsNode = "BuildPlayer-BundleLevel.sharedAssets";
    const char* const kSceneNode = "BuildPlayer-BundleLevel";

    template<class T>
    T* Make(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
        if (object != nullptr)
            object->SetDefaultValues();
        return object;
    }

    GameObject& NewRoot(const char* name)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        return CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
    }

    void AddEntry(AssetBundle& bundle, const char* name, Object& asset, const std::vector<Object*>& preloads)
    {
        AssetInfo info;
        info.preloadIndex = int32_t(bundle.m_PreloadTable.size());
        info.preloadSize = int32_t(preloads.size());
        info.asset = PPtr<Object>(&asset);
        for (Object* object : preloads)
            bundle.m_PreloadTable.push_back(PPtr<Object>(object));
        bundle.m_Container.Insert(name, info);
    }

    bool Serialize(SerializedFileWriter& writer, AssetBundleArchiveFile& file)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!writer.WriteToVector(bytes))
            return false;
        file.bytes.assign(bytes.begin(), bytes.end());
        return true;
    }

    // The asset bundle's one serialized file: the bundle, a text and a game object with its transform.
    bool MakeAssetsFile(ContentIdentifiers& identifiers, AssetBundleArchiveFile& file)
    {
        AssetBundle* bundle = Make<AssetBundle>(kClassID_AssetBundle);
        TextAsset* text = Make<TextAsset>(kClassID_TextAsset);
        if (bundle == nullptr || text == nullptr)
            return false;
        text->SetName("greeting");
        text->AssignScript(EngineString(kTestBundleText));
        GameObject& crate = NewRoot("Crate");
        bundle->SetName(kTestBundleName);
        bundle->m_AssetBundleName = kTestBundleName;
        AddEntry(*bundle, kTestBundleTextPath, *text, {text});
        AddEntry(*bundle, kTestBundlePrefabPath, crate, {&crate, crate.GetTransformPtr()});
        bundle->m_MainAsset = bundle->m_Container.begin()->second;
        file.path = kAssetsNode;
        SerializedFileWriter writer(identifiers, file.path, true);
        writer.AddObject(*bundle, 1);
        writer.AddObject(*text, 2);
        writer.AddObject(crate, 3);
        writer.AddObject(*crate.GetTransformPtr(), 4);
        const bool written = Serialize(writer, file);
        Object::DeleteObject(bundle);
        Object::DeleteObject(text);
        DestroyObjectHighLevel(&crate, 0);
        return written;
    }

    // The scene bundle: its shared assets (the preload data at path id 1, the bundle at 2, which
    // names the scene) and the scene file with one root game object and the scene's render settings.
    bool MakeSceneFiles(ContentIdentifiers& identifiers, AssetBundleArchiveFile& assets, AssetBundleArchiveFile& scene)
    {
        AssetBundle* bundle = Make<AssetBundle>(kClassID_AssetBundle);
        PreloadData* preload = Make<PreloadData>(kClassID_PreloadData);
        if (bundle == nullptr || preload == nullptr)
            return false;
        bundle->SetName("testscene");
        bundle->m_AssetBundleName = "testscene";
        bundle->m_IsStreamedSceneAssetBundle = true;
        AssetInfo info;
        bundle->m_Container.Insert(std::string("Assets/Scenes/") + kTestBundleSceneName + ".vexel", info);
        assets.path = kSceneAssetsNode;
        SerializedFileWriter assetsWriter(identifiers, assets.path, true);
        assetsWriter.AddObject(*preload, 1);
        assetsWriter.AddObject(*bundle, 2);
        bool written = Serialize(assetsWriter, assets);
        Object::DeleteObject(bundle);
        Object::DeleteObject(preload);

        GameObject& root = NewRoot(kTestBundleSceneRootName);
        RenderSettings* settings = MakeSceneRenderSettings();
        LightmapSettings* lightmaps = MakeSceneLightmapSettings();
        scene.path = kSceneNode;
        SerializedFileWriter sceneWriter(identifiers, scene.path, true);
        sceneWriter.SetSceneFile(true);
        sceneWriter.AddObject(root, 1);
        sceneWriter.AddObject(*root.GetTransformPtr(), 2);
        if (settings != nullptr)
            sceneWriter.AddObject(*settings, 3);
        if (lightmaps != nullptr)
            sceneWriter.AddObject(*lightmaps, 4);
        written = written && settings != nullptr && lightmaps != nullptr && Serialize(sceneWriter, scene);
        DestroyObjectHighLevel(&root, 0);
        if (settings != nullptr)
            Object::DeleteObject(settings);
        if (lightmaps != nullptr)
            Object::DeleteObject(lightmaps);
        return written;
    }
}

bool WriteTestAssetBundles(const std::string& folder, ContentIdentifiers& identifiers)
{
    if (!CreateDirectoryRecursive(folder))
        return false;
    AssetBundleArchiveFile assets;
    AssetBundleArchiveFile sceneAssets, scene;
    if (!MakeAssetsFile(identifiers, assets) || !MakeSceneFiles(identifiers, sceneAssets, scene))
        return false;
    const std::vector<AssetBundleArchiveFile> assetFiles = {assets};
    // The shared assets node first: its name gives the mount prefix "BuildPlayer-BundleLevel/".
    const std::vector<AssetBundleArchiveFile> sceneFiles = {sceneAssets, scene};
    return WriteAssetBundleArchive(JoinPath(folder, "assets.bundle"), assetFiles, kCompressionNone) &&
           WriteAssetBundleArchive(JoinPath(folder, "assets-lz4.bundle"), assetFiles, kCompressionLz4) &&
           WriteAssetBundleArchive(JoinPath(folder, "assets-lzma.bundle"), assetFiles, kCompressionLzma) &&
           WriteAssetBundleArchive(JoinPath(folder, "scene.bundle"), sceneFiles, kCompressionLz4);
}
