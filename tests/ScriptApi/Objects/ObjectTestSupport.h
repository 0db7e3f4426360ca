// Shared pieces of the engine-object tests: the test image "ObjectsTests.dll" with script classes
// deriving from the engine classes, managed engine objects in a chosen binding state, the test
// doubles of the engine's internal calls with what they last received, and exception capture.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ScriptableObject.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace ObjectTests
{
    // ObjectsTests.TestAsset and ObjectsTests.OtherAsset derive from VexelEngine.Object,
    // ObjectsTests.TestScriptable from VexelEngine.ScriptableObject.
    extern ManagedClassRecord TestAsset_Class;
    extern ManagedClassRecord OtherAsset_Class;
    extern ManagedClassRecord TestScriptable_Class;

    // A managed engine object as the engine leaves it: bound (non-zero pointer), dead (pointer
    // cleared) or never bound (id 0, no pointer). Kept reachable for the collector.
    using ManagedTestText::Catch;
    using ManagedTestText::Utf8;

    VexelEngine::Object_Instance* NewEngineObject(ManagedClassRecord* klass, int32_t instanceID, bool hasNativeObject);

    // "<namespace>.<name>" of the exception's class.
    std::string ClassName(ManagedObjectHeader* object);

    // What the engine doubles received last, and what they answer. Reset before each test.
    struct EngineCalls
    {
        std::string last;  // name of the last internal call
        int count = 0;
        ManagedObjectHeader* object = nullptr;
        ManagedObjectHeader* type = nullptr;
        float delay = -1.0f;
        int flag = -1;
        std::string text;
        VexelEngine::Vector3 position{};
        VexelEngine::Quaternion rotation{};
        int32_t hideFlags = 0;
        // Answers of the clone, find and create calls.
        ManagedObjectHeader* cloneResult = nullptr;
        ManagedArray* findResult = nullptr;
        ManagedObjectHeader* createResult = nullptr;
    };
    EngineCalls& Calls();
    // Registers the doubles once and resets the record. The engine's
    // "VexelEngine.Object::DoesObjectWithInstanceIDExist" stays unregistered.
    void ResetEngineDoubles();

    // The generic method definition of that name declared by the class (null when none).
    const MethodRecord* FindGenericDefinition(ManagedClassRecord* klass, const char* name);

    // The method record of an instance of a generic definition: the shared body, with a context
    // that holds the type argument.
    struct GenericInstance
    {
        GenericInstance(const MethodRecord* definition, ManagedClassRecord* argument);
        const void* context[1];
        MethodRecord record;
    };
}
