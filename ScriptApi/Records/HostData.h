// VexelEngine.HostData: one host of the legacy master server's host list (NAT, game type and name,
// connected players, player limit, addresses, port, password protection, comment, identifier),
// with the native record its marshaling stubs produce for the networking layer.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct HostData_Instance : ManagedObjectHeader
    {
        int32_t m_Nat;  // 0 or 1
        ManagedString* m_GameType;
        ManagedString* m_GameName;
        int32_t m_ConnectedPlayers;
        int32_t m_PlayerLimit;
        ManagedArray* m_IP;  // string[]
        int32_t m_Port;
        int32_t m_PasswordProtected;  // 0 or 1
        ManagedString* m_Comment;
        ManagedString* m_GUID;
    };

    // The native form: texts as UTF-8 copies, the addresses as an array of them with one more
    // slot than there are addresses.
    struct HostData_Native
    {
        int32_t nat;
        char* gameType;
        char* gameName;
        int32_t connectedPlayers;
        int32_t playerLimit;
        char** ip;
        int32_t port;
        int32_t passwordProtected;
        char* comment;
        char* guid;
    };

    extern ManagedClassRecord HostData_Class;

    void HostData_ctor(HostData_Instance* self, const MethodRecord* method);
    // The two flags read as bool (nonzero is true) and are written as 0 or 1.
    ManagedBool HostData_get_useNat(HostData_Instance* self, const MethodRecord* method);
    void HostData_set_useNat(HostData_Instance* self, ManagedBool value, const MethodRecord* method);
    ManagedBool HostData_get_passwordProtected(HostData_Instance* self, const MethodRecord* method);
    void HostData_set_passwordProtected(HostData_Instance* self, ManagedBool value, const MethodRecord* method);

    void HostData_MarshalToNative(const HostData_Instance* managed, HostData_Native* native);
    void HostData_MarshalFromNative(const HostData_Native* native, HostData_Instance* managed);
    // Frees the five texts and the address array, and nulls each freed pointer.
    void HostData_MarshalCleanup(HostData_Native* native);

    void DefineHostDataClass(ManagedImage* image);
}
