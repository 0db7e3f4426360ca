#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/Services/Plugins/NativePlugin.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"

using namespace VexelEngine;

ManagedClassRecord ShareSheet_Class;
ManagedClassRecord ShareSheetActivityHandler_Class;
ManagedClassRecord ShareSheetCancelHandler_Class;

namespace
{
    using ShareEntry = void (*)(const char*, const char*, const char*, int);
    using PostEntry = void (*)(const char*, const char*, const char*);
    using PlainEntry = void (*)();
    using TextEntry = void (*)(const char*);
    using ConnectedEntry = bool (*)();

    constexpr const char* kCompletedMessage = "OnShareCompleted";
    constexpr const char* kCancelledMessage = "OnShareCancelled";

    bool OnDevice(const char* operation)
    {
        if (GamePlugins::OnIPhonePlayer())
            return true;
        Game::Log(std::string(kShareOffDeviceMessage) + operation);
        return false;
    }

    bool IsEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }
    ManagedString* OrEmpty(ManagedString* text) { return IsEmpty(text) ? Game::Text("") : text; }

    void LogLine(const char* label, ManagedString* text, ManagedString* url, ManagedString* path)
    {
        Game::Log(label + Game::Utf8(text) + kShareLogSeparator + Game::Utf8(url) + kShareLogSeparator + Game::Utf8(path));
    }

    void Post(const char* label, const char* entry, ManagedString* text, ManagedString* url, ManagedString* imagePath)
    {
        text = OrEmpty(text);
        url = OrEmpty(url);
        imagePath = OrEmpty(imagePath);
        LogLine(label, text, url, imagePath);
        if (!OnDevice(entry))
            return;
        const GamePlugins::Utf8Copy t(text), u(url), p(imagePath);
        GamePlugins::Entry<PostEntry>(entry)(t.Get(), u.Get(), p.Get());
    }

    ManagedBool Connected(const char* entry)
    {
        if (!GamePlugins::OnIPhonePlayer())
            return 0;
        return GamePlugins::Entry<ConnectedEntry>(entry)() ? 1 : 0;
    }

    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_ThreeTexts[] = {&::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_ShareMask[] = {&::String_Class, &::String_Class, &::String_Class, &::Int32_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Methods[] = {
        MakeMethod<&ShareSheet_Prewarm>("Prewarm", kStatic),
        WithParameterClasses(MakeMethod<&ShareSheet_AddCustomActivity>("AddCustomActivity", kStatic), s_Text),
        MakeMethod<&ShareSheet_IsFacebookConnected>("IsFacebookConnected", kStatic, &::Boolean_Class),
        MakeMethod<&ShareSheet_IsTwitterConnected>("IsTwitterConnected", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToTwitter>("PostToTwitter", kStatic), s_ThreeTexts),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToTwitter_Text>("PostToTwitter", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToTwitter_TextImage>("PostToTwitter", kStatic), s_TwoTexts),
        MakeMethod<&ShareSheet_PostToTwitter_Fields>("PostToTwitter"),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToFacebook>("PostToFacebook", kStatic), s_ThreeTexts),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToFacebook_Text>("PostToFacebook", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&ShareSheet_PostToFacebook_TextImage>("PostToFacebook", kStatic), s_TwoTexts),
        MakeMethod<&ShareSheet_PostToFacebook_Fields>("PostToFacebook"),
        WithParameterClasses(MakeMethod<&ShareSheet_ShareWithMask>("ShareWithMask", kStatic), s_ShareMask),
        WithParameterClasses(MakeMethod<&ShareSheet_Share>("Share"), s_ThreeTexts),
        WithParameterClasses(MakeMethod<&ShareSheet_Share_TextFile>("Share"), s_TwoTexts),
        MakeMethod<&ShareSheet_Share_Fields>("Share"),
        WithParameterClasses(MakeMethod<&ShareSheet_EnsurePrefix>("EnsurePrefix", kStatic, &::String_Class), s_TwoTexts),
        WithParameterClasses(MakeMethod<&ShareSheet_Completed>("Completed"), s_Text),
        WithParameterClasses(MakeMethod<&ShareSheet_Cancelled>("Cancelled"), s_Text),
        MakeMethod<&ShareSheet_Setup>("Awake"),
    };
    MethodRecord s_ActivityInvoke = WithParameterClasses(MakeMethod<&ShareSheetActivityHandler_Invoke>("Invoke", kMethodVirtual), s_Int);
    MethodRecord s_CancelInvoke = MakeMethod<&ShareSheetCancelHandler_Invoke>("Invoke", kMethodVirtual);
}

void ShareSheetActivityHandler_Invoke(ManagedDelegate* self, int32_t activity, const MethodRecord*) { InvokeDelegate<void, int32_t>(self, activity); }
void ShareSheetCancelHandler_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }

void ShareSheet_Prewarm(void*, const MethodRecord*)
{
    if (OnDevice("Prewarm"))
        GamePlugins::Entry<PlainEntry>("ShareSheet_Prewarm")();
}

void ShareSheet_AddCustomActivity(void*, ManagedString* className, const MethodRecord*)
{
    if (IsEmpty(className) || !OnDevice("AddCustomActivity"))
        return;
    const GamePlugins::Utf8Copy name(className);
    GamePlugins::Entry<TextEntry>("ShareSheet_AddCustomActivity")(name.Get());
}

ManagedBool ShareSheet_IsFacebookConnected(void*, const MethodRecord*) { return Connected("ShareSheet_IsFacebookConnected"); }
ManagedBool ShareSheet_IsTwitterConnected(void*, const MethodRecord*) { return Connected("ShareSheet_IsTwitterConnected"); }

void ShareSheet_PostToTwitter(void*, ManagedString* text, ManagedString* url, ManagedString* imagePath, const MethodRecord*)
{
    Post(kTwitterLogLabel, "ShareSheet_PostToTwitter", text, url, imagePath);
}

void ShareSheet_PostToTwitter_Text(void*, ManagedString* text, const MethodRecord*) { ShareSheet_PostToTwitter(nullptr, text, nullptr, nullptr, nullptr); }
void ShareSheet_PostToTwitter_TextImage(void*, ManagedString* text, ManagedString* imagePath, const MethodRecord*)
{
    ShareSheet_PostToTwitter(nullptr, text, nullptr, imagePath, nullptr);
}

void ShareSheet_PostToTwitter_Fields(ShareSheet_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ShareSheet_PostToTwitter(nullptr, self->shareText, self->shareUrl, nullptr, nullptr);
}

void ShareSheet_PostToFacebook(void*, ManagedString* text, ManagedString* url, ManagedString* imagePath, const MethodRecord*)
{
    Post(kFacebookLogLabel, "ShareSheet_PostToFacebook", text, url, imagePath);
}

void ShareSheet_PostToFacebook_Text(void*, ManagedString* text, const MethodRecord*) { ShareSheet_PostToFacebook(nullptr, text, nullptr, nullptr, nullptr); }
void ShareSheet_PostToFacebook_TextImage(void*, ManagedString* text, ManagedString* imagePath, const MethodRecord*)
{
    ShareSheet_PostToFacebook(nullptr, text, nullptr, imagePath, nullptr);
}

void ShareSheet_PostToFacebook_Fields(ShareSheet_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ShareSheet_PostToFacebook(nullptr, self->shareText, self->shareUrl, nullptr, nullptr);
}

void ShareSheet_ShareWithMask(void*, ManagedString* text, ManagedString* url, ManagedString* filePath, int32_t mask, const MethodRecord*)
{
    if (text == nullptr)
        text = Game::Text("");
    if (IsEmpty(url))
        url = Game::Text("");
    else if (Game::Utf8(url).rfind(kShareSecureUrlPrefix, 0) != 0)
        url = ShareSheet_EnsurePrefix(nullptr, Game::Text(kShareUrlPrefix), url, nullptr);
    filePath = IsEmpty(filePath) ? Game::Text("") : ShareSheet_EnsurePrefix(nullptr, Game::Text(kShareFilePrefix), filePath, nullptr);
    LogLine(kShareLogLabel, text, url, filePath);
    if (!OnDevice("Share"))
        return;
    const GamePlugins::Utf8Copy t(text), u(url), f(filePath);
    GamePlugins::Entry<ShareEntry>("ShareSheet_Share")(t.Get(), u.Get(), f.Get(), mask);
}

void ShareSheet_Share(ShareSheet_Instance* self, ManagedString* text, ManagedString* url, ManagedString* filePath, const MethodRecord*)
{
    NullCheck(self);
    ShareSheet_ShareWithMask(nullptr, text, url, filePath, self->activityMask, nullptr);
}

void ShareSheet_Share_TextFile(ShareSheet_Instance* self, ManagedString* text, ManagedString* filePath, const MethodRecord*)
{
    ShareSheet_Share(self, text, nullptr, filePath, nullptr);
}

void ShareSheet_Share_Fields(ShareSheet_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ShareSheet_Share(self, self->shareText, self->shareUrl, nullptr, nullptr);
}

ManagedString* ShareSheet_EnsurePrefix(void*, ManagedString* prefix, ManagedString* value, const MethodRecord*)
{
    const std::string start = Game::Utf8(prefix);
    const std::string text = Game::Utf8(value);
    if (text.compare(0, start.size(), start) == 0 && value != nullptr)
        return value;
    return Game::Text(start + text);
}

void ShareSheet_Completed(ShareSheet_Instance* self, ManagedString* message, const MethodRecord*)
{
    NullCheck(self);
    int32_t activity = 0;
    if (message == nullptr || Int32_TryParse(nullptr, message, &activity, nullptr) == 0)
    {
        Game::Log(kShareBadResultMessage + Game::Utf8(message));
        ShareSheet_Cancelled(self, message, nullptr);
        return;
    }
    if (WidgetKit::Alive(self->messageReceiver))
        GameObject_SendMessage(self->messageReceiver, Game::Text(kCompletedMessage), BoxValue(&::Int32_Class, &activity),
                               SendMessageOptions_ReceiverOptional, nullptr);
    if (self->onShareCompleted != nullptr)
        ShareSheetActivityHandler_Invoke(self->onShareCompleted, activity, nullptr);
}

void ShareSheet_Cancelled(ShareSheet_Instance* self, ManagedString*, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->messageReceiver))
        GameObject_SendMessage_Options(self->messageReceiver, Game::Text(kCancelledMessage), SendMessageOptions_ReceiverOptional, nullptr);
    if (self->onShareCancelled != nullptr)
        ShareSheetCancelHandler_Invoke(self->onShareCancelled, nullptr);
}

void ShareSheet_Setup(ShareSheet_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (GamePlugins::OnIPhonePlayer())
        GamePlugins::Entry<PlainEntry>("ShareSheet_Prewarm")();
    if (ManagedArray* names = self->customActivityClasses)
        for (int32_t i = 0; i < int32_t(names->GetLength()); ++i)
            ShareSheet_AddCustomActivity(nullptr, ArrayElement<ManagedString*>(names, i), nullptr);
}

void DefineShareSheetClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, ShareSheetActivityHandler_Class, "", "ShareSheet/ActivityHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_ActivityInvoke);
    ManagedClassBuilder(image, ShareSheetCancelHandler_Class, "", "ShareSheet/CancelHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_CancelInvoke);
    using T = ShareSheet_Instance;
    ManagedClassBuilder builder(image, ShareSheet_Class, "", "ShareSheet", &MonoBehaviour_Class, sizeof(T));
    builder.Field("shareText", offsetof(T, shareText), kTypeString, &::String_Class)
        .Field("shareUrl", offsetof(T, shareUrl), kTypeString, &::String_Class)
        .Field("activityMask", offsetof(T, activityMask), kTypeI4, &::Int32_Class)
        .Field("customActivityClasses", offsetof(T, customActivityClasses), kTypeSzArray, ArrayClassOf(&::String_Class))
        .Field("messageReceiver", offsetof(T, messageReceiver), kTypeClass, &GameObject_Class)
        .Field("onShareCompleted", offsetof(T, onShareCompleted), kTypeClass, &ShareSheetActivityHandler_Class)
        .Field("onShareCancelled", offsetof(T, onShareCancelled), kTypeClass, &ShareSheetCancelHandler_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
