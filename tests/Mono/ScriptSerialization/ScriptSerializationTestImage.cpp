#include "tests/Mono/ScriptSerialization/ScriptSerializationTestImage.h"
#include <array>
#include <map>
#include <mutex>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace ScriptSerializationTests
{
    ManagedClassRecord SerializeField_Class;
    ManagedClassRecord SerializePrivateVariables_Class;
    ManagedClassRecord Receiver_Class;
    ManagedClassRecord Vector3_Class;
    ManagedClassRecord ScriptableObject_Class;
    ManagedClassRecord FieldsScript_Class;
    ManagedClassRecord PrivateVariables_Class;
    ManagedClassRecord BaseScript_Class;
    ManagedClassRecord DerivedScript_Class;
    ManagedClassRecord SelfScript_Class;
    ManagedClassRecord SelfNested_Class;
    ManagedClassRecord CallbackScript_Class;
    ManagedClassRecord CallbackNested_Class;
    ManagedClassRecord CycleA_Class;
    ManagedClassRecord CycleB_Class;
    ManagedClassRecord CycleScript_Class;
    ManagedClassRecord NumbersScript_Class;
    ManagedClassRecord NumbersNested_Class;
    ManagedClassRecord Nested_Class;
    ManagedClassRecord NestedStruct_Class;
    ManagedClassRecord RaceScript_Class;
    ManagedClassRecord TableScript_Class;
    ManagedClassRecord GuiStyle_Class;
    ManagedClassRecord StyleScript_Class;

    namespace
    {
        ManagedClassRecord s_IntEnum;
        ManagedClassRecord s_ByteEnum;
        ManagedClassRecord s_ShortEnum;
        ManagedClassRecord s_Callback;
        ManagedClassRecord s_Generic;
        ManagedClassRecord s_GuiStyleBase;

        std::mutex s_CountMutex;
        std::map<std::string, int>& Counts()
        {
            static std::map<std::string, int> counts;
            return counts;
        }
        void Count(ManagedObjectHeader* self, const char* method)
        {
            std::lock_guard<std::mutex> lock(s_CountMutex);
            ++Counts()[std::string(self->klass->name) + "." + method];
        }

        void NoArgs(ManagedObjectHeader*, const MethodRecord*) {}
        void BeforeSerialize(ManagedObjectHeader* self, const MethodRecord*) { Count(self, "OnBeforeSerialize"); }
        void AfterDeserialize(ManagedObjectHeader* self, const MethodRecord*) { Count(self, "OnAfterDeserialize"); }
        // The nested classes' constructors mark what they made.
        void NestedCtor(Nested* self, const MethodRecord*) { self->first = 7; }

        const int kReceiverBefore = 0;
        const int kReceiverAfter = 1;
        MethodRecord s_ReceiverBefore = MakeMethodWithoutCode("OnBeforeSerialize", kMethodVirtual | kMethodAbstract, 0);
        MethodRecord s_ReceiverAfter = MakeMethodWithoutCode("OnAfterDeserialize", kMethodVirtual | kMethodAbstract, 0);
        MethodRecord s_ScriptBefore = MakeMethod<&BeforeSerialize>("OnBeforeSerialize", kMethodVirtual);
        MethodRecord s_ScriptAfter = MakeMethod<&AfterDeserialize>("OnAfterDeserialize", kMethodVirtual);
        MethodRecord s_NestedBefore = MakeMethod<&BeforeSerialize>("OnBeforeSerialize", kMethodVirtual);
        MethodRecord s_NestedAfter = MakeMethod<&AfterDeserialize>("OnAfterDeserialize", kMethodVirtual);
        void StyleAfterDeserialize(ManagedObjectHeader* self, const MethodRecord*) { Count(self, "InternalOnAfterDeserialize"); }
        MethodRecord s_StyleAfterDeserialize = MakeMethod<&StyleAfterDeserialize>("InternalOnAfterDeserialize");
        MethodRecord s_NestedCtor = MakeMethod<&NestedCtor>(".ctor");
        MethodRecord s_AttributeCtor1 = MakeMethod<&NoArgs>(".ctor");
        MethodRecord s_AttributeCtor2 = MakeMethod<&NoArgs>(".ctor");

        const uint16_t kPublic = kFieldAttrPublic;
        const uint16_t kPrivate = kFieldAttrPrivate;
        const uint32_t kScriptSize = sizeof(Fields);

        ManagedClassBuilder& Receives(ManagedClassBuilder& builder, MethodRecord& before, MethodRecord& after)
        {
            return builder.Virtual(int(kObjectVirtualSlotCount) + kReceiverBefore, before)
                .Virtual(int(kObjectVirtualSlotCount) + kReceiverAfter, after)
                .Implements(&Receiver_Class, kObjectVirtualSlotCount);
        }

        ManagedClassBuilder& NestedFields(ManagedClassBuilder& builder, ManagedClassRecord* targetClass, ManagedTypeCode targetCode)
        {
            return builder.Field("first", offsetof(Nested, first), kTypeI4, &Int32_Class, kPublic)
                .Field("second", offsetof(Nested, second), kTypeI4, &Int32_Class, kPublic)
                .Field("target", offsetof(Nested, target), targetCode, targetClass, kPublic);
        }

        void DefineClasses(ManagedImage* image)
        {
            ManagedClassRecord* engineObject = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "Object");
            ManagedClassRecord* monoBehaviour = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "MonoBehaviour");
            const char* engine = "VexelEngine";
            const char* ns = "SerTests";

            ManagedClassBuilder(image, SerializeField_Class, engine, "SerializeField", &Attribute_Class, sizeof(ManagedObjectHeader)).Method(s_AttributeCtor1);
            ManagedClassBuilder(image, SerializePrivateVariables_Class, engine, "SerializePrivateVariables", &Attribute_Class, sizeof(ManagedObjectHeader))
                .Method(s_AttributeCtor2);
            ManagedClassBuilder(image, Receiver_Class, engine, "ISerializationCallbackReceiver", nullptr, 0)
                .Interface()
                .Method(s_ReceiverBefore)
                .Method(s_ReceiverAfter);
            ManagedClassBuilder(image, Vector3_Class, engine, "Vector3", &ValueType_Class, 0, kTypeValueType)
                .ValueType(sizeof(Vector3Value))
                .TypeAttributes(kTypeAttrSerializable)
                .Field("x", 16, kTypeR4, &Single_Class)
                .Field("y", 20, kTypeR4, &Single_Class)
                .Field("z", 24, kTypeR4, &Single_Class);
            ManagedClassBuilder(image, ScriptableObject_Class, engine, "ScriptableObject", engineObject, sizeof(ScriptingObjectWrapper));

            ManagedClassBuilder(image, s_IntEnum, ns, "IntEnum", &Enum_Class, 0).Enum(&Int32_Class).TypeAttributes(kTypeAttrSerializable)
                .Field("value__", 16, kTypeI4, &Int32_Class);
            ManagedClassBuilder(image, s_ByteEnum, ns, "ByteEnum", &Enum_Class, 0).Enum(&Byte_Class).TypeAttributes(kTypeAttrSerializable)
                .Field("value__", 16, kTypeU1, &Byte_Class);
            ManagedClassBuilder(image, s_ShortEnum, ns, "ShortEnum", &Enum_Class, 0).Enum(&Int16_Class).TypeAttributes(kTypeAttrSerializable)
                .Field("value__", 16, kTypeI2, &Int16_Class);
            ManagedClassBuilder(image, s_Callback, ns, "Callback", &MulticastDelegate_Class, sizeof(ManagedDelegate)).Delegate();
            ManagedClassBuilder(image, s_Generic, ns, "Box`1", &Object_Class, sizeof(ManagedObjectHeader) + 8)
                .TypeAttributes(kTypeAttrSerializable)
                .GenericDefinition(1);

            ManagedClassBuilder nested(image, Nested_Class, ns, "Nested", &Object_Class, sizeof(Nested));
            nested.TypeAttributes(kTypeAttrSerializable).Method(s_NestedCtor);
            NestedFields(nested, engineObject, kTypeClass);
            ManagedClassBuilder(image, NestedStruct_Class, ns, "NestedStruct", &ValueType_Class, 0, kTypeValueType)
                .ValueType(sizeof(NestedStruct))
                .TypeAttributes(kTypeAttrSerializable)
                .Field("left", 16, kTypeI4, &Int32_Class)
                .Field("right", 20, kTypeI4, &Int32_Class);

            ManagedClassRecord* intArray = ArrayClassOf(&Int32_Class);
            ManagedClassRecord* intList = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&Int32_Class}.data(), 1);
            ManagedClassRecord* boxOfInt = MakeGenericClass(&s_Generic, std::array<ManagedClassRecord*, 1>{&Int32_Class}.data(), 1);
            ManagedClassBuilder(image, FieldsScript_Class, ns, "FieldsScript", monoBehaviour, kScriptSize)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic)
                .Field("hidden", offsetof(Fields, hidden), kTypeI4, &Int32_Class, kPrivate)
                .Field("kept", offsetof(Fields, kept), kTypeI4, &Int32_Class, kPrivate)
                .FieldAttribute(&SerializeField_Class)
                .StaticField("shared", 0, kTypeI4, &Int32_Class, kPublic | kFieldAttrStatic)
                .StaticSize(4)
                .Field("readOnly", offsetof(Fields, readOnly), kTypeI4, &Int32_Class, kPublic | kFieldAttrInitOnly)
                .Field("notSerialized", offsetof(Fields, notSerialized), kTypeI4, &Int32_Class, kPublic | kFieldAttrNotSerialized)
                .Field("flag", offsetof(Fields, flag), kTypeBoolean, &Boolean_Class, kPublic)
                .Field("letter", offsetof(Fields, letter), kTypeChar, &Char_Class, kPublic)
                .Field("text", offsetof(Fields, text), kTypeString, &String_Class, kPublic)
                .Field("position", offsetof(Fields, position), kTypeValueType, &Vector3_Class, kPublic)
                .Field("intEnum", offsetof(Fields, intEnum), kTypeValueType, &s_IntEnum, kPublic)
                .Field("byteEnum", offsetof(Fields, byteEnum), kTypeValueType, &s_ByteEnum, kPublic)
                .Field("shortEnum", offsetof(Fields, shortEnum), kTypeValueType, &s_ShortEnum, kPublic)
                .Field("callback", offsetof(Fields, callback), kTypeClass, &s_Callback, kPublic)
                .Field("<a>k__Backing.Field", offsetof(Fields, dotted), kTypeI4, &Int32_Class, kPublic)
                .Field("reference", offsetof(Fields, reference), kTypeClass, engineObject, kPublic)
                .Field("numbers", offsetof(Fields, numbers), kTypeSzArray, intArray, kPublic)
                .Field("list", offsetof(Fields, list), kTypeGenericInst, intList, kPublic)
                .Field("date", offsetof(Fields, date), kTypeValueType, &DateTime_Class, kPublic)
                .Field("nested", offsetof(Fields, nested), kTypeClass, &Nested_Class, kPublic)
                .Field("nestedStruct", offsetof(Fields, nestedStruct), kTypeValueType, &NestedStruct_Class, kPublic)
                .Field("nestedArray", offsetof(Fields, nestedArray), kTypeSzArray, ArrayClassOf(&Nested_Class), kPublic)
                .Field("jagged", offsetof(Fields, jagged), kTypeSzArray, ArrayClassOf(intArray), kPublic)
                .Field("generic", offsetof(Fields, generic), kTypeGenericInst, boxOfInt, kPublic);

            ManagedClassBuilder(image, PrivateVariables_Class, ns, "PrivateVariables", monoBehaviour, kScriptSize)
                .Attribute(&SerializePrivateVariables_Class)
                .Field("hidden", offsetof(Fields, hidden), kTypeI4, &Int32_Class, kPrivate);
            ManagedClassBuilder(image, BaseScript_Class, ns, "BaseScript", monoBehaviour, kScriptSize)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder(image, DerivedScript_Class, ns, "DerivedScript", &BaseScript_Class, kScriptSize)
                .Field("kept", offsetof(Fields, kept), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder(image, SelfScript_Class, ns, "SelfScript", monoBehaviour, kScriptSize)
                .Field("reference", offsetof(Fields, reference), kTypeClass, &SelfScript_Class, kPublic);
            ManagedClassBuilder selfNested(image, SelfNested_Class, ns, "SelfNested", &Object_Class, sizeof(Nested));
            NestedFields(selfNested.TypeAttributes(kTypeAttrSerializable), &SelfNested_Class, kTypeClass);

            ManagedClassBuilder callbackNested(image, CallbackNested_Class, ns, "CallbackNested", &Object_Class, sizeof(Nested));
            Receives(callbackNested.TypeAttributes(kTypeAttrSerializable), s_NestedBefore, s_NestedAfter)
                .Field("first", offsetof(Nested, first), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder callbackScript(image, CallbackScript_Class, ns, "CallbackScript", monoBehaviour, kScriptSize);
            Receives(callbackScript, s_ScriptBefore, s_ScriptAfter)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic)
                .Field("nested", offsetof(Fields, nested), kTypeClass, &CallbackNested_Class, kPublic);

            ManagedClassBuilder(image, CycleA_Class, ns, "CycleA", &Object_Class, sizeof(Nested))
                .TypeAttributes(kTypeAttrSerializable)
                .Field("target", offsetof(Nested, target), kTypeClass, &CycleB_Class, kPublic);
            ManagedClassBuilder(image, CycleB_Class, ns, "CycleB", &Object_Class, sizeof(Nested))
                .TypeAttributes(kTypeAttrSerializable)
                .Field("target", offsetof(Nested, target), kTypeClass, &CycleA_Class, kPublic);
            ManagedClassBuilder(image, CycleScript_Class, ns, "CycleScript", monoBehaviour, kScriptSize)
                .Field("nested", offsetof(Fields, nested), kTypeClass, &CycleA_Class, kPublic);

            ManagedClassBuilder(image, NumbersNested_Class, ns, "NumbersNested", &Object_Class, sizeof(Nested))
                .TypeAttributes(kTypeAttrSerializable)
                .Field("first", offsetof(Nested, first), kTypeI4, &Int32_Class, kPublic)
                .Field("second", offsetof(Nested, second), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder(image, NumbersScript_Class, ns, "NumbersScript", monoBehaviour, kScriptSize)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic)
                .Field("nested", offsetof(Fields, nested), kTypeClass, &NumbersNested_Class, kPublic);
            ManagedClassBuilder(image, RaceScript_Class, ns, "RaceScript", monoBehaviour, kScriptSize)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder(image, TableScript_Class, ns, "TableScript", monoBehaviour, kScriptSize)
                .Field("a", offsetof(Fields, a), kTypeI4, &Int32_Class, kPublic)
                .Field("reference", offsetof(Fields, reference), kTypeClass, engineObject, kPublic);
            ManagedClassBuilder(image, s_GuiStyleBase, ns, "GuiStyleBase", &Object_Class, sizeof(ManagedObjectHeader)).Method(s_StyleAfterDeserialize);
            ManagedClassBuilder(image, GuiStyle_Class, ns, "GuiStyle", &s_GuiStyleBase, sizeof(ManagedObjectHeader));
            ManagedClassBuilder(image, StyleScript_Class, ns, "StyleScript", monoBehaviour, kScriptSize)
                .Field("reference", offsetof(Fields, reference), kTypeClass, &GuiStyle_Class, kPublic);
        }

        ManagedImage s_Image = {"ScriptSerializationTests.dll", &DefineClasses, nullptr, nullptr};

        // After the engine assembly, whose classes these derive from.
        const bool s_Registered = []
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
    }

    int CallbackCount(const char* text)
    {
        std::lock_guard<std::mutex> lock(s_CountMutex);
        auto found = Counts().find(text);
        return found != Counts().end() ? found->second : 0;
    }

    void ResetCallbackCounts()
    {
        std::lock_guard<std::mutex> lock(s_CountMutex);
        Counts().clear();
    }

    void ScriptSerializationFixture::SetUp()
    {
        ASSERT_TRUE(s_Registered);
        UseImages(true);
        ResetCallbackCounts();
    }

    void ScriptSerializationFixture::TearDown()
    {
        UseImages(false);
    }
}
