// Test doubles for the internal calls the game-object wrappers make: each records what it was
// passed and answers what the test set. Registered once per process (an internal-call slot keeps
// the first implementation it resolves).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace GameObjectTests
{
    struct RecordedCall
    {
        std::string name;        // the registered name, e.g. "VexelEngine.GameObject::SendMessage"
        void* receiver;          // null for static calls
        std::vector<uintptr_t> arguments;  // references as addresses, booleans and enums as integers
    };

    // What the doubles answer: references, then the boolean answer.
    struct DoubleAnswers
    {
        ManagedObjectHeader* result;      // component, array, coroutine, string or game object
        ManagedObjectHeader* gameObject;  // Component::get_gameObject
        ManagedBool flag;
    };
    // Static storage, so the collector sees the answers.
    extern DoubleAnswers g_Answers;

    void RegisterInternalCallDoubles();
    // Clears the record and the answers.
    void ResetDoubles();
    const std::vector<RecordedCall>& RecordedCalls();

    inline uintptr_t Ref(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
}
