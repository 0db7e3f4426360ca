#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Preferences/PlayerPrefsException.h"

namespace VexelEngine
{
    ManagedClassRecord PlayerPrefs_Class;

    namespace
    {
        std::atomic<PlayerPrefs_TrySetInt_Fn> s_TrySetInt_Slot;
        std::atomic<PlayerPrefs_TrySetFloat_Fn> s_TrySetFloat_Slot;
        std::atomic<PlayerPrefs_TrySetSetString_Fn> s_TrySetSetString_Slot;
        std::atomic<PlayerPrefs_GetInt_Fn> s_GetInt_Slot;
        std::atomic<PlayerPrefs_GetFloat_Fn> s_GetFloat_Slot;
        std::atomic<PlayerPrefs_GetString_Fn> s_GetString_Slot;
        std::atomic<PlayerPrefs_HasKey_Fn> s_HasKey_Slot;
        std::atomic<PlayerPrefs_DeleteKey_Fn> s_DeleteKey_Slot;
        std::atomic<PlayerPrefs_Void_Fn> s_DeleteAll_Slot;
        std::atomic<PlayerPrefs_Void_Fn> s_Save_Slot;

        std::atomic<uint8_t> s_RaiseRefusedFlag;

        template<class Fn>
        Fn Call(std::atomic<Fn>& slot, const char* signature)
        {
            StaticConstructorGuard(&PlayerPrefs_Class);
            return InternalCallCode(slot, signature);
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
        return Call(s_TrySetInt_Slot, "VexelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)")(key, value);
    }

    ManagedBool PlayerPrefs_TrySetFloat(void*, ManagedString* key, float value, const MethodRecord*)
    {
        return Call(s_TrySetFloat_Slot, "VexelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)")(key, value);
    }

    ManagedBool PlayerPrefs_TrySetSetString(void*, ManagedString* key, ManagedString* value, const MethodRecord*)
    {
        return Call(s_TrySetSetString_Slot, "VexelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)")(key, value);
    }

    int32_t PlayerPrefs_GetInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord*)
    {
        return Call(s_GetInt_Slot, "VexelEngine.PlayerPrefs::GetInt(System.String,System.Int32)")(key, defaultValue);
    }

    float PlayerPrefs_GetFloat(void*, ManagedString* key, float defaultValue, const MethodRecord*)
    {
        return Call(s_GetFloat_Slot, "VexelEngine.PlayerPrefs::GetFloat(System.String,System.Single)")(key, defaultValue);
    }

    ManagedString* PlayerPrefs_GetString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord*)
    {
        return Call(s_GetString_Slot, "VexelEngine.PlayerPrefs::GetString(System.String,System.String)")(key, defaultValue);
    }

    ManagedBool PlayerPrefs_HasKey(void*, ManagedString* key, const MethodRecord*)
    {
        return Call(s_HasKey_Slot, "VexelEngine.PlayerPrefs::HasKey(System.String)")(key);
    }

    void PlayerPrefs_DeleteKey(void*, ManagedString* key, const MethodRecord*)
    {
        Call(s_DeleteKey_Slot, "VexelEngine.PlayerPrefs::DeleteKey(System.String)")(key);
    }

    void PlayerPrefs_DeleteAll(void*, const MethodRecord*)
    {
        Call(s_DeleteAll_Slot, "VexelEngine.PlayerPrefs::DeleteAll()")();
    }

    void PlayerPrefs_Save(void*, const MethodRecord*)
    {
        Call(s_Save_Slot, "VexelEngine.PlayerPrefs::Save()")();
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
