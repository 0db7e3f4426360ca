// The engine's answers to the game-object calls of scripts: adding components from a managed type
// (refusals with their texts, required components first), tags by name, and script components
// named by their script class in messages.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptBindings/GameObjectScriptBindings.h"
#include "Runtime/Mono/ScriptComponents.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/ScriptableObject.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"

namespace
{
    using namespace GameObjectTests;

    ManagedClassRecord s_Helper_Class;
    ManagedClassRecord s_Needy_Class;
    ManagedClassRecord s_AbstractScript_Class;
    ManagedClassRecord s_Settings_Class;

    void DefineClasses(ManagedImage* image)
    {
        const char* ns = "BindingTests";
        const uint32_t size = sizeof(VexelEngine::Object_Instance);
        ManagedClassBuilder(image, s_Helper_Class, ns, "Helper", &VexelEngine::MonoBehaviour_Class, size);
        {
            ManagedClassBuilder builder(image, s_Needy_Class, ns, "Needy", &VexelEngine::MonoBehaviour_Class, size);
            builder.Attribute(&VexelEngine::RequiredComponentsAttribute_Class, {AttributeType(&s_Helper_Class)});
        }
        ManagedClassBuilder(image, s_AbstractScript_Class, ns, "AbstractScript", &VexelEngine::MonoBehaviour_Class, size).Abstract();
        ManagedClassBuilder(image, s_Settings_Class, ns, "Settings", &VexelEngine::ScriptableObject_Class, size);
    }

    ManagedImage s_Image = {"BindingTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Added = AddScriptApiTestImage(&s_Image);

    // Every message logged while a capture is open.
    std::vector<std::string>* s_Capture = nullptr;
    void CaptureLog(LogType, const char* format, va_list args)
    {
        if (s_Capture != nullptr)
            s_Capture->push_back(FormatStringV(format, args));
    }

    class ScriptComponentBindingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            static const bool s_Registered = (RegisterLogHandler(&CaptureLog), true);
            (void)s_Registered;
            s_Capture = &m_Log;
            m_WasPlaying = IsWorldPlaying;
            IsWorldPlaying = true;
            m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Tags->SetDefaultValues();
            m_PreviousTags = GetManagerFromContext(kTagManager);
            SetManagerInContext(kTagManager, m_Tags);
        }

        void TearDown() override
        {
            s_Capture = nullptr;
            for (InstanceID id : m_Owned)
                if (Object* object = IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetManagerInContext(kTagManager, m_PreviousTags);
            Object::DeleteObject(m_Tags);
            IsWorldPlaying = m_WasPlaying;
        }

        GameObject& MakeGameObject(const char* name)
        {
            GameObject& gameObject = CreateGameObjectForScript(name);
            m_Owned.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        ScriptingObject Add(GameObject& gameObject, ManagedClassRecord* klass)
        {
            return AddComponentForScript(gameObject, klass != nullptr ? TypeFromHandle(klass) : nullptr);
        }

        bool Logged(const std::string& text) const
        {
            for (const std::string& message : m_Log)
                if (message.find(text) != std::string::npos)
                    return true;
            return false;
        }

        std::vector<std::string> m_Log;
        std::vector<InstanceID> m_Owned;
        TagManager* m_Tags = nullptr;
        GameManager* m_PreviousTags = nullptr;
        bool m_WasPlaying = false;
    };

    // The managed classes of the game object's components in order.
    std::vector<std::string> ComponentClasses(GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&component);
            names.push_back(behaviour != nullptr ? behaviour->GetScriptClassName().c_str() : Object::GetClassName(component));
        }
        return names;
    }
}

TEST_F(ScriptComponentBindingTest, RefusedAddsFromAScriptLogTheirReasonAndAnswerNull)
{
    struct Case
    {
        const char* what;
        ManagedClassRecord* type;
        ManagedClassRecord* already;  // added first, when not null
        const char* text;
    };
    const Case cases[] = {
        {"no type", nullptr, nullptr, "AddComponent asking for invalid type"},
        {"not a behaviour", &s_Settings_Class, nullptr, "AddComponent asking for \"Settings\" which is not a Vexel engine type."},
        {"abstract", &s_AbstractScript_Class, nullptr, "Can't add script behaviour AbstractScript. The script class can't be abstract!"},
        {"second single", &SingleBase_Class, &SingleBase_Class, "Can't add 'SingleBase' to Player because a 'SingleBase' is already added to the game object!"},
        {"single below", &SingleBase_Class, &SingleSub_Class,
         "Can't add 'SingleBase' to Player because a 'SingleSub' is already added to the game object!\nA GameObject can only contain one "
         "'SingleBase' component."},
    };
    for (const Case& c : cases)
    {
        m_Log.clear();
        GameObject& gameObject = MakeGameObject("Player");
        if (c.already != nullptr)
        {
            ASSERT_NE(nullptr, Add(gameObject, c.already)) << c.what;
        }
        const size_t before = gameObject.GetComponentCount();
        EXPECT_EQ(nullptr, Add(gameObject, c.type)) << c.what;
        EXPECT_TRUE(Logged(c.text)) << c.what << ": " << (m_Log.empty() ? "nothing logged" : m_Log.back());
        // A refusal changes nothing.
        EXPECT_EQ(before, gameObject.GetComponentCount()) << c.what;
    }
}

TEST_F(ScriptComponentBindingTest, AScriptAddedByNameIsCheckedByItsStatus)
{
    // A scriptable object's script names a class that is no behaviour.
    ASSERT_NE(nullptr, CreateMonoScriptForClass(&s_Settings_Class));
    GameObject& gameObject = MakeGameObject("Player");
    EngineString error;
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Settings", &error));
    EXPECT_STREQ("Can't add script behaviour Settings. The script needs to derive from MonoBehaviour!", error.c_str());
    EXPECT_EQ(1u, gameObject.GetComponentCount());

    // A loaded script's class is found by its name.
    ASSERT_NE(nullptr, CreateMonoScriptForClass(&Recorder_Class));
    EXPECT_NE(nullptr, AddComponentByName(gameObject, "Recorder", &error));
    EXPECT_EQ((std::vector<std::string>{"Transform", "Recorder"}), ComponentClasses(gameObject));
    TakeRecorderEvents();
}

TEST_F(ScriptComponentBindingTest, RequiredScriptComponentsAreAddedBeforeTheComponentThatNeedsThem)
{
    // The helper needs a script asset to be addable as a requirement.
    ASSERT_NE(nullptr, CreateMonoScriptForClass(&s_Helper_Class));
    GameObject& gameObject = MakeGameObject("Player");
    ScriptingObject added = Add(gameObject, &s_Needy_Class);
    ASSERT_NE(nullptr, added) << (m_Log.empty() ? "" : m_Log.back());
    EXPECT_EQ(&s_Needy_Class, added->klass);
    EXPECT_EQ((std::vector<std::string>{"Transform", "Helper", "Needy"}), ComponentClasses(gameObject));

    // Met requirements are not added again, and another behaviour of a class that allows many is accepted.
    ASSERT_NE(nullptr, Add(gameObject, &s_Needy_Class));
    EXPECT_EQ((std::vector<std::string>{"Transform", "Helper", "Needy", "Needy"}), ComponentClasses(gameObject));

    // The script components are found by their script class, and named by it.
    Component* needy = FindComponentOfClassOrScript(gameObject, kClassID_MonoBehaviour, &s_Needy_Class);
    ASSERT_NE(nullptr, needy);
    EXPECT_EQ(added, static_cast<MonoBehaviour*>(needy)->GetInstance());
    EXPECT_EQ(nullptr, FindComponentOfClassOrScript(gameObject, kClassID_MonoBehaviour, &s_Settings_Class));
    EXPECT_EQ("Player (BindingTests.Needy)", std::string(DescribeObjectForScript(needy).c_str()));
    EXPECT_EQ("Player (VexelEngine.Transform)", std::string(DescribeObjectForScript(gameObject.GetTransformPtr()).c_str()));
    // Object.ToString names the script class alone.
    EXPECT_EQ("Player (Needy)", ReadString(ObjectScriptBindings::ToString(added)));
}

TEST_F(ScriptComponentBindingTest, TagsByNameCompareAndFindAndUndefinedNamesRaise)
{
    GameObject& player = MakeGameObject("Player");
    player.SetTag(static_cast<uint16_t>(m_Tags->StringToTag("Player")));
    auto* wrapper = reinterpret_cast<VexelEngine::GameObject_Instance*>(GetManagedWrapper(&player));
    ASSERT_NE(nullptr, wrapper);
    auto* transform = reinterpret_cast<VexelEngine::Component_Instance*>(GetManagedWrapper(player.GetTransformPtr()));

    EXPECT_EQ(1, GameObjectScriptBindings::CompareTag(wrapper, NewString("Player")));
    EXPECT_EQ(0, GameObjectScriptBindings::CompareTag(wrapper, NewString("Untagged")));
    EXPECT_EQ(1, ComponentScriptBindings::CompareTag(transform, NewString("Player")));
    EXPECT_EQ(wrapper, GameObjectScriptBindings::FindGameObjectWithTag(NewString("Player")));
    EXPECT_EQ("Player", ReadString(GameObjectScriptBindings::get_tag(wrapper)));

    struct Case
    {
        const char* what;
        std::function<void()> call;
        ManagedClassRecord* exception;
        const char* message;
    };
    const Case cases[] = {
        {"find, undefined", [] { GameObjectScriptBindings::FindGameObjectWithTag(NewString("Nope")); }, nullptr, "Tag: Nope is not defined."},
        {"find, null", [] { GameObjectScriptBindings::FindGameObjectWithTag(nullptr); }, &NullReferenceException_Class, "Tag: tag name is null."},
        {"compare, undefined", [&] { GameObjectScriptBindings::CompareTag(wrapper, NewString("Nope")); }, nullptr, "Tag: Nope is not defined."},
        {"component compare, null", [&] { ComponentScriptBindings::CompareTag(transform, nullptr); }, &NullReferenceException_Class,
         "Tag: tag name is null."},
        {"set, undefined", [&] { GameObjectScriptBindings::set_tag(wrapper, NewString("Nope")); }, nullptr, "Tag: Nope is not defined."},
    };
    for (const Case& c : cases)
    {
        ManagedException* raised = Raised(c.call);
        ASSERT_NE(nullptr, raised) << c.what;
        if (c.exception != nullptr)
        {
            EXPECT_EQ(c.exception, raised->klass) << c.what;
        }
        else
        {
            EXPECT_STREQ("VexelException", raised->klass->name) << c.what;
        }
        EXPECT_EQ(c.message, ExceptionMessage(raised)) << c.what;
    }
    // A refused tag leaves the old one.
    EXPECT_EQ("Player", ReadString(GameObjectScriptBindings::get_tag(wrapper)));
}

TEST_F(ScriptComponentBindingTest, ComponentSearchesWalkTheHierarchyByActiveFlags)
{
    // root - a - a1 (inactive) - a1x; root - b (inactive)
    GameObject& root = MakeGameObject("root");
    GameObject* a = &CreateGameObjectForScript("a");
    GameObject* a1 = &CreateGameObjectForScript("a1");
    GameObject* a1x = &CreateGameObjectForScript("a1x");
    GameObject* b = &CreateGameObjectForScript("b");
    a->GetTransform().SetParent(root.GetTransformPtr());
    a1->GetTransform().SetParent(a->GetTransformPtr());
    a1x->GetTransform().SetParent(a1->GetTransformPtr());
    b->GetTransform().SetParent(root.GetTransformPtr());
    a1->SetActive(false);
    b->SetActive(false);

    ManagedObjectHeader* transformType = TypeFromHandle(&VexelEngine::Transform_Class);
    auto wrapperOf = [](GameObject& gameObject) { return reinterpret_cast<VexelEngine::GameObject_Instance*>(GetManagedWrapper(&gameObject)); };
    auto names = [](ManagedArray* found)
    {
        std::string text;
        for (int32_t i = 0; found != nullptr && i < found->GetLength(); ++i)
        {
            Object* object = ScriptingObjectGetCachedPtr(found->At<ScriptingObject>(static_cast<uint32_t>(i)));
            text += std::string(text.empty() ? "" : " ") + static_cast<Component*>(object)->GetGameObject().GetName();
        }
        return text;
    };
    struct Case
    {
        const char* what;
        GameObject* start;
        bool recursive, includeInactive, upward;
        const char* found;
    };
    const Case cases[] = {
        {"this object only, inactive too", a1, false, false, false, "a1"},
        {"children without inactive", &root, true, false, false, "root a"},
        {"children with inactive", &root, true, true, false, "root a a1 a1x b"},
        {"an inactive start and its active child", a1, true, false, false, "a1 a1x"},
        {"parents skip inactive ancestors and go on", a1x, true, false, true, "a root"},
        {"parents with inactive", a1x, true, true, true, "a1x a1 a root"},
    };
    for (const Case& c : cases)
    {
        ManagedArray* found = GameObjectScriptBindings::GetComponentsInternal(wrapperOf(*c.start), transformType, 1, c.recursive, c.includeInactive,
                                                                             c.upward, nullptr);
        ASSERT_NE(nullptr, found) << c.what;
        EXPECT_EQ(ArrayClassOf(&VexelEngine::Transform_Class), found->klass) << c.what;
        EXPECT_EQ(c.found, names(found)) << c.what;
    }
    // The first match alone; a null type raises.
    auto* first = GameObjectScriptBindings::GetComponentInParent(wrapperOf(*a1x), transformType);
    EXPECT_EQ(GetManagedWrapper(a->GetTransformPtr()), reinterpret_cast<ScriptingObject>(first));
    ManagedException* raised = Raised([&] { GameObjectScriptBindings::GetComponent(wrapperOf(root), nullptr); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&ArgumentException_Class, raised->klass);
    EXPECT_EQ("Type cannot be null.", ExceptionMessage(raised));
}
