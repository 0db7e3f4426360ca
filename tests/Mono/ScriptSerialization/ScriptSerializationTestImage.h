// The script classes the script field serialization tests build lists for, in an assembly
// "ScriptSerializationTests.dll" of their own, with stand-ins of the engine classes that the
// scripting tests' engine assembly lacks (the serialization attributes, the callback interface,
// Vector3). ScriptSerializationFixture puts the assembly among the loaded script assemblies and
// rebuilds the common-classes table for each test, and restores both afterwards.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace ScriptSerializationTests
{
    struct Vector3Value
    {
        float x, y, z;
    };

    // Every test class's instance layout: a script component or plain object with these fields
    // (each class declares only some of them, at these offsets).
    struct Fields : ScriptingObjectWrapper
    {
        int32_t a;
        int32_t hidden;
        int32_t kept;
        int32_t readOnly;
        int32_t notSerialized;
        ManagedBool flag;
        ManagedChar letter;
        ManagedString* text;
        Vector3Value position;
        int32_t intEnum;
        uint8_t byteEnum;
        int16_t shortEnum;
        ManagedObjectHeader* callback;
        int32_t dotted;
        ManagedObjectHeader* reference;
        ManagedArray* numbers;
        ManagedList* list;
        int64_t date;
        ManagedObjectHeader* nested;
        uint8_t nestedStruct[8];
        ManagedArray* nestedArray;
        ManagedArray* jagged;
        ManagedObjectHeader* generic;
    };

    // A serializable plain class: two ints and an engine object reference.
    struct Nested : ManagedObjectHeader
    {
        int32_t first;
        int32_t second;
        ManagedObjectHeader* target;
    };
    // A serializable structure: two ints (offsets are those of the boxed form).
    struct NestedStruct
    {
        int32_t left;
        int32_t right;
    };

    extern ManagedClassRecord SerializeField_Class;
    extern ManagedClassRecord SerializePrivateVariables_Class;
    extern ManagedClassRecord Receiver_Class;
    extern ManagedClassRecord Vector3_Class;
    extern ManagedClassRecord ScriptableObject_Class;

    extern ManagedClassRecord FieldsScript_Class;      // MonoBehaviour with every kind of field
    extern ManagedClassRecord PrivateVariables_Class;  // MonoBehaviour marked SerializePrivateVariables
    extern ManagedClassRecord BaseScript_Class;        // MonoBehaviour: int a
    extern ManagedClassRecord DerivedScript_Class;     // BaseScript: int kept (public)
    extern ManagedClassRecord SelfScript_Class;        // MonoBehaviour: SelfScript reference
    extern ManagedClassRecord SelfNested_Class;        // serializable: int first, SelfNested target
    extern ManagedClassRecord CallbackScript_Class;    // MonoBehaviour, receiver: int a, CallbackNested nested
    extern ManagedClassRecord CallbackNested_Class;    // serializable, receiver: int first
    extern ManagedClassRecord CycleA_Class;            // serializable: CycleB target
    extern ManagedClassRecord CycleB_Class;            // serializable: CycleA target
    extern ManagedClassRecord CycleScript_Class;       // MonoBehaviour: CycleA nested
    extern ManagedClassRecord NumbersScript_Class;     // MonoBehaviour: int a, NumbersNested nested
    extern ManagedClassRecord NumbersNested_Class;     // serializable: int first, int second
    extern ManagedClassRecord Nested_Class;
    extern ManagedClassRecord NestedStruct_Class;
    extern ManagedClassRecord RaceScript_Class;        // MonoBehaviour: int a (only the race test uses it)
    extern ManagedClassRecord TableScript_Class;       // MonoBehaviour: int a, EngineObject reference
    extern ManagedClassRecord GuiStyle_Class;          // not serializable; its base has InternalOnAfterDeserialize
    extern ManagedClassRecord StyleScript_Class;       // MonoBehaviour: GuiStyle reference

    // How often each callback ran, by receiver class name ("CallbackScript.OnBeforeSerialize").
    int CallbackCount(const char* text);
    void ResetCallbackCounts();

    class ScriptSerializationFixture : public testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;
    };
}
