#include "ScriptApi/Records/HostData.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord HostData_Class;

    namespace
    {
        // The plain accessors of one field.
        template<class T, T HostData_Instance::*Field>
        T Get(HostData_Instance* self, const MethodRecord*)
        {
            NullCheck(self);
            return self->*Field;
        }

        template<class T, T HostData_Instance::*Field>
        void Set(HostData_Instance* self, T value, const MethodRecord*)
        {
            NullCheck(self);
            self->*Field = value;
        }

        void FreeText(char*& text)
        {
            FreeNative(text);
            text = nullptr;
        }
    }

    void HostData_ctor(HostData_Instance* self, const MethodRecord*)
    {
        // System.Object's constructor does nothing.
        NullCheck(self);
    }

    ManagedBool HostData_get_useNat(HostData_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Nat != 0 ? 1 : 0;
    }

    void HostData_set_useNat(HostData_Instance* self, ManagedBool value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Nat = value != 0 ? 1 : 0;
    }

    ManagedBool HostData_get_passwordProtected(HostData_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_PasswordProtected != 0 ? 1 : 0;
    }

    void HostData_set_passwordProtected(HostData_Instance* self, ManagedBool value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_PasswordProtected = value != 0 ? 1 : 0;
    }

    void HostData_MarshalToNative(const HostData_Instance* managed, HostData_Native* native)
    {
        native->nat = managed->m_Nat;
        native->gameType = StringToUtf8(managed->m_GameType);
        native->gameName = StringToUtf8(managed->m_GameName);
        native->connectedPlayers = managed->m_ConnectedPlayers;
        native->playerLimit = managed->m_PlayerLimit;
        native->ip = StringArrayToUtf8(managed->m_IP);
        native->port = managed->m_Port;
        native->passwordProtected = managed->m_PasswordProtected;
        native->comment = StringToUtf8(managed->m_Comment);
        native->guid = StringToUtf8(managed->m_GUID);
    }

    void HostData_MarshalFromNative(const HostData_Native* native, HostData_Instance* managed)
    {
        managed->m_Nat = native->nat;
        managed->m_GameType = StringFromUtf8(native->gameType);
        managed->m_GameName = StringFromUtf8(native->gameName);
        managed->m_ConnectedPlayers = native->connectedPlayers;
        managed->m_PlayerLimit = native->playerLimit;
        managed->m_IP = StringArrayFromUtf8(native->ip);
        managed->m_Port = native->port;
        managed->m_PasswordProtected = native->passwordProtected;
        managed->m_Comment = StringFromUtf8(native->comment);
        managed->m_GUID = StringFromUtf8(native->guid);
    }

    void HostData_MarshalCleanup(HostData_Native* native)
    {
        FreeText(native->gameType);
        FreeText(native->gameName);
        FreeNativeStringArray(native->ip);
        native->ip = nullptr;
        FreeText(native->comment);
        FreeText(native->guid);
    }

    namespace
    {
        using H = HostData_Instance;
        ManagedClassRecord* const s_BoolParameter[] = {&::Boolean_Class};
        ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        ManagedClassRecord* const s_StringArrayParameter[] = {nullptr};

        MethodRecord s_Methods[] = {
            MakeMethod<&HostData_ctor>(".ctor"),
            MakeMethod<&HostData_get_useNat>("get_useNat", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&HostData_set_useNat>("set_useNat"), s_BoolParameter),
            MakeMethod<&Get<ManagedString*, &H::m_GameType>>("get_gameType", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&Set<ManagedString*, &H::m_GameType>>("set_gameType"), s_StringParameter),
            MakeMethod<&Get<ManagedString*, &H::m_GameName>>("get_gameName", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&Set<ManagedString*, &H::m_GameName>>("set_gameName"), s_StringParameter),
            MakeMethod<&Get<int32_t, &H::m_ConnectedPlayers>>("get_connectedPlayers", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&Set<int32_t, &H::m_ConnectedPlayers>>("set_connectedPlayers"), s_IntParameter),
            MakeMethod<&Get<int32_t, &H::m_PlayerLimit>>("get_playerLimit", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&Set<int32_t, &H::m_PlayerLimit>>("set_playerLimit"), s_IntParameter),
            MakeMethod<&Get<ManagedArray*, &H::m_IP>>("get_ip"),
            WithParameterClasses(MakeMethod<&Set<ManagedArray*, &H::m_IP>>("set_ip"), s_StringArrayParameter),
            MakeMethod<&Get<int32_t, &H::m_Port>>("get_port", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&Set<int32_t, &H::m_Port>>("set_port"), s_IntParameter),
            MakeMethod<&HostData_get_passwordProtected>("get_passwordProtected", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&HostData_set_passwordProtected>("set_passwordProtected"), s_BoolParameter),
            MakeMethod<&Get<ManagedString*, &H::m_Comment>>("get_comment", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&Set<ManagedString*, &H::m_Comment>>("set_comment"), s_StringParameter),
            MakeMethod<&Get<ManagedString*, &H::m_GUID>>("get_guid", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&Set<ManagedString*, &H::m_GUID>>("set_guid"), s_StringParameter),
        };
    }

    void DefineHostDataClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, HostData_Class, "VexelEngine", "HostData", &::Object_Class, sizeof(HostData_Instance));
        builder.Sealed()
            .Field("m_Nat", offsetof(H, m_Nat), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_GameType", offsetof(H, m_GameType), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_GameName", offsetof(H, m_GameName), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_ConnectedPlayers", offsetof(H, m_ConnectedPlayers), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_PlayerLimit", offsetof(H, m_PlayerLimit), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_IP", offsetof(H, m_IP), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
            .Field("m_Port", offsetof(H, m_Port), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_PasswordProtected", offsetof(H, m_PasswordProtected), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_Comment", offsetof(H, m_Comment), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_GUID", offsetof(H, m_GUID), kTypeString, &::String_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
