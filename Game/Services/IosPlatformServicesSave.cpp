// The save file and its cloud copy: the local file under the persistent data path, written beside
// and renamed over; the cloud document through the iCloud bridge (CloudDocuments), whose records
// the routines poll once a frame; the sync that merges both copies, adopts the merge when the cloud
// copy is ahead and uploads it; the resume sync behind a message box.
#include "Game/Services/IosPlatformServicesSave.h"
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/ScreenshotScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/Plugins/CloudDocuments.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

using namespace VexelEngine;

namespace
{
    constexpr const char* kLoadLocalStartMessage = "IosPlatformServices: loading the save.";
    constexpr const char* kNotInitialisedMessage = "IosPlatformServices: not initialised; the save is not loaded.";
    constexpr const char* kSavePathMessage = "IosPlatformServices: save file ";
    constexpr const char* kReadingSaveMessage = "IosPlatformServices: reading the save file.";
    constexpr const char* kNoSaveMessage = "IosPlatformServices: no save file; the defaults are used.";
    constexpr const char* kPersistMessage = "IosPlatformServices: writing ";
    constexpr const char* kPersistEntriesMessage = " entries to ";
    constexpr const char* kPersistEmptyMessage = "IosPlatformServices: the save serialized to nothing; not written.";
    constexpr const char* kLoadCloudStartMessage = "IosPlatformServices: loading the iCloud copy.";
    constexpr const char* kCloudNotInitialisedMessage = "IosPlatformServices: not initialised; the iCloud copy is not loaded.";
    constexpr const char* kCloudUnavailableMessage = "IosPlatformServices: iCloud is not available.";
    constexpr const char* kCloudReadingMessage = "IosPlatformServices: reading the iCloud copy.";
    constexpr const char* kSyncSerializeFailedMessage = "IosPlatformServices: the merged save cannot be serialized: ";
    constexpr const char* kSyncValuesMessage = "IosPlatformServices: the save lacks a progress value of its type: ";
    constexpr const char* kAdoptMessage = "IosPlatformServices: adopting the iCloud save.";

    ManagedClassRecord s_LoadLocal_Class;
    ManagedClassRecord s_Persist_Class;
    ManagedClassRecord s_LoadCloud_Class;
    ManagedClassRecord s_Sync_Class;
    ManagedClassRecord s_ResumeSync_Class;
    ManagedClassRecord s_Adopt_Class;

    bool DebugBuild() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }

    std::string MessageOf(const KavrelExceptionWrapper& wrapper)
    {
        ManagedException* exception = wrapper.exception;
        return exception != nullptr && exception->message != nullptr ? Game::Utf8(exception->message) : std::string("(no message)");
    }

    void CallText(ManagedDelegate* callback, const std::string& text)
    {
        if (callback != nullptr)
            PlatformTextCallback_Invoke(callback, Game::Text(text), nullptr);
    }

    void CallEntries(ManagedDelegate* callback, ManagedArray* entries)
    {
        if (callback != nullptr)
            InvokeDelegate<void, ManagedArray*>(callback, entries);
    }

    std::string WithErrorCode(const char* text, const CloudOperation_Instance* operation)
    {
        std::string message = text;
        if (operation->hasErrorCode != 0)
            message += kIosCloudErrorSeparator + std::to_string(operation->errorCode);
        return message;
    }

    // The three values the sync compares; false when one is missing or of another type.
    struct Progress
    {
        int64_t counter = 0;
        int32_t level = 0;
        int32_t levelProgress = 0;
    };

    bool ReadProgress(ManagedDictionary* values, Progress& progress, std::string& missing)
    {
        if (values == nullptr)
        {
            missing = "(no save)";
            return false;
        }
        ManagedString* counterKey = ProgressStatName(6);
        ManagedObjectHeader* counter = nullptr;
        ManagedObjectHeader* level = nullptr;
        ManagedObjectHeader* levelProgress = nullptr;
        if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, counterKey, &counter) == 0 || counter == nullptr ||
            counter->klass != &::Int64_Class)
        {
            missing = Game::Utf8(counterKey);
            return false;
        }
        if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, Game::Text(kProgressLevelKey), &level) == 0 || level == nullptr ||
            level->klass != &::Int32_Class)
        {
            missing = kProgressLevelKey;
            return false;
        }
        if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, Game::Text(kProgressBankedPointsKey), &levelProgress) == 0 ||
            levelProgress == nullptr || levelProgress->klass != &::Int32_Class)
        {
            missing = kProgressBankedPointsKey;
            return false;
        }
        progress.counter = *static_cast<int64_t*>(UnboxValue(counter));
        progress.level = *static_cast<int32_t*>(UnboxValue(level));
        progress.levelProgress = *static_cast<int32_t*>(UnboxValue(levelProgress));
        return true;
    }

    bool NotBehind(const Progress& a, const Progress& b)
    {
        return a.counter >= b.counter && (a.level > b.level || (a.level == b.level && a.levelProgress >= b.levelProgress));
    }

    ManagedObjectHeader* Routine_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // ---- LoadLocalSave ----
    struct LoadLocalRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDelegate* callback;  // Action<SaveEntry[]>
        int32_t state;
    };

    // The file's entries; an unreadable one is set aside under a name of its own ("<name>.bad",
    // then "<name>.bad.2", ...), so an earlier damaged save is never replaced, and the defaults
    // answer.
    ManagedArray* ReadSaveFile(ManagedString* path)
    {
        const std::string file = Game::Utf8(path);
        std::string reason = "it is not a save";
        try
        {
            ManagedArray* entries = SaveData_FromXml(nullptr, File_ReadAllBytes(nullptr, path, nullptr), nullptr);
            if (entries != nullptr)
                return entries;
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            reason = MessageOf(wrapper);
        }
        std::string aside, error;
        if (MoveFileAside(file, kIosBadSaveSuffix, &aside, &error))
            Game::LogError(kIosSaveUnreadableMessage + aside + ": " + reason);
        else
            Game::LogError(kIosSaveUnreadableMessage + file + " (" + reason + "): it could not be set aside (" + error + "), so it is read again next time");
        return SaveData_GetDefaultEntries(nullptr, nullptr);
    }

    ManagedBool LoadLocal_MoveNext(LoadLocalRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
            return 0;
        self->state = 1;
        IosPlatformServices_Instance* owner = self->owner;
        if (DebugBuild())
            Game::Log(kLoadLocalStartMessage);
        if (owner->initialised == 0)
        {
            Game::LogError(kNotInitialisedMessage);
            return 0;
        }
        if (DebugBuild())
            Game::Log(kSavePathMessage + Game::Utf8(owner->savePath));
        // A run killed while it wrote the save leaves its temporary file beside it.
        const std::string file = Game::Utf8(owner->savePath);
        const size_t slash = file.find_last_of('/');
        RemoveStaleReplacingFiles(slash == std::string::npos ? std::string() : file.substr(0, slash),
                                  (slash == std::string::npos ? file : file.substr(slash + 1)) + ".");
        ManagedArray* entries = nullptr;
        if (File_Exists(nullptr, owner->savePath, nullptr) != 0)
        {
            Game::Log(kReadingSaveMessage);
            entries = ReadSaveFile(owner->savePath);
        }
        else
        {
            Game::Log(kNoSaveMessage);
            entries = SaveData_GetDefaultEntries(nullptr, nullptr);
        }
        CallEntries(self->callback, entries);
        return 0;
    }

    // ---- PersistSave ----
    struct PersistRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDictionary* values;
        ManagedDelegate* done;  // UiCallback
        int32_t state;
    };

    ManagedBool Persist_MoveNext(PersistRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
            return 0;
        self->state = 1;
        const std::string path = Game::Utf8(self->owner->savePath);
        try
        {
            ManagedArray* bytes = SaveData_ToXml(nullptr, self->values, nullptr);
            Game::Log(kPersistMessage + std::to_string(Dictionary_get_Count(self->values)) + kPersistEntriesMessage + path);
            if (bytes == nullptr || bytes->GetLength() == 0)
            {
                Game::LogError(kPersistEmptyMessage);
                return 0;
            }
            // The whole file replaced at once: a write that stops part-way, or a killed run,
            // leaves the previous save whole.
            std::string error;
            if (!WriteFileReplacing(path, bytes->Elements(), size_t(bytes->GetLength()), &error))
            {
                Game::LogError(kIosSaveWriteFailedMessage + path + ": " + error);
                return 0;
            }
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            Game::LogError(kIosSaveWriteFailedMessage + MessageOf(wrapper));
            return 0;
        }
        if (self->done != nullptr)
            UiCallback_Invoke(self->done, nullptr);
        return 0;
    }

    // ---- LoadCloudSave ----
    struct LoadCloudRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDelegate* succeeded;  // Action<SaveEntry[]>
        ManagedDelegate* failed;     // PlatformTextCallback
        CloudOperation_Instance* operation;
        int32_t state;               // 0 start, 1 exists query, 2 read, 3 finished
    };

    ManagedBool LoadCloud_MoveNext(LoadCloudRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->state)
        {
            case 0:
                if (DebugBuild())
                    Game::Log(kLoadCloudStartMessage);
                self->state = 3;
                if (self->owner->initialised == 0)
                {
                    Game::LogError(kCloudNotInitialisedMessage);
                    CallText(self->failed, kIosSaveNotInitialisedText);
                    return 0;
                }
                if (CloudDocuments_IsAvailable(nullptr, nullptr) == 0)
                {
                    Game::LogError(kCloudUnavailableMessage);
                    CallText(self->failed, kIosCloudUnavailableText);
                    return 0;
                }
                self->operation = CloudDocuments_Exists(nullptr, Game::Text(kIosCloudDocumentName), nullptr);
                self->state = 1;
                return 1;
            case 1:
                if (CloudOperation_Poll(self->operation, nullptr) == 0)
                    return 1;
                self->state = 3;
                if (self->operation->result == 0)
                {
                    CallText(self->failed, WithErrorCode(kIosCloudNoDocumentText, self->operation));
                    return 0;
                }
                Game::Log(kCloudReadingMessage);
                self->operation = CloudDocuments_Read(nullptr, Game::Text(kIosCloudDocumentName), nullptr);
                self->state = 2;
                return 1;
            case 2:
            {
                if (CloudOperation_Poll(self->operation, nullptr) == 0)
                    return 1;
                self->state = 3;
                CloudOperation_Instance* read = self->operation;
                if (read->result == 0 || read->data == nullptr)
                {
                    CallText(self->failed, WithErrorCode(kIosCloudReadFailedText, read));
                    return 0;
                }
                ManagedArray* entries = nullptr;
                try
                {
                    entries = SaveData_FromXml(nullptr, read->data, nullptr);
                }
                catch (const KavrelExceptionWrapper& wrapper)
                {
                    // A copy that is no save is a failed load, not a routine that ends unheard.
                    Game::LogError(kIosCloudLoadFailedMessage + MessageOf(wrapper));
                    CallText(self->failed, kIosCloudUnreadableText);
                    return 0;
                }
                CallEntries(self->succeeded, entries);
                return 0;
            }
            default:
                return 0;
        }
    }

    // ---- SyncCloudSave ----
    struct SyncRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDictionary* values;
        ManagedDelegate* succeeded;  // UiCallback
        ManagedDelegate* failed;     // PlatformTextCallback
        ManagedDictionary* merged;   // what is uploaded; null: nothing
        ManagedObjectHeader* current;  // the cloud load waited for
        CloudOperation_Instance* operation;
        int64_t localCounter;
        int32_t localLevel;
        int32_t localLevelProgress;
        ManagedBool force;
        ManagedBool creating;  // no cloud copy yet: the local save becomes it
        ManagedBool healing;   // the cloud copy is no save: kept aside, then replaced by the local save
        int32_t state;  // 0 start, 1 loading, 2 writing, 3 finished, 4 reading the damaged copy, 5 keeping it aside
    };

    // The name the damaged cloud copy is kept under: the document's with the FNV-1a hash of its
    // bytes, so copies damaged differently each keep a name of their own and the same damage is
    // kept once.
    std::string CloudAsideName(ManagedArray* bytes)
    {
        uint64_t hash = 14695981039346656037ull;
        const auto* data = static_cast<const uint8_t*>(bytes->Elements());
        for (uintptr_t i = 0; i < bytes->length; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        char suffix[24];
        std::snprintf(suffix, sizeof(suffix), "%016llx", static_cast<unsigned long long>(hash));
        return std::string(kIosCloudDocumentName) + kIosCloudAsideInfix + suffix;
    }

    void Sync_OnCloudEntries(SyncRoutine* self, ManagedArray* entries, const MethodRecord*)
    {
        NullCheck(self);
        if (self->force != 0)
        {
            self->merged = self->values;
            return;
        }
        ManagedDictionary* cloud = SaveData_FromEntries(nullptr, entries, nullptr);
        self->merged = SaveData_Merge(nullptr, self->values, cloud, nullptr);
        if (self->merged == nullptr || Dictionary_get_Count(self->merged) < List_get_Count(SaveData_GetKeys(nullptr, nullptr)))
            return;
        Progress theirs;
        std::string missing;
        if (!ReadProgress(cloud, theirs, missing))
            return;
        const Progress ours{self->localCounter, self->localLevel, self->localLevelProgress};
        if (NotBehind(ours, theirs))
            return;
        Game::Log(kIosCloudAdoptMessage);
        MonoBehaviour_StartCoroutine(self->owner, IosPlatformServices_AdoptCloudSaveRoutine(self->owner, self->merged, nullptr), nullptr);
    }

    void Sync_OnCloudFailed(SyncRoutine* self, ManagedString* message, const MethodRecord*)
    {
        NullCheck(self);
        const std::string text = Game::Utf8(message);
        Game::Log(kIosCloudLoadFailedMessage + text);
        // A first device has no copy to merge with: its own save becomes the copy.
        if (text == kIosCloudNoDocumentText)
        {
            self->creating = 1;
            self->merged = self->values;
        }
        // A copy that is no save would fail every later sync: it is kept aside and this device's
        // save replaces it.
        if (text == kIosCloudUnreadableText)
        {
            self->healing = 1;
            self->merged = self->values;
        }
    }

    ManagedClassRecord* const s_EntriesParameter[] = {&::Object_Class};
    ManagedClassRecord* const s_TextParameter[] = {&::String_Class};
    MethodRecord s_SyncOnEntries = WithParameterClasses(MakeMethod<&Sync_OnCloudEntries>("OnCloudEntries"), s_EntriesParameter);
    MethodRecord s_SyncOnFailed = WithParameterClasses(MakeMethod<&Sync_OnCloudFailed>("OnCloudFailed"), s_TextParameter);

    // Writes the merged values as the cloud copy (state 2 waits for it).
    ManagedBool Sync_Upload(SyncRoutine* self)
    {
        self->state = 3;
        ManagedArray* bytes = nullptr;
        try
        {
            bytes = SaveData_ToXml(nullptr, self->merged, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            Game::LogError(kSyncSerializeFailedMessage + MessageOf(wrapper));
            bytes = nullptr;
        }
        if (bytes == nullptr || bytes->GetLength() == 0)
        {
            CallText(self->failed, kIosCloudWriteFailedText);
            return 0;
        }
        if (self->creating != 0)
            Game::Log(kIosCloudCreateMessage);
        self->operation = CloudDocuments_Write(nullptr, Game::Text(kIosCloudDocumentName), bytes, nullptr);
        self->state = 2;
        return 1;
    }

    ManagedBool Sync_MoveNext(SyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->state)
        {
            case 0:
            {
                self->state = 3;
                if (CloudDocuments_IsAvailable(nullptr, nullptr) == 0)
                {
                    CallText(self->failed, kIosCloudUnavailableText);
                    return 0;
                }
                Progress ours;
                std::string missing;
                if (!ReadProgress(self->values, ours, missing))
                {
                    // Reported, not a routine that ends unheard.
                    Game::LogError(kSyncValuesMessage + missing);
                    CallText(self->failed, kIosSaveValuesMissingText);
                    return 0;
                }
                self->localCounter = ours.counter;
                self->localLevel = ours.level;
                self->localLevelProgress = ours.levelProgress;
                self->merged = nullptr;
                ManagedDelegate* onEntries = NewDelegate(&Action1_Class, self, &s_SyncOnEntries);
                ManagedDelegate* onFailed = NewDelegate(&PlatformTextCallback_Class, self, &s_SyncOnFailed);
                self->current = MonoBehaviour_StartCoroutine(self->owner, IosPlatformServices_LoadCloudSave(self->owner, onEntries, onFailed, nullptr), nullptr);
                self->state = 1;
                return 1;
            }
            case 1:
                self->current = nullptr;
                if (self->healing != 0)
                {
                    self->operation = CloudDocuments_Read(nullptr, Game::Text(kIosCloudDocumentName), nullptr);
                    self->state = 4;
                    return 1;
                }
                return Sync_Upload(self);
            case 4:
            {
                if (CloudOperation_Poll(self->operation, nullptr) == 0)
                    return 1;
                CloudOperation_Instance* read = self->operation;
                if (read->result == 0 || read->data == nullptr)
                {
                    // Nothing can be kept aside, so nothing is replaced.
                    self->state = 3;
                    CallText(self->failed, WithErrorCode(kIosCloudReadFailedText, read));
                    return 0;
                }
                const std::string aside = CloudAsideName(read->data);
                Game::Log(kIosCloudHealMessage + aside);
                self->operation = CloudDocuments_Write(nullptr, Game::Text(aside), read->data, nullptr);
                self->state = 5;
                return 1;
            }
            case 5:
                if (CloudOperation_Poll(self->operation, nullptr) == 0)
                    return 1;
                if (self->operation->result == 0)
                {
                    self->state = 3;
                    CallText(self->failed, WithErrorCode(kIosCloudWriteFailedText, self->operation));
                    return 0;
                }
                return Sync_Upload(self);
            case 2:
                if (CloudOperation_Poll(self->operation, nullptr) == 0)
                    return 1;
                self->state = 3;
                if (self->operation->result != 0)
                {
                    if (self->succeeded != nullptr)
                        UiCallback_Invoke(self->succeeded, nullptr);
                }
                else
                    CallText(self->failed, WithErrorCode(kIosCloudWriteFailedText, self->operation));
                return 0;
            default:
                return 0;
        }
    }

    ManagedObjectHeader* Sync_get_Current(SyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    // ---- ResumeSyncRoutine ----
    struct ResumeSyncRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedObjectHeader* current;
        ManagedBool done;  // the player pressed the box's button
        int32_t state;
    };

    void Resume_OnPressed(ResumeSyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->done = 1;
    }

    void HideBoxes()
    {
        if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr))
            MenuHub_HideMessageBoxes(hub, nullptr);
    }

    void Resume_OnSucceeded(ResumeSyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->done == 0)
            HideBoxes();
    }

    void Resume_OnFailed(ResumeSyncRoutine* self, ManagedString*, const MethodRecord*)
    {
        NullCheck(self);
        HideBoxes();
    }

    MethodRecord s_ResumePressed = MakeMethod<&Resume_OnPressed>("OnPressed");
    MethodRecord s_ResumeSucceeded = MakeMethod<&Resume_OnSucceeded>("OnSucceeded");
    MethodRecord s_ResumeFailed = WithParameterClasses(MakeMethod<&Resume_OnFailed>("OnFailed"), s_TextParameter);

    ManagedBool Resume_MoveNext(ResumeSyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
        {
            self->current = nullptr;
            return 0;
        }
        self->state = 1;
        IosPlatformServices_Instance* owner = self->owner;
        if (owner->resumeSync != nullptr)
            MonoBehaviour_StopCoroutine_Coroutine(owner, owner->resumeSync, nullptr);
        self->done = 0;
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (hub == nullptr)
            RaiseNullReference();
        // The box's kind shows button B alone: the handler is B's (and A's, should the kind change).
        ManagedDelegate* pressed = NewDelegate(&UiCallback_Class, self, &s_ResumePressed);
        MenuHub_ShowMessageBox(hub, Game::Text(kIosResumeSyncTitle), Game::Text(kIosResumeSyncText), kIosResumeSyncBoxKind, pressed, pressed, nullptr,
                               nullptr);
        ManagedObjectHeader* sync =
            IosPlatformServices_SyncCloudSave(owner, SaveData_GetValues(nullptr, nullptr), 0, NewDelegate(&UiCallback_Class, self, &s_ResumeSucceeded),
                                              NewDelegate(&PlatformTextCallback_Class, self, &s_ResumeFailed), nullptr);
        owner->resumeSync = MonoBehaviour_StartCoroutine(owner, sync, nullptr);
        self->current = owner->resumeSync;
        return 1;
    }

    ManagedObjectHeader* Resume_get_Current(ResumeSyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    // ---- AdoptCloudSaveRoutine ----
    struct AdoptRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDictionary* merged;
        MenuScreen_Instance* screen;  // the hub's screenshot screen when the routine began
        int32_t state;
    };

    ManagedBool Adopt_MoveNext(AdoptRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            // Without menus there is no screen to rebuild; the save is adopted all the same.
            MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
            self->screen = hub != nullptr ? hub->screenshotScreen : nullptr;
            self->state = 1;
        }
        if (self->state != 1)
            return 0;
        if (ScreenshotScreenStatics()->busy != 0 || ProgressPanelStatics()->goalAnimationRunning != 0)
            return 1;
        self->state = 2;
        Game::Log(kAdoptMessage);
        SaveData_Attach(nullptr, self->merged, nullptr);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session != nullptr && WidgetKit::Alive(session->progression) && session->progress != nullptr)
            ProgressionCatalog_LoadProgress(session->progression, session->progress, nullptr);
        if (WidgetKit::Alive(self->screen) && MenuObjectActive(MenuScreenObject(self->screen)))
            ScreenshotScreen_Begin(self->screen, nullptr);
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (auto* panel = hub != nullptr ? IsInst<ProgressPanel_Instance>(hub->progressPanel, &ProgressPanel_Class) : nullptr;
            WidgetKit::Alive(panel) && MenuObjectActive(MenuScreenObject(panel)))
            ProgressPanel_Refresh(panel, nullptr);
        return 0;
    }

    MethodRecord s_LoadLocalMoveNext = MakeMethod<&LoadLocal_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_PersistMoveNext = MakeMethod<&Persist_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_LoadCloudMoveNext = MakeMethod<&LoadCloud_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SyncMoveNext = MakeMethod<&Sync_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ResumeMoveNext = MakeMethod<&Resume_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_AdoptMoveNext = MakeMethod<&Adopt_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_NullCurrent[4] = {
        MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
        MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
        MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
        MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
    };
    MethodRecord s_SyncCurrent = MakeMethod<&Sync_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_ResumeCurrent = MakeMethod<&Resume_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Resets[6] = {
        MakeMethod<&Routine_Reset>("Reset", kMethodVirtual), MakeMethod<&Routine_Reset>("Reset", kMethodVirtual),
        MakeMethod<&Routine_Reset>("Reset", kMethodVirtual), MakeMethod<&Routine_Reset>("Reset", kMethodVirtual),
        MakeMethod<&Routine_Reset>("Reset", kMethodVirtual), MakeMethod<&Routine_Reset>("Reset", kMethodVirtual),
    };

    ManagedClassBuilder& Enumerator(ManagedClassBuilder& builder, MethodRecord& moveNext, MethodRecord& current, MethodRecord& reset)
    {
        return builder.Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
}

ManagedObjectHeader* IosPlatformServices_LoadLocalSave(IosPlatformServices_Instance* self, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<LoadLocalRoutine*>(NewManagedObject(&s_LoadLocal_Class));
    routine->owner = self;
    routine->callback = callback;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_PersistSave(IosPlatformServices_Instance* self, ManagedDictionary* values, ManagedDelegate* done, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<PersistRoutine*>(NewManagedObject(&s_Persist_Class));
    routine->owner = self;
    routine->values = values;
    routine->done = done;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_LoadCloudSave(IosPlatformServices_Instance* self, ManagedDelegate* succeeded, ManagedDelegate* failed, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<LoadCloudRoutine*>(NewManagedObject(&s_LoadCloud_Class));
    routine->owner = self;
    routine->succeeded = succeeded;
    routine->failed = failed;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_SyncCloudSave(IosPlatformServices_Instance* self, ManagedDictionary* values, ManagedBool force, ManagedDelegate* succeeded,
                                                       ManagedDelegate* failed, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SyncRoutine*>(NewManagedObject(&s_Sync_Class));
    routine->owner = self;
    routine->values = values;
    routine->force = force;
    routine->succeeded = succeeded;
    routine->failed = failed;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_ResumeSyncRoutine(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<ResumeSyncRoutine*>(NewManagedObject(&s_ResumeSync_Class));
    routine->owner = self;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_AdoptCloudSaveRoutine(IosPlatformServices_Instance* self, ManagedDictionary* merged, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<AdoptRoutine*>(NewManagedObject(&s_Adopt_Class));
    routine->owner = self;
    routine->merged = merged;
    return routine;
}

void DefineIosPlatformServicesSaveClasses(ManagedImage* image)
{
    ManagedClassRecord* map = SaveValueMapClass();
    {
        using R = LoadLocalRoutine;
        ManagedClassBuilder builder(image, s_LoadLocal_Class, "", "IosPlatformServices/<LoadLocalSave>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("callback", offsetof(R, callback), kTypeClass, &Action1_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
        Enumerator(builder, s_LoadLocalMoveNext, s_NullCurrent[0], s_Resets[0]);
    }
    {
        using R = PersistRoutine;
        ManagedClassBuilder builder(image, s_Persist_Class, "", "IosPlatformServices/<PersistSave>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("values", offsetof(R, values), kTypeGenericInst, map, kFieldAttrPrivate)
            .Field("done", offsetof(R, done), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
        Enumerator(builder, s_PersistMoveNext, s_NullCurrent[1], s_Resets[1]);
    }
    {
        using R = LoadCloudRoutine;
        ManagedClassBuilder builder(image, s_LoadCloud_Class, "", "IosPlatformServices/<LoadCloudSave>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("succeeded", offsetof(R, succeeded), kTypeClass, &Action1_Class, kFieldAttrPrivate)
            .Field("failed", offsetof(R, failed), kTypeClass, &PlatformTextCallback_Class, kFieldAttrPrivate)
            .Field("operation", offsetof(R, operation), kTypeClass, &CloudOperation_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
        Enumerator(builder, s_LoadCloudMoveNext, s_NullCurrent[2], s_Resets[2]);
    }
    {
        using R = SyncRoutine;
        ManagedClassBuilder builder(image, s_Sync_Class, "", "IosPlatformServices/<SyncCloudSave>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("values", offsetof(R, values), kTypeGenericInst, map, kFieldAttrPrivate)
            .Field("succeeded", offsetof(R, succeeded), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
            .Field("failed", offsetof(R, failed), kTypeClass, &PlatformTextCallback_Class, kFieldAttrPrivate)
            .Field("merged", offsetof(R, merged), kTypeGenericInst, map, kFieldAttrPrivate)
            .Field("current", offsetof(R, current), kTypeClass, &::Object_Class, kFieldAttrPrivate)
            .Field("operation", offsetof(R, operation), kTypeClass, &CloudOperation_Class, kFieldAttrPrivate)
            .Field("localCounter", offsetof(R, localCounter), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
            .Field("localLevel", offsetof(R, localLevel), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("localLevelProgress", offsetof(R, localLevelProgress), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("force", offsetof(R, force), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("creating", offsetof(R, creating), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("healing", offsetof(R, healing), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Method(s_SyncOnEntries)
            .Method(s_SyncOnFailed);
        Enumerator(builder, s_SyncMoveNext, s_SyncCurrent, s_Resets[3]);
    }
    {
        using R = ResumeSyncRoutine;
        ManagedClassBuilder builder(image, s_ResumeSync_Class, "", "IosPlatformServices/<ResumeSyncRoutine>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("current", offsetof(R, current), kTypeClass, &::Object_Class, kFieldAttrPrivate)
            .Field("done", offsetof(R, done), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Method(s_ResumePressed)
            .Method(s_ResumeSucceeded)
            .Method(s_ResumeFailed);
        Enumerator(builder, s_ResumeMoveNext, s_ResumeCurrent, s_Resets[4]);
    }
    {
        using R = AdoptRoutine;
        ManagedClassBuilder builder(image, s_Adopt_Class, "", "IosPlatformServices/<AdoptCloudSaveRoutine>", &::Object_Class, sizeof(R));
        builder.Sealed()
            .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
            .Field("merged", offsetof(R, merged), kTypeGenericInst, map, kFieldAttrPrivate)
            .Field("screen", offsetof(R, screen), kTypeClass, &ScreenshotScreen_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
        Enumerator(builder, s_AdoptMoveNext, s_NullCurrent[3], s_Resets[5]);
    }
}
