// A clip's binding table: for each value group its muscle clip produces, the property of an
// animated hierarchy it drives (GenericBinding), and the objects its object-reference values name.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/AnimationBinding.h"

static_assert(sizeof(GenericBinding) == 16, "a binding is one 16-byte record in memory");

// A binding is stored as its six fields, the script as a persistent reference: 24 bytes in a
// stream, without padding.
template<>
struct SerializeTraits<GenericBinding>
{
    static const char* GetTypeString(const void* = nullptr) { return "GenericBinding"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(GenericBinding& binding, TransferFunction& transfer)
    {
        transfer.Transfer(binding.path, "path");
        transfer.Transfer(binding.attribute, "attribute");
        PPtr<Object> script(binding.script);
        transfer.Transfer(script, "script");
        binding.script = script.GetInstanceID();
        transfer.Transfer(binding.classID, "classID");
        transfer.Transfer(binding.customType, "customType");
        transfer.Transfer(binding.isPPtrCurve, "isPPtrCurve");
    }
};

struct AnimationClipBindingConstant
{
    // In the order of the muscle clip's curves; a binding covers 1, 3 or 4 of them.
    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray};
    // The objects of the object-reference values, as instance ids.
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
