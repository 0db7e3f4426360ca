#include "Platform/ManagedRuntime/ClassLibrary/StringComparer.h"
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord StringComparer_Class;
ManagedClassRecord OrdinalComparer_Class;

namespace
{
    struct StringComparer_Statics
    {
        ManagedObjectHeader* ordinal;
        ManagedObjectHeader* ordinalIgnoreCase;
    };

    ManagedObjectHeader* Shared(ManagedObjectHeader* StringComparer_Statics::*member, bool ignoreCase)
    {
        EnsureClassLayout(&StringComparer_Class);
        auto* statics = static_cast<StringComparer_Statics*>(StringComparer_Class.staticFields);
        std::atomic_ref<ManagedObjectHeader*> shared(statics->*member);
        ManagedObjectHeader* current = shared.load(std::memory_order_acquire);
        if (current != nullptr)
            return current;
        auto* made = reinterpret_cast<ManagedOrdinalComparer*>(NewManagedObject(&OrdinalComparer_Class));
        made->ignoreCase = ignoreCase ? 1 : 0;
        if (shared.compare_exchange_strong(current, made, std::memory_order_acq_rel))
            return made;
        return current;
    }

    ManagedChar Fold(const ManagedOrdinalComparer* self, ManagedChar unit) { return self->ignoreCase != 0 ? CharToUpper(unit) : unit; }
}

ManagedObjectHeader* StringComparer_get_Ordinal(void*, const MethodRecord*) { return Shared(&StringComparer_Statics::ordinal, false); }

ManagedObjectHeader* StringComparer_get_OrdinalIgnoreCase(void*, const MethodRecord*)
{
    return Shared(&StringComparer_Statics::ordinalIgnoreCase, true);
}

ManagedBool OrdinalComparer_Equals(ManagedOrdinalComparer* self, ManagedString* a, ManagedString* b, const MethodRecord*)
{
    NullCheck(self);
    if (a == b)
        return 1;
    if (a == nullptr || b == nullptr || a->length != b->length)
        return 0;
    for (int32_t i = 0; i < a->length; ++i)
        if (Fold(self, a->chars[i]) != Fold(self, b->chars[i]))
            return 0;
    return 1;
}

int32_t OrdinalComparer_GetHashCode(ManagedOrdinalComparer* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    if (text == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: obj"));
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < text->length; ++i)
        hash = (hash ^ Fold(self, text->chars[i])) * 16777619u;
    return static_cast<int32_t>(hash);
}

namespace
{
    MethodRecord s_GetOrdinal = MakeMethod<&StringComparer_get_Ordinal>("get_Ordinal", kMethodStatic, &StringComparer_Class);
    MethodRecord s_GetOrdinalIgnoreCase =
        MakeMethod<&StringComparer_get_OrdinalIgnoreCase>("get_OrdinalIgnoreCase", kMethodStatic, &StringComparer_Class);
    MethodRecord s_Equals = MakeMethod<&OrdinalComparer_Equals>("Equals", 0, &Boolean_Class);
    MethodRecord s_GetHashCode = MakeMethod<&OrdinalComparer_GetHashCode>("GetHashCode", 0, &Int32_Class);
}

void DefineStringComparerClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, StringComparer_Class, "System", "StringComparer", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .StaticField("ordinal", offsetof(StringComparer_Statics, ordinal), kTypeClass, &StringComparer_Class, kFieldAttrPrivate)
        .StaticField("ordinalIgnoreCase", offsetof(StringComparer_Statics, ordinalIgnoreCase), kTypeClass, &StringComparer_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(StringComparer_Statics))
        .Method(s_GetOrdinal)
        .Method(s_GetOrdinalIgnoreCase);
    ManagedClassBuilder(image, OrdinalComparer_Class, "System", "OrdinalComparer", &StringComparer_Class, sizeof(ManagedOrdinalComparer))
        .Sealed()
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_ignoreCase", offsetof(ManagedOrdinalComparer, ignoreCase), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Virtual(kSlotComparerEquals, s_Equals)
        .Virtual(kSlotComparerGetHashCode, s_GetHashCode);
}
