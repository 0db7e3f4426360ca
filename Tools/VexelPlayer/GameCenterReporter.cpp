// "Driven.GameCenterReporter" of the script assembly "DrivenScripts.dll": the content builder's
// "gamecenter" data puts it on level0's "GameCenter" game object. It goes through Game Center the
// way a game does, only through VexelEngine.Social, and logs each answer with Time.frameCount:
//   Start: a score reported before sign-in (refused at once), then the local user's sign-in;
//   signed in: a score and an achievement reported in the same frame; once both have answered,
//   the leaderboard's scores and the achievements read back and logged in their text forms;
//   refused: the same score, refused again.
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Social/Social.h"
#include "Tools/VexelPlayer/DrivenScriptImage.h"

namespace
{
    using namespace VexelEngine;
    using namespace VexelEngine::SocialPlatforms;

    ManagedClassRecord s_Reporter_Class;

    struct Reporter_Instance : MonoBehaviour_Instance
    {
        int32_t answers;  // the reports answered since sign-in
        ManagedBool allReported;
    };

    // Debug.Log("Driven.GameCenterReporter: " + text + " at frame " + Time.frameCount)
    void Log(const std::string& text)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        const std::string line = std::string(kGameCenterReporterLogPrefix) + text + " at frame " + std::to_string(frame);
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    const char* BoolText(ManagedBool value) { return value != 0 ? "True" : "False"; }

    void Reporter_Start(Reporter_Instance* self, const MethodRecord*);
    void Reporter_OnEarlyScore(Reporter_Instance*, ManagedBool reported, const MethodRecord*);
    void Reporter_OnAuthenticated(Reporter_Instance* self, ManagedBool signedIn, const MethodRecord*);
    void Reporter_OnScore(Reporter_Instance* self, ManagedBool reported, const MethodRecord*);
    void Reporter_OnProgress(Reporter_Instance* self, ManagedBool reported, const MethodRecord*);
    void Reporter_OnScores(Reporter_Instance*, ManagedArray* scores, const MethodRecord*);
    void Reporter_OnAchievements(Reporter_Instance*, ManagedArray* achievements, const MethodRecord*);

    MethodRecord s_Start = MakeMethod<&Reporter_Start>("Start");
    MethodRecord s_OnEarlyScore = MakeMethod<&Reporter_OnEarlyScore>("OnEarlyScore");
    MethodRecord s_OnAuthenticated = MakeMethod<&Reporter_OnAuthenticated>("OnAuthenticated");
    MethodRecord s_OnScore = MakeMethod<&Reporter_OnScore>("OnScore");
    MethodRecord s_OnProgress = MakeMethod<&Reporter_OnProgress>("OnProgress");
    MethodRecord s_OnScores = MakeMethod<&Reporter_OnScores>("OnScores");
    MethodRecord s_OnAchievements = MakeMethod<&Reporter_OnAchievements>("OnAchievements");

    // new Action<T>(this.method)
    ManagedDelegate* Callback(Reporter_Instance* self, const MethodRecord& method) { return NewDelegate(&::Action1_Class, self, &method); }

    void ReportScore(Reporter_Instance* self, const MethodRecord& answer)
    {
        Social_ReportScore(nullptr, kGameCenterReporterScore, StringFromUtf8(kGameCenterReporterLeaderboard), Callback(self, answer), nullptr);
    }

    void Reporter_Start(Reporter_Instance* self, const MethodRecord*)
    {
        ReportScore(self, s_OnEarlyScore);
        auto* user = Social_get_localUser(nullptr, nullptr);
        InterfaceCall<void, ManagedDelegate*>(&ILocalUser_Class, kLocalUserAuthenticate, user, Callback(self, s_OnAuthenticated));
    }

    void Reporter_OnEarlyScore(Reporter_Instance*, ManagedBool reported, const MethodRecord*)
    {
        Log(std::string("score before sign-in reported ") + BoolText(reported));
    }

    void Reporter_OnAuthenticated(Reporter_Instance* self, ManagedBool signedIn, const MethodRecord*)
    {
        ManagedObjectHeader* user = Social_get_localUser(nullptr, nullptr);
        Log(std::string("authenticated ") + BoolText(signedIn) + ", " + Utf8(VirtualCall<ManagedString*>(kSlotToString, user)));
        if (signedIn == 0)
            return ReportScore(self, s_OnScore);
        ReportScore(self, s_OnScore);
        Social_ReportProgress(nullptr, StringFromUtf8(kGameCenterReporterAchievement), 100.0, Callback(self, s_OnProgress), nullptr);
    }

    // Once the score and the achievement have both answered, read them back.
    void Answered(Reporter_Instance* self)
    {
        if (++self->answers < 2 || self->allReported != 0)
            return;
        self->allReported = 1;
        ManagedObjectHeader* platform = Social_get_Active(nullptr, nullptr);
        InterfaceCall<void, ManagedString*, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformLoadScores, platform,
                                                              StringFromUtf8(kGameCenterReporterLeaderboard), Callback(self, s_OnScores));
        InterfaceCall<void, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformLoadAchievements, platform, Callback(self, s_OnAchievements));
    }

    void Reporter_OnScore(Reporter_Instance* self, ManagedBool reported, const MethodRecord*)
    {
        Log(std::string("score reported ") + BoolText(reported));
        Answered(self);
    }

    void Reporter_OnProgress(Reporter_Instance* self, ManagedBool reported, const MethodRecord*)
    {
        Log(std::string("achievement reported ") + BoolText(reported));
        Answered(self);
    }

    // Each element's ToString, after the count.
    void LogElements(const char* what, ManagedArray* elements)
    {
        NullCheck(elements);
        Log(std::string(what) + " read back: " + std::to_string(elements->GetLength()));
        for (int32_t i = 0; i < elements->GetLength(); ++i)
        {
            ManagedObjectHeader* element = ArrayElement<ManagedObjectHeader*>(elements, i);
            Log(std::string(what) + " " + Utf8(VirtualCall<ManagedString*>(kSlotToString, element)));
        }
    }

    void Reporter_OnScores(Reporter_Instance*, ManagedArray* scores, const MethodRecord*) { LogElements("score", scores); }
    void Reporter_OnAchievements(Reporter_Instance*, ManagedArray* achievements, const MethodRecord*) { LogElements("achievement", achievements); }

    MethodRecord* const s_Methods[] = {&s_Start, &s_OnEarlyScore, &s_OnAuthenticated, &s_OnScore, &s_OnProgress, &s_OnScores, &s_OnAchievements};
}

void DefineGameCenterReporterClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, s_Reporter_Class, "Driven", "GameCenterReporter", &MonoBehaviour_Class, sizeof(Reporter_Instance));
    builder.Field("answers", offsetof(Reporter_Instance, answers), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("allReported", offsetof(Reporter_Instance, allReported), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate);
    for (MethodRecord* method : s_Methods)
        builder.Method(*method);
}
