// Kit components written by the serialized-file writer with field values of their own, then read
// back through the persistent manager into their managed instances: three sprites of one script
// keep their own colours, sizes, depths and names and refer to the atlas component of the same
// scene, and the atlas's list of sprite records comes back whole. The writer refuses components of
// one script that describe different fields, and records that do not follow their list.
#include <gtest/gtest.h>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
    typedef ScriptFieldValue Value;

    struct StoredSprite
    {
        const char* name;
        ColorRGBA color;
        int32_t width, height, depth;
        const char* spriteName;
    };
    const StoredSprite kStoredSprites[] = {
        {"Sprite A", ColorRGBA(1.0f, 0.25f, 0.0f, 1.0f), 40, 20, 1, "box"},
        {"Sprite B", ColorRGBA(0.0f, 0.5f, 1.0f, 0.75f), 64, 32, 2, "frame"},
        {"Sprite C", ColorRGBA(0.5f, 1.0f, 0.5f, 0.5f), 12, 90, 3, "icon"},
    };

    ScriptFieldValues AtlasSpriteShape(const char* name, int32_t x, int32_t y, int32_t width, int32_t height, int32_t border)
    {
        return {Value::String("name", name), Value::Int("x", x), Value::Int("y", y), Value::Int("width", width),
                Value::Int("height", height), Value::Int("borderLeft", border), Value::Int("borderRight", border),
                Value::Int("borderTop", border), Value::Int("borderBottom", border)};
    }

    ScriptFieldValues SpriteFields(const StoredSprite& sprite, InstanceID atlas)
    {
        return {Value::Color("color", sprite.color), Value::Int("width", sprite.width), Value::Int("height", sprite.height),
                Value::Int("depth", sprite.depth), Value::Reference("atlas", "KitAtlas", atlas), Value::String("spriteName", sprite.spriteName)};
    }

    MonoScript* MakeKitScript(const char* className)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
        script->SetDefaultValues();
        script->SetName(className);
        script->Init(EngineString(), EngineString(className), EngineString(""), EngineString("WidgetKit.dll"), false);
        return script;
    }

    MonoBehaviour* AddBehaviour(GameObject& gameObject, MonoScript& script)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
        behaviour->SetScript(PPtr<MonoScript>(script.GetInstanceID()));
        gameObject.AppendComponentPair(behaviour);
        return behaviour;
    }

    // The objects of the written scene, made for writing only (no script is bound to a class).
    struct KitFieldScene
    {
        KitFieldScene()
        {
            static const char* const kTransformOnly[] = {"Transform", nullptr};
            spriteScript = MakeKitScript("KitSprite");
            atlasScript = MakeKitScript("KitAtlas");
            GameObject& atlasObject = CreateGameObjectWithHideFlags("Atlas", true, 0, kTransformOnly);
            objects.push_back(&atlasObject);
            atlas = AddBehaviour(atlasObject, *atlasScript);
            for (const StoredSprite& stored : kStoredSprites)
            {
                GameObject& spriteObject = CreateGameObjectWithHideFlags(stored.name, true, 0, kTransformOnly);
                objects.push_back(&spriteObject);
                sprites.push_back(AddBehaviour(spriteObject, *spriteScript));
            }
        }
        ~KitFieldScene()
        {
            for (GameObject* gameObject : objects)
                DestroyObjectHighLevel(gameObject);
            Object::DeleteObject(spriteScript);
            Object::DeleteObject(atlasScript);
        }

        // The game objects and their components, path ids from 1.
        void AddTo(SerializedFileWriter& writer) const
        {
            int64_t pathID = 1;
            for (GameObject* gameObject : objects)
            {
                writer.AddObject(*gameObject, pathID++);
                for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
                {
                    Component& component = gameObject->GetComponentAtIndex(i);
                    if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component))
                        writer.AddScriptObject(*behaviour, behaviour->GetScriptReference().GetInstanceID(), pathID++);
                    else
                        writer.AddObject(component, pathID++);
                }
            }
        }

        MonoScript* spriteScript;
        MonoScript* atlasScript;
        MonoBehaviour* atlas;
        std::vector<MonoBehaviour*> sprites;
        std::vector<GameObject*> objects;
    };

    int CountInLog(const LogCapture& log, const std::string& needle)
    {
        const std::string text = log.Text();
        int count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
            ++count;
        return count;
    }

    std::string Text(ManagedString* text)
    {
        if (text == nullptr)
            return "<null>";
        char* utf8 = StringToUtf8(text);
        std::string result = utf8;
        FreeNative(utf8);
        return result;
    }

    class KitSerializedFieldTest : public KitSceneTest
    {
    protected:
        void SetUp() override
        {
            KitSceneTest::SetUp();
            m_Previous = GetIPersistentManager();
            if (Object::FindClassInfo(MonoScript::kClassID) == nullptr)
                RegisterMonoScriptClasses();
            if (Object::FindClassInfo(PreloadData::kClassID) == nullptr)
                RegisterPreloadDataClass();
            if (GetAsyncReadManager() == nullptr)
                CreateAsyncReadManager();
        }
        void TearDown() override
        {
            if (m_Manager != nullptr)
            {
                dynamic_array<Object*> loaded(kMemTempAlloc);
                Object::FindAllDerivedObjects(GameObject::kClassID, loaded, false);
                for (Object* object : loaded)
                    if (object->GetInstanceID() > 0)
                        DestroyObjectHighLevel(object);
                loaded.clear();
                Object::FindAllDerivedObjects(MonoScript::kClassID, loaded, false);
                for (Object* object : loaded)
                    if (object->IsPersistent())
                        Object::DeleteObject(object);
                m_Manager->IntegrateAllThreadedObjects();
                CleanupPersistentManager();
            }
            SetIPersistentManager(m_Previous);
            DestroyAsyncReadManager();
            KitSceneTest::TearDown();
        }

        // Writes "scripts.assets" (the two scripts) and "level0" (the scene) with the values
        // the test gives each component; false when the writer refuses the scene.
        bool WriteFiles(const std::function<void(SerializedFileWriter&, const KitFieldScene&)>& setFields)
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            const bool playing = IsWorldPlaying;
            IsWorldPlaying = false;
            bool written = false;
            {
                KitFieldScene scene;
                SerializedFileWriter scripts(identifiers, m_Folder / "scripts.assets", true);
                scripts.AddObject(*scene.spriteScript, 1);
                scripts.AddObject(*scene.atlasScript, 2);
                SerializedFileWriter level(identifiers, m_Folder / "level0", true);
                level.SetSceneFile(true);
                scene.AddTo(level);
                setFields(level, scene);
                written = scripts.WriteToFile((m_Folder / "scripts.assets").c_str()) && level.WriteToFile((m_Folder / "level0").c_str());
            }
            IsWorldPlaying = playing;
            SetIPersistentManager(nullptr);
            return written;
        }

        void LoadScene()
        {
            m_Manager = CreatePathNamePersistentManager();
            ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "scripts.assets").c_str()));
            LoadProgress progress;
            ASSERT_FALSE(m_Manager->LoadFileCompletelyThreaded(m_Folder / "level0", nullptr, nullptr, -1, true, progress));
            m_Manager->IntegrateAllThreadedObjects();
        }

        // The loaded script component of the game object of that name.
        template<class T>
        T* Loaded(const char* name)
        {
            dynamic_array<Object*> found(kMemTempAlloc);
            Object::FindAllDerivedObjects(MonoBehaviour::kClassID, found, false);
            for (Object* object : found)
            {
                MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
                if (object->GetInstanceID() > 0 && behaviour->GetGameObjectPtr() != nullptr &&
                    std::string(behaviour->GetGameObjectPtr()->GetName()) == name)
                    return static_cast<T*>(behaviour->GetInstance());
            }
            return nullptr;
        }

        TempFolder m_Folder;
        PersistentManager* m_Manager = nullptr;
        IPersistentManager* m_Previous = nullptr;
    };
}

TEST_F(KitSerializedFieldTest, ComponentsOfOneScriptReadBackTheirOwnValuesAndReferences)
{
    LogCapture log;
    ASSERT_TRUE(WriteFiles([](SerializedFileWriter& writer, const KitFieldScene& scene) {
        for (size_t i = 0; i < scene.sprites.size(); ++i)
            writer.SetComponentScriptFields(scene.sprites[i]->GetInstanceID(), ToScriptFieldData(SpriteFields(kStoredSprites[i], scene.atlas->GetInstanceID())));
        writer.SetComponentScriptFields(
            scene.atlas->GetInstanceID(),
            ToScriptFieldData({Value::Reference("texture", "Texture", 0),
                               Value::Records("sprites", "KitAtlasSprite", AtlasSpriteShape("", 0, 0, 0, 0, 0),
                                              {AtlasSpriteShape("box", 0, 0, 8, 8, 0), AtlasSpriteShape("frame", 8, 0, 24, 24, 6)})}));
    }));
    LoadScene();

    KitAtlas_Instance* atlas = Loaded<KitAtlas_Instance>("Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture, nullptr);
    ASSERT_NE(atlas->sprites, nullptr);
    ASSERT_EQ(List_get_Count(atlas->sprites), 2);
    const auto* frame = static_cast<KitAtlasSprite_Instance*>(List_get_Item<ManagedObjectHeader*>(atlas->sprites, 1));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Text(frame->name), "frame");
    EXPECT_EQ((std::vector<int32_t>{frame->x, frame->y, frame->width, frame->height, frame->borderLeft, frame->borderRight, frame->borderTop,
                                    frame->borderBottom}),
              (std::vector<int32_t>{8, 0, 24, 24, 6, 6, 6, 6}));
    EXPECT_EQ(Text(static_cast<KitAtlasSprite_Instance*>(List_get_Item<ManagedObjectHeader*>(atlas->sprites, 0))->name), "box");

    for (const StoredSprite& stored : kStoredSprites)
    {
        SCOPED_TRACE(stored.name);
        KitSprite_Instance* sprite = Loaded<KitSprite_Instance>(stored.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ((std::vector<float>{sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a}),
                  (std::vector<float>{stored.color.r, stored.color.g, stored.color.b, stored.color.a}));
        EXPECT_EQ(sprite->width, stored.width);
        EXPECT_EQ(sprite->height, stored.height);
        EXPECT_EQ(sprite->depth, stored.depth);
        EXPECT_EQ(Text(sprite->spriteName), stored.spriteName);
        // The reference is the loaded atlas component's own instance.
        EXPECT_EQ(sprite->atlas, atlas);
    }
    EXPECT_EQ(CountInLog(log, "rror"), 0) << log.Text();
    EXPECT_EQ(CountInLog(log, "Mismatched"), 0) << log.Text();
}

// Each refusal writes nothing and names its cause.
TEST_F(KitSerializedFieldTest, WriterRefusesFieldsThatTheScriptsOneTypeCannotDescribe)
{
    struct Case
    {
        const char* what;
        std::function<void(SerializedFileWriter&, const KitFieldScene&)> setFields;
        const char* message;
    };
    const Case cases[] = {
        {"a sprite with a field fewer than the first",
         [](SerializedFileWriter& writer, const KitFieldScene& scene) {
             writer.SetComponentScriptFields(scene.sprites[0]->GetInstanceID(), ToScriptFieldData(SpriteFields(kStoredSprites[0], 0)));
             ScriptFieldValues shorter = SpriteFields(kStoredSprites[1], 0);
             shorter.pop_back();
             writer.SetComponentScriptFields(scene.sprites[1]->GetInstanceID(), ToScriptFieldData(shorter));
         },
         "describes other fields than the first component of its script"},
        {"a sprite without fields beside one with them",
         [](SerializedFileWriter& writer, const KitFieldScene& scene) {
             writer.SetComponentScriptFields(scene.sprites[2]->GetInstanceID(), ToScriptFieldData(SpriteFields(kStoredSprites[2], 0)));
         },
         "describes other fields than the first component of its script"},
        {"an atlas record with its fields in another order",
         [](SerializedFileWriter& writer, const KitFieldScene& scene) {
             ScriptFieldValues swapped = AtlasSpriteShape("box", 0, 0, 8, 8, 0);
             std::swap(swapped[1], swapped[2]);
             writer.SetComponentScriptFields(scene.atlas->GetInstanceID(),
                                             ToScriptFieldData({Value::Records("sprites", "KitAtlasSprite", AtlasSpriteShape("", 0, 0, 0, 0, 0), {swapped})}));
         },
         "does not follow the list's fields"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        LogCapture log;
        EXPECT_FALSE(WriteFiles(test.setFields));
        EXPECT_EQ(CountInLog(log, test.message), 1) << log.Text();
    }
}
