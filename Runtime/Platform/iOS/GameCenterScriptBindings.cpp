#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"

namespace
{
    std::string Utf8(ManagedString* text)
    {
        if (text == nullptr)
            return std::string();
        const EngineString utf8 = ScriptingStringToUtf8(text);
        return std::string(utf8.c_str());
    }

    std::vector<std::string> Strings(ManagedArray* array)
    {
        std::vector<std::string> result;
        const int32_t count = array != nullptr ? array->GetLength() : 0;
        for (int32_t i = 0; i < count; ++i)
            result.push_back(Utf8(array->At<ManagedString*>(uint32_t(i))));
        return result;
    }

    ManagedBool Bool(bool value) { return ManagedBool(value ? 1 : 0); }

    void*& RecordField(GcLeaderboardScriptBindings::GcLeaderboard_Instance* self)
    {
        return reinterpret_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(self))->nativeRecord;
    }

    GcLeaderboardRecord* NewRecord(GcLeaderboardScriptBindings::GcLeaderboard_Instance* self)
    {
        GcLeaderboardRecord* record = GameCenter::CreateLeaderboard(ScriptingGCHandleNew(reinterpret_cast<ScriptingObject>(self)));
        RecordField(self) = record;
        return record;
    }

    const char* const kAssembly = "VexelEngine.dll";
    const char* const kNamespace = "VexelEngine.SocialPlatforms.GameCenter";

    // One Game Center record written in place by field name, in the layout the script class
    // declares (unboxed: the field offsets are those of the boxed form).
    class RecordWriter
    {
    public:
        RecordWriter(ScriptingClassPtr klass, void* value) : m_Class(klass), m_Value(static_cast<char*>(value)) {}
        template<class T> void Set(const char* field, T value)
        {
            if (const FieldRecord* record = FindField(m_Class, field))
                std::memcpy(m_Value + record->offset - sizeof(ManagedObjectHeader), &value, sizeof(T));
        }
        void SetString(const char* field, const std::string& text) { Set(field, ScriptingStringNew(text.c_str())); }
        void SetTexture(const char* field, Texture2D* texture) { Set(field, texture != nullptr ? GetManagedWrapper(texture) : ScriptingObject(nullptr)); }

    private:
        ScriptingClassPtr m_Class;
        char* m_Value;
    };

    void WriteScore(ScriptingClassPtr klass, void* value, const GcScoreRecord& r)
    {
        RecordWriter w(klass, value);
        w.SetString("m_Category", r.category);
        w.Set("m_ValueLow", r.valueLow);
        w.Set("m_ValueHigh", r.valueHigh);
        w.Set("m_Date", r.date);
        w.SetString("m_FormattedValue", r.formattedValue);
        w.SetString("m_PlayerID", r.playerID);
        w.Set("m_Rank", r.rank);
    }

    void WriteAchievement(ScriptingClassPtr klass, void* value, const GcAchievementRecord& r)
    {
        RecordWriter w(klass, value);
        w.SetString("m_Identifier", r.identifier);
        w.Set("m_PercentCompleted", r.percentCompleted);
        w.Set("m_Completed", r.completed);
        w.Set("m_Hidden", r.hidden);
        w.Set("m_LastReportedDate", r.lastReportedDate);
    }

    // Room for one record on the stack, where the collector sees its references.
    struct alignas(16) RecordStorage
    {
        unsigned char bytes[128];
    };

    // An array of records, each written by the writer, in the records' order.
    template<class Record, class Write>
    ScriptingArrayPtr RecordArray(ScriptingClassPtr klass, const std::vector<Record>& records, Write write)
    {
        EnsureClassLayout(klass);
        const uint32_t size = ClassGetArrayElementSize(klass);
        ManagedArray* array = NewManagedArray(ArrayClassOf(klass), int32_t(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            write(klass, array->Data<char>() + i * size, records[i]);
        return reinterpret_cast<ScriptingArrayPtr>(array);
    }

    // The static methods of the script class GameCenterPlatform and the instance methods of its
    // GcLeaderboard, found by name; a result whose method or record class is missing is dropped.
    class ManagedGameCenterCalls : public GameCenterScriptCalls
    {
    public:
        void Call(const char* method, int32_t argument) override
        {
            ScriptingMethodPtr found = Find(method);
            if (found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            if (argument != GameCenterReportQueue::kNoArgument)
                invocation.Arguments().AddInt(argument);
            invocation.Invoke();
        }
        void CallWithProfile(const char* method, const GcUserProfileRecord& record, int32_t index) override
        {
            ScriptingMethodPtr found = Find(method);
            ScriptingClassPtr klass = Record("GcUserProfileData");
            if (found == nullptr || klass == nullptr)
                return;
            RecordStorage value{};
            RecordWriter w(klass, value.bytes);
            w.SetString("userName", record.userName);
            w.SetString("userID", record.userID);
            w.Set("isFriend", record.isFriend);
            w.SetTexture("image", record.image);
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddStruct(value.bytes);
            invocation.Arguments().AddInt(index);
            invocation.Invoke();
        }
        void CallWithImage(const char* method, Texture2D* image, int32_t index) override
        {
            ScriptingMethodPtr found = Find(method);
            if (found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddObject(image != nullptr ? GetManagedWrapper(image) : nullptr);
            invocation.Arguments().AddInt(index);
            invocation.Invoke();
        }
        void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& record, int32_t index) override
        {
            ScriptingMethodPtr found = Find(method);
            ScriptingClassPtr klass = Record("GcAchievementDescriptionData");
            if (found == nullptr || klass == nullptr)
                return;
            RecordStorage value{};
            RecordWriter w(klass, value.bytes);
            w.SetString("m_Identifier", record.identifier);
            w.SetString("m_Title", record.title);
            w.SetTexture("m_Image", record.image);
            w.SetString("m_AchievedDescription", record.achievedDescription);
            w.SetString("m_UnachievedDescription", record.unachievedDescription);
            w.Set("m_Hidden", record.hidden);
            w.Set("m_Points", record.points);
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddStruct(value.bytes);
            invocation.Arguments().AddInt(index);
            invocation.Invoke();
        }
        void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& records) override
        {
            ScriptingMethodPtr found = Find(method);
            ScriptingClassPtr klass = Record("GcAchievementData");
            if (found == nullptr || klass == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddArray(RecordArray(klass, records, &WriteAchievement));
            invocation.Invoke();
        }
        void CallWithScores(const char* method, const std::vector<GcScoreRecord>& records) override
        {
            ScriptingMethodPtr found = Find(method);
            ScriptingClassPtr klass = Record("GcScoreData");
            if (found == nullptr || klass == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddArray(RecordArray(klass, records, &WriteScore));
            invocation.Invoke();
        }
        void CallLeaderboardScores(uint32_t leaderboard, const std::vector<GcScoreRecord>& records) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindLeaderboard("SetScores");
            ScriptingClassPtr klass = Record("GcScoreData");
            if (target == nullptr || found == nullptr || klass == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddArray(RecordArray(klass, records, &WriteScore));
            invocation.Invoke();
        }
        void CallLeaderboardLocalScore(uint32_t leaderboard, const GcScoreRecord& record) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindLeaderboard("SetLocalScore");
            ScriptingClassPtr klass = Record("GcScoreData");
            if (target == nullptr || found == nullptr || klass == nullptr)
                return;
            RecordStorage value{};
            WriteScore(klass, value.bytes, record);
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddStruct(value.bytes);
            invocation.Invoke();
        }
        void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindLeaderboard("SetMaxRange");
            if (target == nullptr || found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddInt(int32_t(maxRange));
            invocation.Invoke();
        }
        void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindLeaderboard("SetTitle");
            if (target == nullptr || found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddObject(reinterpret_cast<ScriptingObject>(ScriptingStringNew(title.c_str())));
            invocation.Invoke();
        }

    private:
        static ScriptingMethodPtr Find(const char* method) { return FindScriptingMethodOptional(kAssembly, kNamespace, "GameCenterPlatform", method); }
        static ScriptingMethodPtr FindLeaderboard(const char* method) { return FindScriptingMethodOptional(kAssembly, kNamespace, "GcLeaderboard", method); }
        static ScriptingClassPtr Record(const char* name) { return ScriptingFindClass(kAssembly, kNamespace, name); }
    };
    ManagedGameCenterCalls s_ManagedCalls;
}

void InstallManagedGameCenterCalls() { SetGameCenterScriptCalls(&s_ManagedCalls); }

namespace GameCenterPlatformScriptBindings
{
    void Internal_Authenticate() { GameCenter::Authenticate(); }
    ManagedBool Internal_Authenticated() { return Bool(GameCenter::IsAuthenticated()); }
    ManagedString* Internal_UserName() { return ScriptingStringNew(GameCenter::GetUserName().c_str()); }
    ManagedString* Internal_UserID() { return ScriptingStringNew(GameCenter::GetUserID().c_str()); }
    ManagedBool Internal_Underage() { return Bool(GameCenter::IsUnderage()); }
    VexelEngine::Object_Instance* Internal_UserImage()
    {
        Texture2D* image = GameCenter::GetUserImage();
        return image != nullptr ? reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(image)) : nullptr;
    }
    void Internal_LoadFriends() { GameCenter::LoadFriends(); }
    void Internal_LoadAchievementDescriptions() { GameCenter::LoadAchievementDescriptions(); }
    void Internal_LoadAchievements() { GameCenter::LoadAchievements(); }
    void Internal_ReportProgress(ManagedString* identifier, double progress) { GameCenter::ReportProgress(Utf8(identifier), progress); }
    void Internal_ReportScore(int64_t score, ManagedString* leaderboard) { GameCenter::ReportScore(score, Utf8(leaderboard)); }
    void Internal_LoadScores(ManagedString* leaderboard) { GameCenter::LoadScores(Utf8(leaderboard)); }
    void Internal_ShowAchievementsUI() { GameCenter::ShowAchievementsUI(); }
    void Internal_ShowLeaderboardUI() { GameCenter::ShowLeaderboardUI(std::string(), 2); }
    void Internal_LoadUsers(ManagedArray* userIDs) { GameCenter::LoadUsers(Strings(userIDs)); }
    void Internal_ResetAllAchievements() { GameCenter::ResetAllAchievements(); }
    void Internal_ShowDefaultAchievementBanner(ManagedBool show) { GameCenter::SetShowDefaultAchievementBanner(show != 0); }
    void Internal_ShowSpecificLeaderboardUI(ManagedString* leaderboard, int32_t timeScope) { GameCenter::ShowLeaderboardUI(Utf8(leaderboard), timeScope); }
}

namespace GcLeaderboardScriptBindings
{
    void Internal_LoadScores(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t from, int32_t count, int32_t playerScope, int32_t timeScope)
    {
        GameCenter::LoadLeaderboardScores(NewRecord(self), Utf8(leaderboard), from, count, playerScope, timeScope);
    }

    void Internal_LoadScoresWithUsers(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t timeScope, ManagedArray* userIDs)
    {
        GameCenter::LoadLeaderboardScoresWithUsers(NewRecord(self), Utf8(leaderboard), timeScope, Strings(userIDs));
    }

    ManagedBool Loading(GcLeaderboard_Instance* self)
    {
        return Bool(GameCenter::IsLeaderboardLoading(static_cast<const GcLeaderboardRecord*>(RecordField(self))));
    }

    void Dispose(GcLeaderboard_Instance* self)
    {
        GcLeaderboardRecord* record = static_cast<GcLeaderboardRecord*>(RecordField(self));
        if (record == nullptr)
            return;
        RecordField(self) = nullptr;
        if (record->scriptHandle != 0)
            ScriptingGCHandleFree(record->scriptHandle);
        GameCenter::ReleaseLeaderboard(record);
    }
}
