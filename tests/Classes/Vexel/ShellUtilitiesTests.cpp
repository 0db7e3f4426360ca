// Shell utilities: an instance method swapped in through the class runtime, the capture
// authorisation answers, and the string dictionaries request headers travel in.
#include <gtest/gtest.h>
#include <csignal>
#include "Classes/Vexel/CaptureAuthorization.h"
#include "Classes/Vexel/ObjCRuntime.h"
#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/Foundation/URLRequest.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    int Answer1(int) { return 1; }
    int Answer2(int) { return 2; }
    int Answer3(int) { return 3; }
    typedef int (*AnswerIMP)(int);
    int Call(ObjCClass* cls) { return reinterpret_cast<AnswerIMP>(ObjCClassLookupImplementation(cls, "answer:"))(0); }
}

TEST(ObjCSetKnownInstanceMethod, InheritedMethodBecomesTheClassesOwnAndASecondCallReplacesIt)
{
    ObjCRuntimeResetForTests();
    ObjCClass* base = ObjCRegisterClass("TestBase", nullptr);
    ObjCClass* derived = ObjCRegisterClass("TestDerived", base);
    ASSERT_TRUE(ObjCClassAddMethod(base, "answer:", reinterpret_cast<IMP>(&Answer1), "i@:i"));
    EXPECT_FALSE(ObjCClassHasOwnMethod(derived, "answer:"));
    EXPECT_EQ(Call(derived), 1);

    ObjCSetKnownInstanceMethod(derived, "answer:", reinterpret_cast<IMP>(&Answer2));
    EXPECT_TRUE(ObjCClassHasOwnMethod(derived, "answer:"));
    EXPECT_STREQ(ObjCMethodGetTypeEncoding(ObjCClassGetInstanceMethod(derived, "answer:")), "i@:i");
    EXPECT_EQ(Call(derived), 2);
    // The base keeps its own implementation.
    EXPECT_EQ(Call(base), 1);

    ObjCSetKnownInstanceMethod(derived, "answer:", reinterpret_cast<IMP>(&Answer3));
    EXPECT_EQ(Call(derived), 3);
    EXPECT_EQ(Call(base), 1);
    ObjCRuntimeResetForTests();
}

TEST(ObjCSetKnownInstanceMethodDeathTest, MethodTheClassDoesNotAnswerIsAProgrammingError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ObjCClass* cls = ObjCRegisterClass("TestLonely", nullptr);
            ObjCSetKnownInstanceMethod(cls, "missing:", reinterpret_cast<IMP>(&Answer1));
        },
        "m");
}

TEST(CaptureAuthorization, PlatformStatusesMapToThreeAnswers)
{
    AVCaptureDeviceResetForTests();
    const std::pair<AVAuthorizationStatus, int> rows[] = {
        {AVAuthorizationStatusNotDetermined, 0}, {AVAuthorizationStatusAuthorized, 1}, {AVAuthorizationStatusRestricted, 2}, {AVAuthorizationStatusDenied, 2}};
    for (const auto& row : rows)
    {
        AVCaptureDeviceSetAuthorizationStatusForTests(AVMediaTypeVideo, row.first);
        EXPECT_EQ(ShellGetCaptureAuthorizationStatus(kCaptureMediaVideo), row.second) << row.first;
    }
    // Audio is asked under its own media type.
    EXPECT_EQ(ShellGetCaptureAuthorizationStatus(kCaptureMediaAudio), 0);
    AVCaptureDeviceSetAuthorizationStatusForTests(AVMediaTypeAudio, AVAuthorizationStatusAuthorized);
    EXPECT_EQ(ShellGetCaptureAuthorizationStatus(kCaptureMediaAudio), 1);
    // A kind that is neither gives 2; a system without the query counts as authorised.
    EXPECT_EQ(ShellGetCaptureAuthorizationStatus(3), 2);
    EXPECT_EQ(ShellCaptureMediaType(3), nullptr);
    AVCaptureDeviceSetRespondsToAuthorizationStatusForTests(false);
    EXPECT_EQ(ShellGetCaptureAuthorizationStatus(kCaptureMediaVideo), 1);
    EXPECT_EQ(ShellGetCaptureAuthorizationStatus(0), 2);
    AVCaptureDeviceResetForTests();
}

TEST(StringDictionary, KeysKeepTheirOrderAndAValueReplacesTheOneUnderItsKey)
{
    void* dictionary = CreateStringDictionary(3);
    SetStringDictionaryValue(dictionary, "Content-Type", "text/plain");
    SetStringDictionaryValue(dictionary, "X-Vexel", "caf\xC3\xA9");
    SetStringDictionaryValue(dictionary, "Content-Type", "application/json");
    SetStringDictionaryValue(dictionary, "Empty", nullptr);
    SetStringDictionaryValue(dictionary, nullptr, "ignored");
    const URLHeaderFields& fields = *static_cast<URLHeaderFields*>(dictionary);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>("Content-Type", "application/json")));
    EXPECT_EQ(fields[1].second, "caf\xC3\xA9");
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>("Empty", "")));
    ShellReleaseStringDictionary(dictionary);
    ShellReleaseStringDictionary(nullptr);
}
