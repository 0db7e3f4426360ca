// Asset bundles downloaded from a loopback server (the content builder's test bundles): streamed
// into a bundle as they arrive in every compression, cached by version so that a second load
// makes no request, refused on a CRC mismatch with no cache entry left behind, and scenes loaded
// from a bundle through the player's scene hooks.
#include <gtest/gtest.h>
#include <httplib.h>
#include <set>
#include <string>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerLoopInstallation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/BundleAssetRequestOperation.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Serialization/WWW/AssetBundleWebStream.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/LoopbackHttpServer.h"

namespace
{
const char* const kBundleText = "Greetings from a bundle.";

std::string BundleFolder() { return JoinPath(VEXEL_PLAYER_CUBE_DATA_DIR, "Bundles"); }

std::string ReadFile(const std::string& path)
{
    std::string contents;
    ReadStringFromFile(&contents, path);
    return contents;
}

GameObject* FindGameObjectNamed(const char* name)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_GameObject, objects, false);
    for (Object* object : objects)
        if (std::strcmp(object->GetName(), name) == 0)
            return static_cast<GameObject*>(object);
    return nullptr;
}

class BundleDownloads : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPlayerClasses();
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        if (GetPersistentManager() == nullptr)
            CreatePathNamePersistentManager();
        InstallPlatformWebRequests();
        InstallAssetBundleLoading();
    }

    void SetUp() override
    {
        // The bundle cache lives in this test's own sandbox.
        char pattern[] = "/tmp/vexel-bundle-cache-XXXXXX";
        m_Sandbox = mkdtemp(pattern);
        ShellPathsOverride(nullptr, (m_Sandbox + "/Library/Caches").c_str(), (m_Sandbox + "/Documents").c_str());
        GetCachingManager().Init();
        for (Object* object : LiveObjects())
            m_ObjectsBefore.insert(object->GetInstanceID());
        httplib::Server& routes = m_Server.Routes();
        routes.Get(R"(/bundles/([a-z0-9-]+\.bundle))", [](const httplib::Request& request, httplib::Response& response) {
            const std::string bytes = ReadFile(JoinPath(BundleFolder(), request.matches[1].str()));
            if (bytes.empty())
                response.status = 404;
            else
                response.set_content(bytes, "application/octet-stream");
        });
        routes.Get("/truncated.bundle", [](const httplib::Request&, httplib::Response& response) {
            const std::string bytes = ReadFile(JoinPath(BundleFolder(), "assets-lz4.bundle"));
            response.set_content(bytes.substr(0, bytes.size() / 2), "application/octet-stream");
        });
        // Bodies that disagree with their Content-Length: the whole bundle announced but cut off
        // half way by a closed connection, and the whole bundle sent after only half of it was
        // announced (the client takes the announced bytes).
        routes.Get("/cut.bundle", [](const httplib::Request&, httplib::Response& response) {
            const std::string bytes = ReadFile(JoinPath(BundleFolder(), "assets-lz4.bundle"));
            response.set_content_provider(bytes.size(), "application/octet-stream", [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0)
                    sink.write(bytes.data(), bytes.size() / 2);
                return false;
            });
        });
        routes.Get("/overlong.bundle", [](const httplib::Request&, httplib::Response& response) {
            const std::string bytes = ReadFile(JoinPath(BundleFolder(), "assets-lz4.bundle"));
            response.set_content_provider(bytes.size() / 2, "application/octet-stream", [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0)
                    sink.write(bytes.data(), bytes.size());
                return false;
            });
            response.set_header("Connection", "close");
        });
        m_Server.Start();
        ASSERT_TRUE(m_Server.IsRunning());
    }

    void TearDown() override
    {
        UnloadAllAssetBundles();
        DestroyObjectsMadeByTheTest();
        GetCachingManager().Init();
        ShellPathsReset();
        DeleteFileOrDirectory(m_Sandbox, true);
    }

    static dynamic_array<Object*> LiveObjects()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(kClassID_Object, objects, false);
        return objects;
    }

    // What Unload(false) kept alive is its caller's to destroy: nothing a bundle made outlives
    // the test. Game objects go first and take their components along; managers stay.
    void DestroyObjectsMadeByTheTest()
    {
        std::vector<InstanceID> made;
        for (Object* object : LiveObjects())
            if (m_ObjectsBefore.count(object->GetInstanceID()) == 0 && !object->IsDerivedFrom(kClassID_GameManager))
                made.push_back(object->GetInstanceID());
        for (InstanceID id : made)
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindObjectInMemory(id)))
                DestroyObjectHighLevel(gameObject, 1);
        for (InstanceID id : made)
            if (Object* object = FindObjectInMemory(id))
                DestroyObjectHighLevel(object, 1);
    }

    // Downloads and waits (on this, the main thread) until the bundle stream is done too.
    WWW* Download(const std::string& path, bool cache = false, const Hash128& version = Hash128(), uint32_t crc = 0)
    {
        WWW* www = WWW::Create(m_Server.URL(path).c_str(), nullptr, -1, WWWHeaders(), cache, version, crc);
        www->WaitForCompletion();
        UpdateAssetBundleWebStreams();
        return www;
    }

    static std::vector<CacheEntry> CacheEntries()
    {
        std::vector<CacheEntry> entries;
        GetCachingManager().GetCurrentCache()->GetEntries(entries);
        return entries;
    }

    static std::string ErrorOf(WWW* www) { return www->GetError() != nullptr ? www->GetError() : ""; }

    std::string CacheEntryFolder(const std::string& path, const Hash128& version)
    {
        return GetCachingManager().GetCurrentCache()->GetCachePath(GetCacheEntryName(m_Server.URL(path), version), false);
    }

    LoopbackHttpServer m_Server;
    std::string m_Sandbox;
    std::set<InstanceID> m_ObjectsBefore;
};
}

TEST_F(BundleDownloads, StreamedBundleOfEachCompressionLoadsItsAssets)
{
    for (const char* name : {"assets.bundle", "assets-lz4.bundle", "assets-lzma.bundle"})
    {
        SCOPED_TRACE(name);
        WWW* www = Download(std::string("/bundles/") + name);
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ(ErrorOf(www), "");
        AssetBundle* bundle = www->GetAssetBundle();
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->m_AssetBundleName, "testassets");
        TextAsset* text = static_cast<TextAsset*>(LoadAssetFromBundle(*bundle, "assets/greeting.txt", kClassID_TextAsset));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetScriptText().c_str()), kBundleText);
        GameObject* crate = static_cast<GameObject*>(LoadAssetFromBundle(*bundle, "assets/crate.prefab", kClassID_GameObject));
        ASSERT_NE(crate, nullptr);
        EXPECT_STREQ(crate->GetName(), "Crate");
        EXPECT_NE(crate->GetTransformPtr(), nullptr);
        const InstanceID textID = text->GetInstanceID();
        UnloadAssetBundle(*bundle, true);
        EXPECT_EQ(FindObjectInMemory(textID), nullptr);
        www->Release();
    }
}

TEST_F(BundleDownloads, SecondLoadOfTheSameVersionComesFromTheCacheWithoutARequest)
{
    Hash128 version;
    version.u64[0] = 7;
    WWW* first = Download("/bundles/assets-lz4.bundle", true, version);
    ASSERT_EQ(ErrorOf(first), "");
    EXPECT_TRUE(first->IsBundleCached());
    AssetBundle* bundle = first->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(m_Server.RequestCount(), 1);
    const std::string entry = CacheEntryFolder("/bundles/assets-lz4.bundle", version);
    EXPECT_TRUE(FileExists(JoinPath(entry, "__data")));
    EXPECT_TRUE(FileExists(JoinPath(entry, "__info")));
    EXPECT_FALSE(FileExists(JoinPath(entry, "__lock")));
    UnloadAssetBundle(*bundle, false);
    first->Release();
    // The released entry stays in the cache.
    EXPECT_TRUE(FileExists(JoinPath(entry, "__data")));

    WWW* second = Download("/bundles/assets-lz4.bundle", true, version);
    EXPECT_EQ(m_Server.RequestCount(), 1);
    EXPECT_EQ(second->GetKind(), 2);
    EXPECT_EQ(second->GetData(), nullptr);
    EXPECT_TRUE(second->IsDone());
    bundle = second->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << ErrorOf(second);
    TextAsset* text = static_cast<TextAsset*>(LoadAssetFromBundle(*bundle, "assets/greeting.txt", kClassID_TextAsset));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetScriptText().c_str()), kBundleText);
    UnloadAssetBundle(*bundle, true);
    second->Release();

    // Another version is another entry: it is downloaded.
    Hash128 other;
    other.u64[0] = 8;
    WWW* third = Download("/bundles/assets-lz4.bundle", true, other);
    EXPECT_EQ(m_Server.RequestCount(), 2);
    ASSERT_NE(third->GetAssetBundle(), nullptr);
    third->Release();
}

TEST_F(BundleDownloads, CRCMismatchIsRefusedAndLeavesNoCacheEntry)
{
    Hash128 version;
    version.u64[1] = 3;
    const std::string url = m_Server.URL("/bundles/assets.bundle");
    WWW* wrong = Download("/bundles/assets.bundle", true, version, 0x1234u);
    EXPECT_TRUE(wrong->IsDone());
    EXPECT_EQ(wrong->GetAssetBundle(), nullptr);
    const std::string error = ErrorOf(wrong);
    EXPECT_EQ(error.rfind("CRC Mismatch. Provided 1234, calculated ", 0), 0u) << error;
    EXPECT_NE(error.find(" from data. Will not load AssetBundle '" + url + "' URL: " + url), std::string::npos) << error;
    wrong->Release();
    const std::string entry = CacheEntryFolder("/bundles/assets.bundle", version);
    EXPECT_FALSE(PathExists(entry));
    std::set<std::string> temporary;
    GetFolderContentsAtPath(GetCacheFolder("Temp", false), 0, temporary);
    EXPECT_TRUE(temporary.empty());
    EXPECT_TRUE(CacheEntries().empty());
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);

    // The right CRC loads and caches; a later load with a wrong one removes the entry.
    WWW* right = Download("/bundles/assets.bundle", true, version, 0);
    AssetBundle* bundle = right->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << ErrorOf(right);
    UnloadAssetBundle(*bundle, false);
    right->Release();
    ASSERT_TRUE(PathExists(entry));
    WWW* again = Download("/bundles/assets.bundle", true, version, 0x1234u);
    EXPECT_EQ(again->GetAssetBundle(), nullptr);
    EXPECT_FALSE(ErrorOf(again).empty());
    EXPECT_FALSE(PathExists(entry));
    EXPECT_TRUE(CacheEntries().empty());
    again->Release();
}

TEST_F(BundleDownloads, TruncatedAndForeignDataIsRefusedWithoutABundle)
{
    WWW* truncated = Download("/truncated.bundle");
    EXPECT_TRUE(truncated->IsDone());
    EXPECT_EQ(truncated->GetAssetBundle(), nullptr);
    EXPECT_EQ(ErrorOf(truncated), "Failed to decompress data for the AssetBundle '" + m_Server.URL("/truncated.bundle") + "'. URL: " +
                                      m_Server.URL("/truncated.bundle"));
    truncated->Release();
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    EXPECT_EQ(AssetBundleWebStream::GetListedCount(), 0u);
}

// A cached download whose body does not match its Content-Length is refused with the error of
// what went wrong and leaves no cache entry, no temporary folder, no stream and no bundle.
TEST_F(BundleDownloads, BodyThatDisagreesWithItsLengthLeavesNoCacheEntry)
{
    Hash128 version;
    version.u64[0] = 5;
    const struct
    {
        const char* path;
        bool connectionLost; // else the bundle is refused as it stands
    } cases[] = {
        {"/cut.bundle", true},
        {"/overlong.bundle", false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.path);
        const std::string url = m_Server.URL(entry.path);
        WWW* www = Download(entry.path, true, version);
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ(www->GetAssetBundle(), nullptr);
        EXPECT_EQ(ErrorOf(www), entry.connectionLost ? std::string("The network connection was lost.")
                                                      : "Failed to decompress data for the AssetBundle '" + url + "'. URL: " + url);
        www->Release();
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
        EXPECT_EQ(AssetBundleWebStream::GetListedCount(), 0u);
        EXPECT_FALSE(PathExists(CacheEntryFolder(entry.path, version)));
        std::set<std::string> temporary;
        GetFolderContentsAtPath(GetCacheFolder("Temp", false), 0, temporary);
        EXPECT_TRUE(temporary.empty());
        EXPECT_TRUE(CacheEntries().empty());
    }
}

TEST_F(BundleDownloads, SceneOfADownloadedBundleLoadsThroughThePlayersSceneHooks)
{
    InstallPlayerLoopSteps();
    WWW* www = Download("/bundles/scene.bundle");
    AssetBundle* bundle = www->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << ErrorOf(www);
    SceneLoadRequest request;
    ASSERT_TRUE(GetRuntimeSceneManager().ResolveSceneLoadRequest("BundleLevel", -1, request));
    EXPECT_EQ(std::string(request.scenePath.c_str()), "archive:/BuildPlayer-BundleLevel/BuildPlayer-BundleLevel");
    const uint8_t guid[16] = {};
    RuntimeScene* scene = GetRuntimeSceneManager().LoadScene(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(),
                                                             guid, -1, 1);
    ASSERT_NE(scene, nullptr);
    GameObject* root = FindGameObjectNamed("BundleRoot");
    ASSERT_NE(root, nullptr);
    const InstanceID rootID = root->GetInstanceID();
    // Unloading without the objects keeps the loaded scene's objects; the scene is no longer
    // found in a bundle.
    UnloadAssetBundle(*bundle, false);
    EXPECT_EQ(FindObjectInMemory(rootID), root);
    EXPECT_FALSE(GetRuntimeSceneManager().ResolveSceneLoadRequest("BundleLevel", -1, request));
    www->Release();
    UninstallPlayerLoopSteps();
}

TEST_F(BundleDownloads, UnloadWithObjectsDestroysTheObjectsOfASceneLoadedFromTheBundle)
{
    InstallPlayerLoopSteps();
    WWW* www = Download("/bundles/scene.bundle");
    AssetBundle* bundle = www->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << ErrorOf(www);
    SceneLoadRequest request;
    ASSERT_TRUE(GetRuntimeSceneManager().ResolveSceneLoadRequest("BundleLevel", -1, request));
    const uint8_t guid[16] = {};
    ASSERT_NE(GetRuntimeSceneManager().LoadScene(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(), guid,
                                                  -1, 1),
              nullptr);
    GameObject* root = FindGameObjectNamed("BundleRoot");
    ASSERT_NE(root, nullptr);
    const InstanceID rootID = root->GetInstanceID();
    ASSERT_NE(root->GetTransformPtr(), nullptr);
    const InstanceID transformID = root->GetTransformPtr()->GetInstanceID();
    UnloadAssetBundle(*bundle, true);
    // Every object the scene load made from the bundle is gone with it, components included.
    EXPECT_EQ(FindObjectInMemory(rootID), nullptr);
    EXPECT_EQ(FindObjectInMemory(transformID), nullptr);
    EXPECT_EQ(FindGameObjectNamed("BundleRoot"), nullptr);
    EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    // Nor does a later load find the scene, so nothing of the bundle comes back.
    EXPECT_FALSE(GetRuntimeSceneManager().ResolveSceneLoadRequest("BundleLevel", -1, request));
    EXPECT_EQ(FindGameObjectNamed("BundleRoot"), nullptr);
    www->Release();
    UninstallPlayerLoopSteps();
}
