#include "Tools/VexelPlayer/SaveProbe.h"
#include <string>
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/GameScript.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_SaveProbe_Class;

    enum SaveProbeState
    {
        kSaveProbeIdle = 0,     // the key has not gone down
        kSaveProbeWaiting = 1,  // for the sign-in's ready state
        kSaveProbeRunning = 2   // the save steps, each started by the previous one's callback
    };

    struct SaveProbe_Instance : MonoBehaviour_Instance
    {
        int32_t state;
    };

    // A boxed whole number of the map, -1 when the key is absent or holds something else.
    int64_t SavedNumber(ManagedDictionary* values, ManagedString* key)
    {
        ManagedObjectHeader* value = nullptr;
        if (values == nullptr || Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, key, &value) == 0 || value == nullptr)
            return -1;
        if (value->klass == &::Int64_Class)
            return *static_cast<int64_t*>(UnboxValue(value));
        if (value->klass == &::Int32_Class)
            return *static_cast<int32_t*>(UnboxValue(value));
        return -1;
    }

    std::string Progress(ManagedDictionary* values)
    {
        return "counter " + std::to_string(SavedNumber(values, ProgressStatName(6))) + " level " +
               std::to_string(SavedNumber(values, Game::Text(kProgressLevelKey)));
    }

    std::string Entries(ManagedArray* entries, ManagedDictionary* values)
    {
        return std::to_string(entries != nullptr ? entries->GetLength() : 0) + " entries, " + Progress(values);
    }

    void ProbeLog(const std::string& text) { Game::Log(kSaveProbeLogPrefix + text); }

    void SaveProbe_OnLocal(SaveProbe_Instance* self, ManagedArray* entries, const MethodRecord*);
    void SaveProbe_OnCloud(SaveProbe_Instance* self, ManagedArray* entries, const MethodRecord*);
    void SaveProbe_OnCloudFailed(SaveProbe_Instance* self, ManagedString* text, const MethodRecord*);
    void SaveProbe_OnPersisted(SaveProbe_Instance* self, const MethodRecord*);
    void SaveProbe_OnSynced(SaveProbe_Instance* self, const MethodRecord*);
    void SaveProbe_OnSyncFailed(SaveProbe_Instance* self, ManagedString* text, const MethodRecord*);

    ManagedClassRecord* const s_EntriesParameter[] = {&::Object_Class};
    ManagedClassRecord* const s_TextParameter[] = {&::String_Class};
    MethodRecord s_OnLocal = WithParameterClasses(MakeMethod<&SaveProbe_OnLocal>("OnLocalSave"), s_EntriesParameter);
    MethodRecord s_OnCloud = WithParameterClasses(MakeMethod<&SaveProbe_OnCloud>("OnCloudSave"), s_EntriesParameter);
    MethodRecord s_OnCloudFailed = WithParameterClasses(MakeMethod<&SaveProbe_OnCloudFailed>("OnCloudSaveFailed"), s_TextParameter);
    MethodRecord s_OnPersisted = MakeMethod<&SaveProbe_OnPersisted>("OnPersisted");
    MethodRecord s_OnSynced = MakeMethod<&SaveProbe_OnSynced>("OnSynced");
    MethodRecord s_OnSyncFailed = WithParameterClasses(MakeMethod<&SaveProbe_OnSyncFailed>("OnSyncFailed"), s_TextParameter);

    void Start(SaveProbe_Instance* self, ManagedObjectHeader* routine) { MonoBehaviour_StartCoroutine(self, routine, nullptr); }

    void StartPersist(SaveProbe_Instance* self)
    {
        Start(self, PlatformServices_CreatePersistRoutine(nullptr, SaveData_GetValues(nullptr, nullptr), NewDelegate(&UiCallback_Class, self, &s_OnPersisted),
                                                          nullptr));
    }

    void SaveProbe_OnLocal(SaveProbe_Instance* self, ManagedArray* entries, const MethodRecord*)
    {
        NullCheck(self);
        // The start-up's save data: what the file held, attached as the live values.
        SaveData_Attach(nullptr, SaveData_FromEntries(nullptr, entries, nullptr), nullptr);
        ProbeLog("local save " + Entries(entries, SaveData_GetValues(nullptr, nullptr)));
        Start(self, PlatformServices_CreateLoadCloudSaveRoutine(nullptr, NewDelegate(&Action1_Class, self, &s_OnCloud),
                                                                NewDelegate(&PlatformTextCallback_Class, self, &s_OnCloudFailed), nullptr));
    }

    void SaveProbe_OnCloud(SaveProbe_Instance* self, ManagedArray* entries, const MethodRecord*)
    {
        NullCheck(self);
        ProbeLog("cloud save " + Entries(entries, SaveData_FromEntries(nullptr, entries, nullptr)));
        StartPersist(self);
    }

    void SaveProbe_OnCloudFailed(SaveProbe_Instance* self, ManagedString* text, const MethodRecord*)
    {
        NullCheck(self);
        ProbeLog("cloud save failed: " + Game::Utf8(text));
        StartPersist(self);
    }

    void SaveProbe_OnPersisted(SaveProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ProbeLog("persisted");
        // The save routine syncs only where the services offer a cloud copy.
        if (PlatformServices_IsCloudAvailable(nullptr, nullptr) == 0)
            return;
        Start(self, PlatformServices_CreateCloudSyncRoutine(nullptr, SaveData_GetValues(nullptr, nullptr), 0, NewDelegate(&UiCallback_Class, self, &s_OnSynced),
                                                            NewDelegate(&PlatformTextCallback_Class, self, &s_OnSyncFailed), nullptr));
    }

    void SaveProbe_OnSynced(SaveProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ProbeLog("synced, " + Progress(SaveData_GetValues(nullptr, nullptr)));
    }

    void SaveProbe_OnSyncFailed(SaveProbe_Instance* self, ManagedString* text, const MethodRecord*)
    {
        NullCheck(self);
        ProbeLog("sync failed: " + Game::Utf8(text));
    }

    void SaveProbe_Update(SaveProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == kSaveProbeIdle && Input_GetKeyDownInt(nullptr, kSaveProbeStartKey, nullptr) != 0)
            self->state = kSaveProbeWaiting;
        if (self->state != kSaveProbeWaiting)
            return;
        const NullableBool ready = PlatformServices_GetReadyState(nullptr, nullptr);
        if (ready.hasValue == 0)
            return;
        self->state = kSaveProbeRunning;
        ProbeLog(std::string("ready ") + (ready.value != 0 ? "True" : "False"));
        Start(self, PlatformServices_CreateLoadLocalSaveRoutine(nullptr, NewDelegate(&Action1_Class, self, &s_OnLocal), nullptr));
    }

    MethodRecord s_Update = MakeMethod<&SaveProbe_Update>("Update");
}

void DefineSaveProbeClass(ManagedImage* image)
{
    using T = SaveProbe_Instance;
    ManagedClassBuilder(image, s_SaveProbe_Class, "Driven", "SaveProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("state", offsetof(T, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Update)
        .Method(s_OnLocal)
        .Method(s_OnCloud)
        .Method(s_OnCloudFailed)
        .Method(s_OnPersisted)
        .Method(s_OnSynced)
        .Method(s_OnSyncFailed);
}
