// Script fields through the writer, the remapper, the type-tree builder and the match reader:
// cloning a game object keeps every kind of field (references inside the hierarchy redirected,
// the serialization callbacks in order), the remapper's two kinds of pass, the type tree of the
// fields, and data of an older class layout read by name.
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleScriptTransfer.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Serialization/Common/TempFolder.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"
#include "tests/Mono/TestGameObjects.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    struct Vector3Value
    {
        float x, y, z;
    };

    struct Wrapper : ManagedObjectHeader
    {
        void* native;
    };

    // A serializable class that receives both callbacks.
    struct Item : ManagedObjectHeader
    {
        int32_t value;
        ManagedString* label;
    };

    struct CloneFields : ScriptingObjectWrapper
    {
        int32_t count;
        ManagedBool flag;
        ManagedString* title;
        ManagedArray* speeds;
        ManagedList* path;
        ManagedObjectHeader* nested;
        ManagedArray* items;
        ManagedObjectHeader* inside;
        ManagedObjectHeader* outside;
        Wrapper* curve;
        Wrapper* gradient;
        Wrapper* offset;
        ManagedArray* empties;
    };

    // The same script class before and after it gained "added" and lost "removed".
    struct OldFields : ScriptingObjectWrapper
    {
        int32_t kept;
        int32_t removed;
        ManagedArray* items;
        ManagedObjectHeader* nested;
    };
    struct NewFields : ScriptingObjectWrapper
    {
        int32_t added;
        int32_t kept;
        ManagedArray* items;
        ManagedObjectHeader* nested;
    };

    // A GUI style field between two numbers.
    struct StyleFields : ScriptingObjectWrapper
    {
        int32_t before;
        ManagedObjectHeader* style;
        int32_t after;
    };

    ManagedClassRecord s_Style, s_StyleScript;

    // A GUI style wrapper with its native style, in a script field and a script array, and the
    // same array under the skin's former field name.
    struct StyledFields : ScriptingObjectWrapper
    {
        int32_t before;
        Wrapper* style;
        ManagedArray* styles;
        int32_t after;
    };
    struct SkinFields : ScriptingObjectWrapper
    {
        ManagedArray* customStyles;
        int32_t kept;
    };
    ManagedClassRecord s_StyleValue, s_StyledScript, s_SkinBefore, s_Skin;
    ManagedClassRecord s_Vector3, s_Curve, s_Gradient, s_Offset, s_Receiver, s_Item, s_Empty, s_Script, s_Old, s_New;

    // The callbacks in call order, with the instance they ran on.
    struct Callback
    {
        std::string what;
        const void* instance;
    };
    std::vector<Callback> s_Callbacks;

    // The native objects the wrapper constructors made.
    std::vector<std::unique_ptr<AnimationCurve>> s_Curves;
    std::vector<std::unique_ptr<GradientNEW>> s_Gradients;
    std::vector<std::unique_ptr<RectOffset>> s_Offsets;
    std::vector<std::unique_ptr<GUIStyle>> s_Styles;

    void CurveCtor(Wrapper* self, const MethodRecord*) { s_Curves.emplace_back(new AnimationCurve()); self->native = s_Curves.back().get(); }
    void GradientCtor(Wrapper* self, const MethodRecord*) { s_Gradients.emplace_back(new GradientNEW()); self->native = s_Gradients.back().get(); }
    void OffsetCtor(Wrapper* self, const MethodRecord*) { s_Offsets.emplace_back(new RectOffset()); self->native = s_Offsets.back().get(); }
    void StyleCtor(Wrapper* self, const MethodRecord*) { s_Styles.emplace_back(new GUIStyle()); self->native = s_Styles.back().get(); }
    void StyleAfterDeserialize(ManagedObjectHeader* self, const MethodRecord*) { s_Callbacks.push_back({"Style.AfterDeserialize", self}); }
    void ItemBefore(ManagedObjectHeader* self, const MethodRecord*) { s_Callbacks.push_back({"Item.Before", self}); }
    void ItemAfter(ManagedObjectHeader* self, const MethodRecord*) { s_Callbacks.push_back({"Item.After", self}); }
    void ScriptBefore(ManagedObjectHeader* self, const MethodRecord*) { s_Callbacks.push_back({"Script.Before", self}); }
    void ScriptAfter(ManagedObjectHeader* self, const MethodRecord*) { s_Callbacks.push_back({"Script.After", self}); }
    void NewCtor(NewFields* self, const MethodRecord*) { self->added = 5; }

    MethodRecord s_NewCtor = MakeMethod<&NewCtor>(".ctor");
    MethodRecord s_CurveCtor = MakeMethod<&CurveCtor>(".ctor");
    MethodRecord s_GradientCtor = MakeMethod<&GradientCtor>(".ctor");
    MethodRecord s_OffsetCtor = MakeMethod<&OffsetCtor>(".ctor");
    MethodRecord s_StyleCtor = MakeMethod<&StyleCtor>(".ctor");
    MethodRecord s_StyleAfterDeserialize = MakeMethod<&StyleAfterDeserialize>("InternalOnAfterDeserialize");
    MethodRecord s_ReceiverBefore = MakeMethodWithoutCode("OnBeforeSerialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ReceiverAfter = MakeMethodWithoutCode("OnAfterDeserialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ItemBefore = MakeMethod<&ItemBefore>("OnBeforeSerialize", kMethodVirtual);
    MethodRecord s_ItemAfter = MakeMethod<&ItemAfter>("OnAfterDeserialize", kMethodVirtual);
    MethodRecord s_ScriptBefore = MakeMethod<&ScriptBefore>("OnBeforeSerialize", kMethodVirtual);
    MethodRecord s_ScriptAfter = MakeMethod<&ScriptAfter>("OnAfterDeserialize", kMethodVirtual);

    void DefineClasses(ManagedImage* image)
    {
        ManagedImage* engineImage = GetImageByName("VexelEngine.dll");
        ManagedClassRecord* engineObject = ClassFromName(engineImage, "VexelEngine", "Object");
        ManagedClassRecord* transform = ClassFromName(engineImage, "VexelEngine", "Transform");
        ManagedClassRecord* monoBehaviour = ClassFromName(engineImage, "VexelEngine", "MonoBehaviour");
        const char* engine = "VexelEngine";
        const char* ns = "FieldBackendTests";
        const uint16_t kPublic = kFieldAttrPublic;

        ManagedClassBuilder(image, s_Vector3, engine, "Vector3", &ValueType_Class, 0, kTypeValueType)
            .ValueType(sizeof(Vector3Value))
            .TypeAttributes(kTypeAttrSerializable);
        ManagedClassBuilder(image, s_Curve, engine, "AnimationCurve", &Object_Class, sizeof(Wrapper)).Method(s_CurveCtor);
        ManagedClassBuilder(image, s_Gradient, engine, "Gradient", &Object_Class, sizeof(Wrapper)).Method(s_GradientCtor);
        ManagedClassBuilder(image, s_Offset, engine, "RectOffset", &Object_Class, sizeof(Wrapper)).Method(s_OffsetCtor);
        ManagedClassBuilder(image, s_Receiver, engine, "ISerializationCallbackReceiver", nullptr, 0)
            .Interface()
            .Method(s_ReceiverBefore)
            .Method(s_ReceiverAfter);
        ManagedClassBuilder(image, s_Item, ns, "Item", &Object_Class, sizeof(Item))
            .TypeAttributes(kTypeAttrSerializable)
            .Virtual(int(kObjectVirtualSlotCount), s_ItemBefore)
            .Virtual(int(kObjectVirtualSlotCount) + 1, s_ItemAfter)
            .Implements(&s_Receiver, kObjectVirtualSlotCount)
            .Field("value", offsetof(Item, value), kTypeI4, &Int32_Class, kPublic)
            .Field("label", offsetof(Item, label), kTypeString, &String_Class, kPublic);
        ManagedClassBuilder(image, s_Empty, ns, "Empty", &Object_Class, sizeof(ManagedObjectHeader)).TypeAttributes(kTypeAttrSerializable);

        ManagedClassRecord* vectorList = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&s_Vector3}.data(), 1);
        ManagedClassBuilder(image, s_Script, ns, "CloneScript", monoBehaviour, sizeof(CloneFields))
            .Virtual(int(kObjectVirtualSlotCount), s_ScriptBefore)
            .Virtual(int(kObjectVirtualSlotCount) + 1, s_ScriptAfter)
            .Implements(&s_Receiver, kObjectVirtualSlotCount)
            .Field("count", offsetof(CloneFields, count), kTypeI4, &Int32_Class, kPublic)
            .Field("flag", offsetof(CloneFields, flag), kTypeBoolean, &Boolean_Class, kPublic)
            .Field("title", offsetof(CloneFields, title), kTypeString, &String_Class, kPublic)
            .Field("speeds", offsetof(CloneFields, speeds), kTypeSzArray, ArrayClassOf(&Single_Class), kPublic)
            .Field("path", offsetof(CloneFields, path), kTypeGenericInst, vectorList, kPublic)
            .Field("nested", offsetof(CloneFields, nested), kTypeClass, &s_Item, kPublic)
            .Field("items", offsetof(CloneFields, items), kTypeSzArray, ArrayClassOf(&s_Item), kPublic)
            .Field("inside", offsetof(CloneFields, inside), kTypeClass, transform, kPublic)
            .Field("outside", offsetof(CloneFields, outside), kTypeClass, engineObject, kPublic)
            .Field("curve", offsetof(CloneFields, curve), kTypeClass, &s_Curve, kPublic)
            .Field("gradient", offsetof(CloneFields, gradient), kTypeClass, &s_Gradient, kPublic)
            .Field("offset", offsetof(CloneFields, offset), kTypeClass, &s_Offset, kPublic)
            .Field("empties", offsetof(CloneFields, empties), kTypeSzArray, ArrayClassOf(&s_Empty), kPublic);
        ManagedClassBuilder(image, s_Style, ns, "StyleStandIn", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_StyleScript, ns, "StyleScript", monoBehaviour, sizeof(StyleFields))
            .Field("before", offsetof(StyleFields, before), kTypeI4, &Int32_Class, kPublic)
            .Field("style", offsetof(StyleFields, style), kTypeClass, &s_Style, kPublic)
            .Field("after", offsetof(StyleFields, after), kTypeI4, &Int32_Class, kPublic);
        ManagedClassBuilder(image, s_StyleValue, ns, "StyleValue", &Object_Class, sizeof(Wrapper)).Method(s_StyleCtor).Method(s_StyleAfterDeserialize);
        ManagedClassBuilder(image, s_StyledScript, ns, "StyledScript", monoBehaviour, sizeof(StyledFields))
            .Field("before", offsetof(StyledFields, before), kTypeI4, &Int32_Class, kPublic)
            .Field("style", offsetof(StyledFields, style), kTypeClass, &s_StyleValue, kPublic)
            .Field("styles", offsetof(StyledFields, styles), kTypeSzArray, ArrayClassOf(&s_StyleValue), kPublic)
            .Field("after", offsetof(StyledFields, after), kTypeI4, &Int32_Class, kPublic);
        ManagedClassBuilder(image, s_SkinBefore, ns, "OlderSkin", monoBehaviour, sizeof(SkinFields))
            .Field("customStyles", offsetof(SkinFields, customStyles), kTypeSzArray, ArrayClassOf(&s_StyleValue), kPublic)
            .Field("kept", offsetof(SkinFields, kept), kTypeI4, &Int32_Class, kPublic);
        ManagedClassBuilder(image, s_Skin, ns, "GUISkin", monoBehaviour, sizeof(SkinFields))
            .Field("m_CustomStyles", offsetof(SkinFields, customStyles), kTypeSzArray, ArrayClassOf(&s_StyleValue), kPublic)
            .Field("kept", offsetof(SkinFields, kept), kTypeI4, &Int32_Class, kPublic);
        // The layout the data was written with; the script asset names the current one.
        ManagedClassBuilder(image, s_Old, ns, "VersionedBefore", monoBehaviour, sizeof(OldFields))
            .Field("kept", offsetof(OldFields, kept), kTypeI4, &Int32_Class, kPublic)
            .Field("removed", offsetof(OldFields, removed), kTypeI4, &Int32_Class, kPublic)
            .Field("items", offsetof(OldFields, items), kTypeSzArray, ArrayClassOf(&s_Item), kPublic)
            .Field("nested", offsetof(OldFields, nested), kTypeClass, &s_Item, kPublic);
        ManagedClassBuilder(image, s_New, ns, "Versioned", monoBehaviour, sizeof(NewFields))
            .Method(s_NewCtor)
            .Field("added", offsetof(NewFields, added), kTypeI4, &Int32_Class, kPublic)
            .Field("kept", offsetof(NewFields, kept), kTypeI4, &Int32_Class, kPublic)
            .Field("items", offsetof(NewFields, items), kTypeSzArray, ArrayClassOf(&s_Item), kPublic)
            .Field("nested", offsetof(NewFields, nested), kTypeClass, &s_Item, kPublic);
    }

    ManagedImage s_Image = {"ScriptFieldBackendTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_FieldBackendRegistered = []
    {
        RegisterManagedImage(GetScriptingTestImage());
        RegisterManagedImage(&s_Image);
        return true;
    }();

    void UseImages(bool withTests)
    {
        ManagedImage* images[] = {GetImageByName("VexelEngine.dll"), &s_Image};
        ScriptingSetAssemblyImages(images, withTests ? 2 : 1);
        FillBuiltinScriptingClasses();
    }

    std::string FieldUtf8(ManagedString* string) { return string != nullptr ? std::string(ScriptingStringToUtf8(string).c_str()) : "(null)"; }

    Item* NewItem(int32_t value, const char* label)
    {
        Item* item = static_cast<Item*>(ScriptingObjectNew(&s_Item));
        item->value = value;
        item->label = ScriptingStringNew(label);
        return item;
    }

    // The script fields of one instance as the root of a transfer.
    struct FieldScriptRoot
    {
        ScriptingObject instance;
        ScriptingClassPtr klass;
        static const char* GetTypeString() { return "MonoBehaviour"; }
        template<class T>
        void Transfer(T& transfer) { TransferScriptInstance(transfer, instance, klass, nullptr); }
    };

    // The root's type tree and stream, as a file of an older layout holds them.
    void StoreWithTypeTree(FieldScriptRoot& root, TypeTree& tree, dynamic_array<uint8_t>& bytes)
    {
        TypeTreeBuilder builder(tree);
        builder.Transfer(root, "Base");
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.Transfer(root, "Base");
        writer.CompleteWriting();
    }

    class ScriptFieldBackendTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(s_FieldBackendRegistered);
            UseImages(true);
            RegisterScriptFieldTransfers();
            s_Callbacks.clear();
            MonoBehaviourTest::SetUp();
        }
        void TearDown() override
        {
            MonoBehaviourTest::TearDown();
            UseImages(false);
        }

        // The callbacks that ran on instance, in order.
        static std::vector<std::string> CallbacksOn(const void* instance)
        {
            std::vector<std::string> out;
            for (const Callback& callback : s_Callbacks)
                if (callback.instance == instance)
                    out.push_back(callback.what);
            return out;
        }
    };

    // A behaviour whose script asset is gone still has its class: its clone gets that class (the
    // stream copy alone would leave it without an instance) and then its fields.
    TEST_F(ScriptFieldBackendTest, ACloneOfABehaviourWhoseScriptAssetIsGoneKeepsItsClassAndFields)
    {
        GameObject& owner = MakeGameObject("Owner");
        MonoBehaviour* behaviour = AddScript(owner, s_Script);
        CloneFields* source = static_cast<CloneFields*>(behaviour->GetInstance());
        ASSERT_NE(source, nullptr);
        source->count = 17;
        source->title = ScriptingStringNew("kept");
        Object::DeleteObject(behaviour->GetScript());
        ASSERT_EQ(behaviour->GetScript(), nullptr);
        ASSERT_EQ(behaviour->GetScriptClass(), &s_Script);

        GameObject* clone = static_cast<GameObject*>(CloneObject(owner));
        ASSERT_NE(clone, nullptr);
        m_Owned.push_back(clone->GetInstanceID());
        MonoBehaviour* copyBehaviour = clone->QueryComponent<MonoBehaviour>();
        ASSERT_NE(copyBehaviour, nullptr);
        EXPECT_EQ(copyBehaviour->GetScriptClass(), &s_Script);
        CloneFields* copy = static_cast<CloneFields*>(copyBehaviour->GetInstance());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, source);
        EXPECT_EQ(copy->count, 17);
        EXPECT_EQ(FieldUtf8(copy->title), "kept");
    }

    TEST_F(ScriptFieldBackendTest, ACloneEqualsItsSourceFieldByFieldWithReferencesInsideTheHierarchyRedirected)
    {
        GameObject& parent = MakeGameObject("Parent");
        GameObject& child = MakeGameObject("Child");
        GameObject& other = MakeGameObject("Other");
        ASSERT_TRUE(child.GetTransform().SetParent(&parent.GetTransform()));
        MonoBehaviour* behaviour = AddScript(parent, s_Script);
        CloneFields* source = static_cast<CloneFields*>(behaviour->GetInstance());
        ASSERT_NE(source, nullptr);

        source->count = 42;
        source->flag = 2; // a stored bool keeps its byte
        source->title = ScriptingStringNew("héllo");
        source->speeds = ScriptingArrayNew(&Single_Class, 4, 3);
        for (int i = 0; i < 3; ++i)
            source->speeds->At<float>(uint32_t(i)) = 0.5f * float(i + 1);
        // A list of three points in an item array of eight.
        ManagedList* path = static_cast<ManagedList*>(ScriptingObjectNew(ScriptingFieldGetTypeClass(&s_Script.fields[4])));
        path->_items = ScriptingArrayNew(&s_Vector3, sizeof(Vector3Value), 8);
        path->_size = 3;
        for (int i = 0; i < 3; ++i)
            path->_items->At<Vector3Value>(uint32_t(i)) = Vector3Value{float(i), float(i) + 0.5f, -float(i)};
        source->path = path;
        source->nested = NewItem(7, "inner");
        source->items = ScriptingArrayNew(&s_Item, sizeof(void*), 2);
        ScriptingArraySetRef(source->items, 0, NewItem(1, "first"));
        ScriptingArraySetRef(source->items, 1, NewItem(2, "second"));
        source->inside = static_cast<ManagedObjectHeader*>(GetManagedWrapper(&child.GetTransform()));
        source->outside = static_cast<ManagedObjectHeader*>(GetManagedWrapper(&other.GetTransform()));
        Wrapper* curve = static_cast<Wrapper*>(ScriptingObjectNew(&s_Curve));
        ScriptingRunConstructorAndLog(curve);
        static_cast<AnimationCurve*>(curve->native)->InsertKey(Keyframe(0.0f, 1.0f));
        static_cast<AnimationCurve*>(curve->native)->InsertKey(Keyframe(2.0f, 3.0f));
        static_cast<AnimationCurve*>(curve->native)->SetPostInfinity(kWrapClamp);
        source->curve = curve;
        Wrapper* gradient = static_cast<Wrapper*>(ScriptingObjectNew(&s_Gradient));
        ScriptingRunConstructorAndLog(gradient);
        static_cast<GradientNEW*>(gradient->native)->m_Keys[1] = ColorRGBA32(10, 20, 30, 40);
        static_cast<GradientNEW*>(gradient->native)->m_ColorTimes[1] = 1234;
        source->gradient = gradient;
        Wrapper* offset = static_cast<Wrapper*>(ScriptingObjectNew(&s_Offset));
        ScriptingRunConstructorAndLog(offset);
        *static_cast<RectOffset*>(offset->native) = RectOffset{1, 2, 3, 4};
        source->offset = offset;
        // Elements without fields take no bytes: the stream ends right after their count.
        source->empties = ScriptingArrayNew(&s_Empty, sizeof(void*), 3);

        ScriptingLogCapture log;
        GameObject* clone = static_cast<GameObject*>(CloneObject(parent));
        ASSERT_NE(clone, nullptr);
        m_Owned.push_back(clone->GetInstanceID());
        EXPECT_EQ(log.Count("corrupted"), 0);
        MonoBehaviour* cloneBehaviour = clone->QueryComponent<MonoBehaviour>();
        ASSERT_NE(cloneBehaviour, nullptr);
        CloneFields* copy = static_cast<CloneFields*>(cloneBehaviour->GetInstance());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, source);

        EXPECT_EQ(copy->count, 42);
        EXPECT_EQ(copy->flag, 2);
        EXPECT_EQ(FieldUtf8(copy->title), "héllo");
        ASSERT_NE(copy->speeds, nullptr);
        EXPECT_NE(copy->speeds, source->speeds);
        ASSERT_EQ(copy->speeds->GetLength(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(copy->speeds->At<float>(uint32_t(i)), 0.5f * float(i + 1));
        ASSERT_NE(copy->path, nullptr);
        ASSERT_EQ(copy->path->_size, 3);
        for (int i = 0; i < 3; ++i)
        {
            const Vector3Value point = copy->path->_items->At<Vector3Value>(uint32_t(i));
            EXPECT_EQ(point.x, float(i));
            EXPECT_EQ(point.y, float(i) + 0.5f);
            EXPECT_EQ(point.z, -float(i));
        }
        ASSERT_NE(copy->nested, nullptr);
        EXPECT_NE(copy->nested, source->nested);
        EXPECT_EQ(static_cast<Item*>(copy->nested)->value, 7);
        EXPECT_EQ(FieldUtf8(static_cast<Item*>(copy->nested)->label), "inner");
        ASSERT_NE(copy->items, nullptr);
        ASSERT_EQ(copy->items->GetLength(), 2);
        EXPECT_EQ(static_cast<Item*>(ScriptingArrayGetRef(copy->items, 1))->value, 2);
        EXPECT_EQ(FieldUtf8(static_cast<Item*>(ScriptingArrayGetRef(copy->items, 1))->label), "second");

        ASSERT_EQ(clone->GetTransform().GetChildrenCount(), 1u);
        EXPECT_EQ(copy->inside, GetManagedWrapper(&clone->GetTransform().GetChild(0)));
        EXPECT_EQ(copy->outside, source->outside);

        ASSERT_NE(copy->curve, nullptr);
        ASSERT_NE(copy->curve->native, nullptr);
        EXPECT_NE(copy->curve->native, curve->native);
        const AnimationCurve& copiedCurve = *static_cast<AnimationCurve*>(copy->curve->native);
        ASSERT_EQ(copiedCurve.GetKeyCount(), 2);
        EXPECT_EQ(copiedCurve.GetKey(1).time, 2.0f);
        EXPECT_EQ(copiedCurve.GetKey(1).value, 3.0f);
        EXPECT_EQ(copiedCurve.GetPostInfinity(), kWrapClamp);
        ASSERT_NE(copy->gradient, nullptr);
        const GradientNEW& copiedGradient = *static_cast<GradientNEW*>(copy->gradient->native);
        EXPECT_EQ(copiedGradient.m_Keys[1], ColorRGBA32(10, 20, 30, 40));
        EXPECT_EQ(copiedGradient.m_ColorTimes[1], 1234);
        ASSERT_NE(copy->offset, nullptr);
        EXPECT_EQ(*static_cast<RectOffset*>(copy->offset->native), (RectOffset{1, 2, 3, 4}));
        ASSERT_NE(copy->empties, nullptr);
        EXPECT_EQ(copy->empties->GetLength(), 3);

        // The writer's before-serialize on the source; the reader's after-deserialize and the
        // remapping pass's two callbacks on the clone.
        EXPECT_EQ(CallbacksOn(source), (std::vector<std::string>{"Script.Before"}));
        EXPECT_EQ(CallbacksOn(copy), (std::vector<std::string>{"Script.After", "Script.Before", "Script.After"}));
        EXPECT_EQ(CallbacksOn(copy->nested), (std::vector<std::string>{"Item.After", "Item.Before", "Item.After"}));
    }

    // Maps one id to another and records what it saw.
    class MappingFunctor : public GenerateIDFunctor
    {
    public:
        MappingFunctor(InstanceID from, InstanceID to) : m_From(from), m_To(to) {}
        InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags) override
        {
            seen.push_back(id);
            flags.push_back(metaFlags);
            return id == m_From ? m_To : id;
        }
        std::vector<InstanceID> seen;
        std::vector<TransferMetaFlags> flags;

    private:
        InstanceID m_From, m_To;
    };

    TEST_F(ScriptFieldBackendTest, TheRemapperStoresMappedReferencesOnlyWhenWritingBack)
    {
        GameObject& a = MakeGameObject("A");
        GameObject& b = MakeGameObject("B");
        ScriptingObject wrapperA = GetManagedWrapper(&a.GetTransform());
        ScriptingObject wrapperB = GetManagedWrapper(&b.GetTransform());
        for (bool writeBack : {false, true})
        {
            SCOPED_TRACE(writeBack ? "writing back" : "collecting");
            s_Callbacks.clear();
            CloneFields* script = static_cast<CloneFields*>(ScriptingObjectNew(&s_Script));
            script->inside = static_cast<ManagedObjectHeader*>(wrapperA);
            script->nested = NewItem(1, "n");
            static_cast<Item*>(script->nested)->value = 5;
            MappingFunctor functor(a.GetTransform().GetInstanceID(), b.GetTransform().GetInstanceID());
            PPtrRemapper remapper(functor, writeBack);
            remapper.PushMetaFlag(0x40);
            TransferScriptInstance(remapper, script, &s_Script, nullptr);

            // Field order: inside, then outside (null); the callers' flags come with the field's.
            ASSERT_EQ(functor.seen.size(), 2u);
            EXPECT_EQ(functor.seen[0], a.GetTransform().GetInstanceID());
            EXPECT_EQ(functor.seen[1], 0);
            EXPECT_EQ(functor.flags[0], 0x840);
            EXPECT_EQ(script->inside, writeBack ? wrapperB : wrapperA);
            // A null array of items becomes empty only when stored back.
            EXPECT_EQ(script->items != nullptr, writeBack);
            const std::vector<std::string> expected =
                writeBack ? std::vector<std::string>{"Script.Before", "Script.After"} : std::vector<std::string>{"Script.Before"};
            EXPECT_EQ(CallbacksOn(script), expected);
        }
    }

    // Node "name:type", with own flags where they differ from the parent's.
    std::string DescribeChild(const TypeTree& tree, const char* name)
    {
        std::string out;
        std::function<void(const TypeTreeIterator&)> describe = [&](const TypeTreeIterator& node) {
            out += std::string(node.Name()) + ":" + node.Type();
            if (node.GetNode().m_Version != 1)
                out += " v" + std::to_string(node.GetNode().m_Version);
            if (node.GetNode().m_IsArray)
                out += "[]";
            TypeTreeIterator child = node.Children();
            if (child.IsNull())
                return;
            out += "(";
            for (bool first = true; !child.IsNull(); child = child.Next(), first = false)
            {
                out += first ? "" : ",";
                describe(child);
            }
            out += ")";
        };
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
            if (std::strcmp(child.Name(), name) == 0)
                describe(child);
        return out;
    }

    uint32_t FlagsOf(const TypeTree& tree, const char* name)
    {
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
            if (std::strcmp(child.Name(), name) == 0)
                return child.GetNode().m_MetaFlag;
        return 0xFFFFFFFFu;
    }

    TEST_F(ScriptFieldBackendTest, TheTypeTreeDescribesExactlyTheWrittenFields)
    {
        CloneFields* script = static_cast<CloneFields*>(ScriptingObjectNew(&s_Script));
        FieldScriptRoot root = {script, &s_Script};
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        builder.Transfer(root, "Base");
        const std::string text = "string(Array:Array[](size:int,data:char))";
        const struct
        {
            const char* field;
            std::string tree;
        } cases[] = {
            {"count", "count:int"},
            {"flag", "flag:UInt8"},
            {"title", "title:" + text},
            {"speeds", "speeds:vector(Array:Array[](size:int,data:float))"},
            {"path", "path:vector(Array:Array[](size:int,data:Vector3f(x:float,y:float,z:float)))"},
            {"nested", "nested:Item(value:int,label:" + text + ")"},
            {"items", "items:Item(Array:Array[](size:int,data:Generic Mono(value:int,label:" + text + ")))"},
            {"inside", "inside:PPtr<$Transform>(m_FileID:int,m_PathID:SInt64)"},
            {"outside", "outside:PPtr<$Object>(m_FileID:int,m_PathID:SInt64)"},
            {"offset", "offset:RectOffset(m_Left:int,m_Right:int,m_Top:int,m_Bottom:int)"},
            {"empties", "empties:Empty(Array:Array[](size:int,data:Generic Mono))"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.field);
            EXPECT_EQ(DescribeChild(tree, c.field), c.tree);
        }
        EXPECT_EQ(DescribeChild(tree, "curve").rfind("curve:AnimationCurve v2(m_Curve:vector", 0), 0u);
        EXPECT_EQ(DescribeChild(tree, "gradient").rfind("gradient:GradientNEW(key0:ColorRGBA v2(rgba:unsigned int),", 0), 0u);
        // Script fields carry 0x800; a bool adds 0x100 and, being one byte, aligns after itself.
        EXPECT_EQ(FlagsOf(tree, "count"), 0x800u);
        EXPECT_EQ(FlagsOf(tree, "flag"), 0x800u | 0x100u | uint32_t(kTransferMetaAlignBytes));
        // A vector element is marked for the one-line style.
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        {
            if (std::strcmp(child.Name(), "path") == 0)
            {
                EXPECT_NE(child.Children().Children().Next().GetNode().m_MetaFlag & uint32_t(kTransferMetaFlowMappingStyle), 0u);
            }
        }
        // Building the tree made the missing nested object, as the writer does.
        EXPECT_NE(script->nested, nullptr);
        EXPECT_EQ(s_Callbacks.size(), 0u);
    }

    TEST_F(ScriptFieldBackendTest, DataOfAnOlderClassLayoutIsReadByName)
    {
        OldFields* old = static_cast<OldFields*>(ScriptingObjectNew(&s_Old));
        old->kept = 11;
        old->removed = 99;
        old->items = ScriptingArrayNew(&s_Item, sizeof(void*), 2);
        ScriptingArraySetRef(old->items, 0, NewItem(3, "x"));
        ScriptingArraySetRef(old->items, 1, NewItem(4, "yy"));
        old->nested = NewItem(8, "deep");
        FieldScriptRoot oldRoot = {old, &s_Old};
        TypeTree stored;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        StoreWithTypeTree(oldRoot, stored, bytes);

        NewFields* current = static_cast<NewFields*>(ScriptingObjectNew(&s_New));
        ScriptingRunConstructorAndLog(current);
        FieldScriptRoot newRoot = {current, &s_New};
        ScriptingLogCapture log;
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        reader.Transfer(newRoot, "Base");
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(log.entries.size(), 0u);
        EXPECT_EQ(current->added, 5);
        EXPECT_EQ(current->kept, 11);
        ASSERT_NE(current->items, nullptr);
        ASSERT_EQ(current->items->GetLength(), 2);
        EXPECT_EQ(static_cast<Item*>(ScriptingArrayGetRef(current->items, 1))->value, 4);
        EXPECT_EQ(FieldUtf8(static_cast<Item*>(ScriptingArrayGetRef(current->items, 1))->label), "yy");
        ASSERT_NE(current->nested, nullptr);
        EXPECT_EQ(static_cast<Item*>(current->nested)->value, 8);
        // Each element and the nested object received their after-deserialize callback.
        EXPECT_EQ(CallbacksOn(current->nested), (std::vector<std::string>{"Item.After"}));
    }

    TEST_F(ScriptFieldBackendTest, AGUIStyleFieldIsSkippedWithAWarningAndMisalignsNothing)
    {
        SetScriptGUIStyleClassGetter([] { return &s_Style; });
        StyleFields* source = static_cast<StyleFields*>(ScriptingObjectNew(&s_StyleScript));
        source->before = 3;
        source->style = static_cast<ManagedObjectHeader*>(ScriptingObjectNew(&s_Style));
        source->after = 4;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        {
            MemoryCacheWriter cacher(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cacher);
            TransferScriptInstance(writer, source, &s_StyleScript, nullptr);
            writer.CompleteWriting();
        }
        EXPECT_EQ(bytes.size(), 8u);
        StyleFields* read = static_cast<StyleFields*>(ScriptingObjectNew(&s_StyleScript));
        ScriptingLogCapture log;
        MemoryCacheReader cacher(bytes);
        StreamedDataReader reader;
        reader.SetupRead(cacher, 0, bytes.size());
        TransferScriptInstance(reader, read, &s_StyleScript, nullptr);
        SetScriptGUIStyleClassGetter(nullptr);
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(read->before, 3);
        EXPECT_EQ(read->after, 4);
        EXPECT_EQ(read->style, nullptr);
        EXPECT_EQ(log.Count("Serialized field 'style' of class 'StyleScript' holds a GUIStyle"), 1);
    }

    // The GUI style class and its operations installed as the player installs them.
    class ScriptGUIStyleFieldTest : public ScriptFieldBackendTest
    {
    protected:
        void SetUp() override
        {
            ScriptFieldBackendTest::SetUp();
            SetScriptGUIStyleClassGetter([] { return &s_StyleValue; });
            SetScriptGUIStyleOperations(&GetGUIStyleScriptOperations());
        }
        void TearDown() override
        {
            SetScriptGUIStyleOperations(nullptr);
            SetScriptGUIStyleClassGetter(nullptr);
            ScriptFieldBackendTest::TearDown();
        }

        static Wrapper* NewStyle(const char* name, int32_t fontSize)
        {
            Wrapper* wrapper = static_cast<Wrapper*>(ScriptingObjectNew(&s_StyleValue));
            ScriptingRunConstructorAndLog(wrapper);
            GUIStyle& style = Native(wrapper);
            style.m_Name = name;
            style.m_FontSize = fontSize;
            return wrapper;
        }
        static GUIStyle& Native(Wrapper* wrapper) { return *static_cast<GUIStyle*>(wrapper->native); }
    };

    TEST_F(ScriptGUIStyleFieldTest, AStyleMovesWholeThroughTheWriterAndReaderAndThenRunsItsAfterDeserialize)
    {
        StyledFields* source = static_cast<StyledFields*>(ScriptingObjectNew(&s_StyledScript));
        source->before = 3;
        source->after = 4;
        source->style = NewStyle("Title", 14);
        GUIStyle& title = Native(source->style);
        title.m_Padding = RectOffset{3, 4, 1, 2};
        title.m_States[GUIStyle::kHover].background = 1234;
        title.m_States[GUIStyle::kHover].textColor = ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
        title.m_Font = 5678;
        title.m_WordWrap = true;
        title.m_FixedHeight = 20.5f;
        source->styles = ScriptingArrayNew(&s_StyleValue, sizeof(void*), 2);
        ScriptingArraySetRef(source->styles, 0, NewStyle("a", 1));
        ScriptingArraySetRef(source->styles, 1, NewStyle("bb", 2));
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        {
            MemoryCacheWriter cacher(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cacher);
            TransferScriptInstance(writer, source, &s_StyledScript, nullptr);
            writer.CompleteWriting();
        }

        s_Callbacks.clear();
        StyledFields* read = static_cast<StyledFields*>(ScriptingObjectNew(&s_StyledScript));
        ScriptingLogCapture log;
        MemoryCacheReader cacher(bytes);
        StreamedDataReader reader;
        reader.SetupRead(cacher, 0, bytes.size());
        TransferScriptInstance(reader, read, &s_StyledScript, nullptr);
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(reader.GetCache().GetPosition(), bytes.size());
        EXPECT_EQ(log.entries.size(), 0u);
        EXPECT_EQ(read->before, 3);
        EXPECT_EQ(read->after, 4);
        // The null field got a wrapper of its own, with a copy of every stored field.
        ASSERT_NE(read->style, nullptr);
        const GUIStyle& copy = Native(read->style);
        EXPECT_NE(&copy, &title);
        EXPECT_EQ(std::string(copy.m_Name.c_str()), "Title");
        EXPECT_EQ(copy.m_FontSize, 14);
        EXPECT_EQ(copy.m_Padding, (RectOffset{3, 4, 1, 2}));
        EXPECT_EQ(copy.m_States[GUIStyle::kHover].background, 1234);
        EXPECT_EQ(copy.m_States[GUIStyle::kHover].textColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(copy.m_Font, 5678);
        EXPECT_TRUE(copy.m_WordWrap);
        EXPECT_EQ(copy.m_FixedHeight, 20.5f);
        ASSERT_NE(read->styles, nullptr);
        ASSERT_EQ(read->styles->GetLength(), 2);
        Wrapper* second = static_cast<Wrapper*>(ScriptingArrayGetRef(read->styles, 1));
        EXPECT_EQ(std::string(Native(second).m_Name.c_str()), "bb");
        EXPECT_EQ(Native(second).m_FontSize, 2);
        // Every style filled ran its after-deserialize once.
        EXPECT_EQ(CallbacksOn(read->style), (std::vector<std::string>{"Style.AfterDeserialize"}));
        EXPECT_EQ(CallbacksOn(second), (std::vector<std::string>{"Style.AfterDeserialize"}));
        EXPECT_EQ(s_Callbacks.size(), 3u);
    }

    TEST_F(ScriptGUIStyleFieldTest, TheRemapperVisitsTheEightBackgroundsAndTheFontAndStoresOnlyWhenWritingBack)
    {
        for (bool writeBack : {false, true})
        {
            SCOPED_TRACE(writeBack ? "writing back" : "collecting");
            s_Callbacks.clear();
            StyledFields* script = static_cast<StyledFields*>(ScriptingObjectNew(&s_StyledScript));
            script->style = NewStyle("s", 0);
            GUIStyle& style = Native(script->style);
            for (int state = 0; state < GUIStyle::kStateCount; ++state)
                style.m_States[state].background = 100 + state;
            style.m_Font = 200;
            MappingFunctor functor(103, 903);
            PPtrRemapper remapper(functor, writeBack);
            TransferScriptInstance(remapper, script, &s_StyledScript, nullptr);
            EXPECT_EQ(functor.seen, (std::vector<InstanceID>{100, 101, 102, 103, 104, 105, 106, 107, 200}));
            EXPECT_EQ(style.m_States[3].background, writeBack ? 903 : 103);
            EXPECT_EQ(style.m_States[4].background, 104);
            // Storing the mapped style back is a fill like any other.
            EXPECT_EQ(CallbacksOn(script->style).size(), writeBack ? 1u : 0u);
        }
    }

    TEST_F(ScriptGUIStyleFieldTest, TheTypeTreeHoldsTheStyleAndTheSkinsFormerFieldNameIsReadIntoTheNewOne)
    {
        StyledFields* styled = static_cast<StyledFields*>(ScriptingObjectNew(&s_StyledScript));
        FieldScriptRoot styledRoot = {styled, &s_StyledScript};
        TypeTree styledTree;
        {
            TypeTreeBuilder builder(styledTree);
            builder.Transfer(styledRoot, "Base");
        }
        const std::string style = DescribeChild(styledTree, "style");
        EXPECT_EQ(style.rfind("style:GUIStyle(m_Name:string(", 0), 0u) << style;
        EXPECT_NE(style.find("m_Normal:GUIStyleState(m_Background:PPtr<Texture2D>(m_FileID:int,m_PathID:SInt64),m_TextColor:ColorRGBA"),
                  std::string::npos)
            << style;
        EXPECT_NE(style.find("m_Font:PPtr<Font>"), std::string::npos) << style;
        const std::string styles = DescribeChild(styledTree, "styles");
        EXPECT_EQ(styles.rfind("styles:vector(Array:Array[](size:int,data:GUIStyle(m_Name:", 0), 0u) << styles;

        // Data of a skin that stored its custom styles as "customStyles".
        SkinFields* older = static_cast<SkinFields*>(ScriptingObjectNew(&s_SkinBefore));
        older->customStyles = ScriptingArrayNew(&s_StyleValue, sizeof(void*), 1);
        ScriptingArraySetRef(older->customStyles, 0, NewStyle("custom", 9));
        older->kept = 6;
        FieldScriptRoot olderRoot = {older, &s_SkinBefore};
        TypeTree stored;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        StoreWithTypeTree(olderRoot, stored, bytes);
        SkinFields* skin = static_cast<SkinFields*>(ScriptingObjectNew(&s_Skin));
        FieldScriptRoot skinRoot = {skin, &s_Skin};
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        reader.Transfer(skinRoot, "Base");
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(skin->kept, 6);
        ASSERT_NE(skin->customStyles, nullptr);
        ASSERT_EQ(skin->customStyles->GetLength(), 1);
        Wrapper* custom = static_cast<Wrapper*>(ScriptingArrayGetRef(skin->customStyles, 0));
        EXPECT_EQ(std::string(Native(custom).m_Name.c_str()), "custom");
        EXPECT_EQ(Native(custom).m_FontSize, 9);
    }

    // A scene file with type trees, written by the content writer while the script had its former
    // layout, loaded through the persistent manager.
    class ScriptFieldSceneTest : public ScriptFieldBackendTest
    {
    protected:
        void SetUp() override
        {
            ScriptFieldBackendTest::SetUp();
            m_Previous = GetIPersistentManager();
            if (GetAsyncReadManager() == nullptr)
                CreateAsyncReadManager();
        }
        void TearDown() override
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
            if (m_Manager != nullptr)
            {
                m_Manager->IntegrateAllThreadedObjects();
                CleanupPersistentManager();
            }
            SetIPersistentManager(m_Previous);
            DestroyAsyncReadManager();
            ScriptFieldBackendTest::TearDown();
        }

        TempFolder m_Folder;
        PersistentManager* m_Manager = nullptr;
        IPersistentManager* m_Previous = nullptr;
    };

    TEST_F(ScriptFieldSceneTest, ASceneWrittenBeforeTheScriptGainedAndLostAFieldLoadsByName)
    {
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            const bool playing = IsWorldPlaying;
            IsWorldPlaying = false;
            // The scene is written while the script asset named the former layout; the asset file
            // holds the script as it is now, at the same place.
            MonoScript* scripts[2];
            const char* const names[2] = {"VersionedBefore", "Versioned"};
            for (int i = 0; i < 2; ++i)
            {
                scripts[i] = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
                scripts[i]->Init(EngineString(), EngineString(names[i]), EngineString("FieldBackendTests"), EngineString("ScriptFieldBackendTests.dll"),
                                 false);
                scripts[i]->Rebuild();
            }
            MonoScript* script = scripts[0];
            identifiers.SetObjectLocation(script->GetInstanceID(), (m_Folder / "scripts.assets").c_str(), 1);
            GameObject& gameObject = CreateTestGameObject("Veteran");
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
            behaviour->SetScript(PPtr<MonoScript>(script));
            gameObject.AppendComponentPair(behaviour);
            OldFields* old = static_cast<OldFields*>(behaviour->GetInstance());
            ASSERT_NE(old, nullptr);
            old->kept = 11;
            old->removed = 99;
            old->items = ScriptingArrayNew(&s_Item, sizeof(void*), 1);
            ScriptingArraySetRef(old->items, 0, NewItem(3, "x"));
            old->nested = NewItem(8, "deep");

            SerializedFileWriter scene(identifiers, m_Folder / "level0", true);
            scene.AddObject(gameObject, 1);
            scene.AddObject(*gameObject.QueryComponent<Transform>(), 2);
            scene.AddScriptObject(*behaviour, script->GetInstanceID(), 3);
            EXPECT_TRUE(scene.WriteToFile((m_Folder / "level0").c_str()));
            SerializedFileWriter assets(identifiers, m_Folder / "scripts.assets", true);
            assets.AddObject(*scripts[1], 1);
            EXPECT_TRUE(assets.WriteToFile((m_Folder / "scripts.assets").c_str()));
            DestroyObjectHighLevel(&gameObject);
            for (MonoScript* written : scripts)
                Object::DeleteObject(written);
            IsWorldPlaying = playing;
            SetIPersistentManager(nullptr);
        }

        m_Manager = CreatePathNamePersistentManager();
        ScriptingLogCapture log;
        ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "scripts.assets").c_str()));
        LoadProgress progress;
        ASSERT_FALSE(m_Manager->LoadFileCompletelyThreaded(m_Folder / "level0", nullptr, nullptr, -1, true, progress));
        m_Manager->IntegrateAllThreadedObjects();

        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindAllDerivedObjects(MonoBehaviour::kClassID, found, false);
        MonoBehaviour* loaded = nullptr;
        for (Object* object : found)
            if (object->GetInstanceID() > 0)
                loaded = static_cast<MonoBehaviour*>(object);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetScriptClass(), &s_New);
        const NewFields* current = static_cast<const NewFields*>(loaded->GetInstance());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->added, 5);   // the new field keeps its constructor's value
        EXPECT_EQ(current->kept, 11);   // the old one, "removed", is skipped
        ASSERT_NE(current->items, nullptr);
        ASSERT_EQ(current->items->GetLength(), 1);
        EXPECT_EQ(static_cast<Item*>(ScriptingArrayGetRef(current->items, 0))->value, 3);
        ASSERT_NE(current->nested, nullptr);
        EXPECT_EQ(FieldUtf8(static_cast<Item*>(current->nested)->label), "deep");
        for (const ScriptingLogCapture::Entry& entry : log.entries)
            ADD_FAILURE() << "logged: " << entry.message;
    }
}
