// A bundle whose stored hierarchy no sound file holds (a child listed twice, a parent cycle): its
// asset loads with the damaged link cut, one error naming the bundle's file and the object, and
// nothing that walks the hierarchy afterwards (the load, the unload with its objects) loops or
// frees a transform twice.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/BundleAssetRequestOperation.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Serialization/AssetBundles/AssetBundleTestSupport.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
    const char* const kTransformOnly[] = {"Transform", nullptr};

    // A transform's stream: its game object and local values (52 bytes), the child count, the
    // children's references (12 bytes each, the instance id first), then the parent's reference.
    constexpr size_t kChildCountAt = 52;
    size_t ChildAt(size_t index) { return 56 + 12 * index; }

    std::vector<uint8_t> Stream(Transform& transform)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(transform, bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    void ReadStream(Transform& transform, const std::vector<uint8_t>& bytes)
    {
        dynamic_array<uint8_t> copy(kMemTempAlloc);
        copy.assign(bytes.data(), bytes.data() + bytes.size());
        MemoryCacheReader cacher(copy);
        StreamedDataReader reader(0, transform.GetMemoryLabel());
        reader.SetupRead(cacher, 0, copy.size());
        TransferObject(transform, reader);
        reader.EndReading();
    }

    void PutID(std::vector<uint8_t>& bytes, size_t at, const Object* object)
    {
        const int32_t id = object != nullptr ? int32_t(object->GetInstanceID()) : 0;
        std::memcpy(bytes.data() + at, &id, 4);
    }

    // The three game objects of the bundle's prefab: Root with the children First and Second.
    struct Prefab
    {
        GameObject* root;
        GameObject* first;
        GameObject* second;
        Transform& T(GameObject* o) const { return o->GetTransform(); }
    };

    GameObject* FindLoaded(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, objects, false);
        for (Object* o : objects)
            if (std::string(static_cast<GameObject*>(o)->GetName()) == name)
                return static_cast<GameObject*>(o);
        return nullptr;
    }

    struct DamageCase
    {
        const char* name;
        // Puts damaged streams into the prefab's transforms before the file is written.
        std::function<void(const Prefab&)> damage;
        const char* refusal;
        const char* refusedObject;
        // The hierarchy the load keeps, checked on the loaded root's game object.
        std::function<void(GameObject& root)> check;
    };
}

class AssetBundleHierarchy : public AssetBundleTest
{
protected:
    // The prefab damaged by the case, as a bundle file of an LZ4-compressed archive.
    std::string WriteDamagedBundle(const DamageCase& entry)
    {
        IPersistentManager* previous = GetIPersistentManager();
        SetIPersistentManager(&TestIdentifiers());
        Prefab prefab{&CreateGameObjectWithHideFlags("Root", true, 0, kTransformOnly), &CreateGameObjectWithHideFlags("First", true, 0, kTransformOnly),
                      &CreateGameObjectWithHideFlags("Second", true, 0, kTransformOnly)};
        prefab.T(prefab.first).SetParent(&prefab.T(prefab.root));
        prefab.T(prefab.second).SetParent(&prefab.T(prefab.root));
        // The sound streams come back before the objects go, so their destruction walks a sound
        // hierarchy.
        std::vector<std::pair<Transform*, std::vector<uint8_t>>> sound;
        for (GameObject* o : {prefab.root, prefab.first, prefab.second})
            sound.emplace_back(&o->GetTransform(), Stream(o->GetTransform()));
        entry.damage(prefab);

        AssetBundle* bundle = NewTestObject<AssetBundle>();
        bundle->m_AssetBundleName = "hierarchy";
        std::vector<Object*> objects;
        for (GameObject* o : {prefab.root, prefab.first, prefab.second})
        {
            objects.push_back(o);
            objects.push_back(&o->GetTransform());
        }
        for (Object* o : objects)
            bundle->m_PreloadTable.push_back(PPtr<Object>(o));
        AssetInfo info{0, int32_t(objects.size()), PPtr<Object>(prefab.root)};
        bundle->m_Container.Insert("assets/root", info);
        bundle->m_MainAsset = info;
        SerializedFileWriter writer(TestIdentifiers(), "CAB-hierarchy", true);
        writer.AddObject(*bundle, 1);
        int64_t pathID = 2;
        for (Object* o : objects)
            writer.AddObject(*o, pathID++);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        const bool written = writer.WriteToVector(bytes);

        for (auto& [transform, stream] : sound)
            ReadStream(*transform, stream);
        Object::DeleteObject(bundle);
        DestroyObjectHighLevel(prefab.root, 0);
        SetIPersistentManager(previous);
        EXPECT_TRUE(written);
        AssetBundleArchiveFile file;
        file.path = "CAB-hierarchy";
        file.bytes.assign(bytes.begin(), bytes.end());
        const std::vector<uint8_t> archive = BuildAssetBundleArchive({file}, kCompressionLz4, nullptr);
        const std::string path = PathOf(std::string("damaged-hierarchy.bundle"));
        EXPECT_TRUE(WriteBytesToFile(archive.data(), archive.size(), path));
        return path;
    }
};

TEST_F(AssetBundleHierarchy, DamagedLinksAreCutWithOneLineNamingTheBundleAndObject)
{
    const DamageCase cases[] = {
        {"Root lists First twice (Second, now unlisted, is a root of its own)",
         [](const Prefab& p) {
             std::vector<uint8_t> root = Stream(p.T(p.root));
             PutID(root, ChildAt(1), &p.T(p.first));
             ReadStream(p.T(p.root), root);
             std::vector<uint8_t> second = Stream(p.T(p.second));
             PutID(second, ChildAt(0), nullptr);
             ReadStream(p.T(p.second), second);
         },
         "is listed more than once by its parent; the link is refused", "First",
         [](GameObject& root) {
             ASSERT_EQ(root.GetTransform().GetChildrenCount(), 1u);
             EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObjectPtr()->GetName(), std::string("First"));
         }},
        {"First and Second are each other's parent and child",
         [](const Prefab& p) {
             // Root lists neither; First names Second its parent and Second lists First: a cycle
             // of two that reaches no root.
             const int32_t none = 0, one = 1;
             std::vector<uint8_t> root = Stream(p.T(p.root));
             std::memcpy(root.data() + kChildCountAt, &none, 4);
             root.erase(root.begin() + long(ChildAt(0)), root.begin() + long(ChildAt(2)));
             std::vector<uint8_t> first = Stream(p.T(p.first));
             std::memcpy(first.data() + kChildCountAt, &one, 4);
             first.insert(first.begin() + long(ChildAt(0)), 12, uint8_t(0));
             PutID(first, ChildAt(0), &p.T(p.second));
             PutID(first, ChildAt(1), &p.T(p.second));
             std::vector<uint8_t> second = Stream(p.T(p.second));
             std::memcpy(second.data() + kChildCountAt, &one, 4);
             second.insert(second.begin() + long(ChildAt(0)), 12, uint8_t(0));
             PutID(second, ChildAt(0), &p.T(p.first));
             PutID(second, ChildAt(1), &p.T(p.first));
             ReadStream(p.T(p.root), root);
             ReadStream(p.T(p.first), first);
             ReadStream(p.T(p.second), second);
         },
         "is its own ancestor; the link is refused", nullptr,
         [](GameObject& root) {
             // The cycle is cut at one of its two links: the two hang from one root of their own
             // and every walk up ends there.
             EXPECT_EQ(root.GetTransform().GetChildrenCount(), 0u);
             GameObject* first = FindLoaded("First");
             GameObject* second = FindLoaded("Second");
             ASSERT_NE(first, nullptr);
             ASSERT_NE(second, nullptr);
             Transform& top = first->GetTransform().GetRoot();
             EXPECT_EQ(&second->GetTransform().GetRoot(), &top);
             EXPECT_EQ(top.GetParent(), nullptr);
             EXPECT_EQ(top.GetChildrenCount(), 1u);
         }},
    };
    for (const DamageCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::string path = WriteDamagedBundle(entry);
        std::string error;
        LogCapture log;
        AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str(), 0, &error);
        ASSERT_NE(bundle, nullptr) << error;
        GameObject* root = dynamic_pptr_cast<GameObject>(LoadAssetFromBundle(*bundle, "assets/root", GameObject::kClassID));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(log.Count(entry.refusal), 1) << log.Finish();
        EXPECT_EQ(log.Count("'archive:/CAB-hierarchy/CAB-hierarchy' of the bundle '" + path + "': "), 1) << log.Finish();
        if (entry.refusedObject != nullptr)
        {
            EXPECT_EQ(log.Count(std::string("the transform of \"") + entry.refusedObject + "\""), 1) << log.Finish();
        }
        // The one line the load printed.
        EXPECT_EQ(log.Count("(Filename:"), 1) << log.Finish();
        entry.check(*root);
        // Unloading with the objects destroys each transform once; the scene's objects go with
        // the fixture.
        UnloadAssetBundle(*bundle, true);
        for (const char* name : {"Root", "First", "Second"})
            if (GameObject* left = FindLoaded(name); left != nullptr && left->GetTransform().GetParent() == nullptr)
                DestroyObjectHighLevel(left, 0);
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    }
}
