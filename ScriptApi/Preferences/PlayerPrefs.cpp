#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Preferences/PlayerPrefsException.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord PlayerPrefs_Class;

    namespace
    {

        std::atomic<uint8_t> s_RaiseRefusedFlag;

        template<class Row>
        typename Row::Type Call()
        {
            StaticConstructorGuard(&PlayerPrefs_Class);
            return InternalCalls::InternalCall<Row>();
        }

        [[noreturn]] void RaiseStoreRefused()
        {
            MethodMetadataGuard(s_RaiseRefusedFlag, kUsage_PlayerPrefsRaiseRefused);
            auto* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&PlayerPrefsException_Class));
            PlayerPrefsException_ctor(exception, MetadataSlotValue<ManagedString>(kSlot_PlayerPrefsExceptionStoreRefused), nullptr);
            RaiseManagedException(exception);
        }
    }

    ManagedBool PlayerPrefs_TrySetInt(void*, ManagedString* key, int32_t value, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_TrySetInt>()(key, value);
    }

    ManagedBool PlayerPrefs_TrySetFloat(void*, ManagedString* key, float value, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_TrySetFloat>()(key, value);
    }

    ManagedBool PlayerPrefs_TrySetSetString(void*, ManagedString* key, ManagedString* value, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_TrySetSetString>()(key, value);
    }

    int32_t PlayerPrefs_GetInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_GetInt>()(key, defaultValue);
    }

    float PlayerPrefs_GetFloat(void*, ManagedString* key, float defaultValue, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_GetFloat>()(key, defaultValue);
    }

    ManagedString* PlayerPrefs_GetString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_GetString>()(key, defaultValue);
    }

    ManagedBool PlayerPrefs_HasKey(void*, ManagedString* key, const MethodRecord*)
    {
        return Call<InternalCalls::PlayerPrefs_HasKey>()(key);
    }

    void PlayerPrefs_DeleteKey(void*, ManagedString* key, const MethodRecord*)
    {
        Call<InternalCalls::PlayerPrefs_DeleteKey>()(key);
    }

    void PlayerPrefs_DeleteAll(void*, const MethodRecord*)
    {
        Call<InternalCalls::PlayerPrefs_DeleteAll>()();
    }

    void PlayerPrefs_Save(void*, const MethodRecord*)
    {
        Call<InternalCalls::PlayerPrefs_Save>()();
    }

    void PlayerPrefs_SetInt(void*, ManagedString* key, int32_t value, const MethodRecord*)
    {
        if (!PlayerPrefs_TrySetInt(nullptr, key, value, nullptr))
            RaiseStoreRefused();
    }

    void PlayerPrefs_SetFloat(void*, ManagedString* key, float value, const MethodRecord*)
    {
        if (!PlayerPrefs_TrySetFloat(nullptr, key, value, nullptr))
            RaiseStoreRefused();
    }

    void PlayerPrefs_SetString(void*, ManagedString* key, ManagedString* value, const MethodRecord*)
    {
        if (!PlayerPrefs_TrySetSetString(nullptr, key, value, nullptr))
            RaiseStoreRefused();
    }

    int32_t PlayerPrefs_GetInt_Default(void*, ManagedString* key, const MethodRecord*)
    {
        return PlayerPrefs_GetInt(nullptr, key, 0, nullptr);
    }

    ManagedString* PlayerPrefs_GetString_Default(void*, ManagedString* key, const MethodRecord*)
    {
        StaticConstructorGuard(&String_Class);
        return PlayerPrefs_GetString(nullptr, key, String_get_Empty(nullptr, nullptr), nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&PlayerPrefs_TrySetInt>("TrySetInt", kStatic, &Boolean_Class),
            MakeMethod<&PlayerPrefs_TrySetFloat>("TrySetFloat", kStatic, &Boolean_Class),
            MakeMethod<&PlayerPrefs_TrySetSetString>("TrySetSetString", kStatic, &Boolean_Class),
            MakeMethod<&PlayerPrefs_GetInt>("GetInt", kStatic, &Int32_Class),
            MakeMethod<&PlayerPrefs_GetFloat>("GetFloat", kStatic, &Single_Class),
            MakeMethod<&PlayerPrefs_GetString>("GetString", kStatic),
            MakeMethod<&PlayerPrefs_HasKey>("HasKey", kStatic, &Boolean_Class),
            MakeMethod<&PlayerPrefs_DeleteKey>("DeleteKey", kStatic),
            MakeMethod<&PlayerPrefs_DeleteAll>("DeleteAll", kStatic),
            MakeMethod<&PlayerPrefs_Save>("Save", kStatic),
            MakeMethod<&PlayerPrefs_SetInt>("SetInt", kStatic),
            MakeMethod<&PlayerPrefs_SetFloat>("SetFloat", kStatic),
            MakeMethod<&PlayerPrefs_SetString>("SetString", kStatic),
            MakeMethod<&PlayerPrefs_GetInt_Default>("GetInt", kStatic, &Int32_Class),
            MakeMethod<&PlayerPrefs_GetString_Default>("GetString", kStatic),
        };
    }

    void DefinePlayerPrefsClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, PlayerPrefs_Class, "VexelEngine", "PlayerPrefs", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed().Abstract();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
