// Script classes of the game-object tests ("GameObjectsTests.dll"): components to look up, script
// components that record their lifecycle messages, and classes carrying the component attributes.
// Also the helpers the tests share: strings, raised exceptions and generic-instance records.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace GameObjectTests
{
    // Components: Rigid and Other derive from VexelEngine.Component, not from each other.
    extern ManagedClassRecord Rigid_Class;
    extern ManagedClassRecord Other_Class;
    // VexelEngine.MonoBehaviour -> Recorder: records Awake, OnEnable, Start, Update, OnDestroy.
    extern ManagedClassRecord Recorder_Class;
    // Required components: Direct (base MonoBehaviour) and Deeper (base Middle, base
    // MonoBehaviour) each carry (Rigid, null, Other); TwoOnDirect carries (Rigid) and (Other).
    extern ManagedClassRecord Direct_Class;
    extern ManagedClassRecord Middle_Class;
    extern ManagedClassRecord Deeper_Class;
    extern ManagedClassRecord TwoOnDirect_Class;
    // MiddleRequires (Other) <- BelowRequires (Rigid): the subclass's types come first.
    extern ManagedClassRecord MiddleRequires_Class;
    extern ManagedClassRecord BelowRequires_Class;
    // Single component: SingleBase and SingleSub (its subclass) both carry it; SingleLeaf
    // (base Middle) alone carries it. Edit mode: EditBase carries it, EditSub derives from it.
    extern ManagedClassRecord SingleBase_Class;
    extern ManagedClassRecord SingleSub_Class;
    extern ManagedClassRecord SingleLeaf_Class;
    extern ManagedClassRecord EditBase_Class;
    extern ManagedClassRecord EditSub_Class;

    // Lifecycle messages received by Recorder instances since the last take.
    std::vector<std::string> TakeRecorderEvents();

    ManagedString* NewString(const char* text);
    std::string ReadString(ManagedString* string);
    // The managed exception the call raised, or null.
    ManagedException* Raised(const std::function<void()>& call);
    std::string ExceptionMessage(ManagedException* exception);

    // A generic member's instance: the definition's code with a generic context.
    struct GenericInstance
    {
        const void* context[2];
        MethodRecord record;
        GenericInstance(void* code, ManagedClassRecord* typeArgument, const MethodRecord* forward = nullptr);
        GenericInstance(const GenericInstance&) = delete;
        GenericInstance& operator=(const GenericInstance&) = delete;
        const MethodRecord* Record() const { return &record; }
    };
}
