// The records, callbacks and attributes between the larger classes: the word-wrapping layout
// entry's measuring, RectOffset's finaliser, text form and refusing stubs, HostData's flags and its
// native record, and the bone records' stubs.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Records/BoneRecords.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/Records/HostData.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace VexelEngine;

namespace
{
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::Utf8;

    // The style's answers and what it was asked.
    struct StyleDouble
    {
        float minWidth = 0.0f, maxWidth = 0.0f, height = 0.0f;
        std::vector<std::string> calls;
    };
    StyleDouble g_Style;
    // Addresses of the offsets this thread finalised directly.
    std::vector<uintptr_t> g_CleanedUp;
    int32_t g_Offsets[4] = {1, 2, 3, 4};

    const bool s_Doubles = [] {
        RegisterInternalCallDouble<InternalCalls::GUIStyle_Internal_CalcMinMaxWidth>([](void*, ManagedObjectHeader*, float* minWidth, float* maxWidth) {
            g_Style.calls.push_back("CalcMinMaxWidth");
            *minWidth = g_Style.minWidth;
            *maxWidth = g_Style.maxWidth;
        });
        RegisterInternalCallDouble<InternalCalls::GUIStyle_Internal_CalcHeight>([](void*, ManagedObjectHeader*, float width) {
            g_Style.calls.push_back("CalcHeight " + std::to_string(int(width)));
            return g_Style.height;
        });
        // The entries' styles own no native style here.
        RegisterInternalCallDouble<InternalCalls::GUIStyle_Cleanup>([](ManagedObjectHeader*) {});
        // Offsets the collector finalises (of any test in the binary) are not recorded.
        RegisterInternalCallDouble<InternalCalls::RectOffset_Cleanup>([](ManagedObjectHeader* self) {
            if (!GCIsFinalizerThread())
                g_CleanedUp.push_back(reinterpret_cast<uintptr_t>(self));
        });
        RegisterInternalCallDouble<InternalCalls::RectOffset_get_left>([](ManagedObjectHeader*) { return g_Offsets[0]; });
        RegisterInternalCallDouble<InternalCalls::RectOffset_get_right>([](ManagedObjectHeader*) { return g_Offsets[1]; });
        RegisterInternalCallDouble<InternalCalls::RectOffset_get_top>([](ManagedObjectHeader*) { return g_Offsets[2]; });
        RegisterInternalCallDouble<InternalCalls::RectOffset_get_bottom>([](ManagedObjectHeader*) { return g_Offsets[3]; });
        return true;
    }();

    WordWrapLayoutEntry_Instance* NewEntry()
    {
        auto* entry = reinterpret_cast<WordWrapLayoutEntry_Instance*>(NewManagedObject(&WordWrapLayoutEntry_Class));
        entry->m_Style = reinterpret_cast<GUIStyle_Instance*>(NewManagedObject(&GUIStyle_Class));
        entry->content = reinterpret_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
        entry->rect = Rect{0.0f, 0.0f, 120.0f, 10.0f};
        return entry;
    }
}

TEST(WordWrapLayoutEntry, WidthsStillZeroTakeTheStylesAndFixedOnesStay)
{
    g_Style = StyleDouble{};
    g_Style.minWidth = 20.0f;
    g_Style.maxWidth = 300.0f;
    WordWrapLayoutEntry_Instance* entry = NewEntry();
    entry->minWidth = 50.0f;
    LayoutEntry_MeasureWidth(entry);
    EXPECT_EQ(entry->minWidth, 50.0f);
    EXPECT_EQ(entry->maxWidth, 300.0f);

    // Both fixed: the style is not asked (a null style would not even be touched).
    g_Style.calls.clear();
    entry->m_Style = nullptr;
    LayoutEntry_MeasureWidth(entry);
    EXPECT_TRUE(g_Style.calls.empty());
    entry->maxWidth = 0.0f;
    ManagedException* e = Catch([&] { LayoutEntry_MeasureWidth(entry); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
}

TEST(WordWrapLayoutEntry, HeightsAreTheForcedOnesOrTheStylesAtTheEntrysWidth)
{
    struct Row
    {
        float forcedMin, forcedMax;
        float expectedMin, expectedMax;
        bool asked;
    };
    const Row rows[] = {
        {0.0f, 100.0f, 42.0f, 100.0f, true},
        {30.0f, 0.0f, 30.0f, 42.0f, true},
        {0.0f, 0.0f, 42.0f, 42.0f, true},
        {30.0f, 100.0f, -1.0f, -1.0f, false},  // both forced: nothing changes
    };
    for (const Row& row : rows)
    {
        g_Style = StyleDouble{};
        g_Style.height = 42.0f;
        WordWrapLayoutEntry_Instance* entry = NewEntry();
        entry->minHeight = -1.0f;
        entry->maxHeight = -1.0f;
        entry->optionMinHeight = row.forcedMin;
        entry->optionMaxHeight = row.forcedMax;
        LayoutEntry_MeasureHeight(entry);
        EXPECT_EQ(entry->minHeight, row.expectedMin);
        EXPECT_EQ(entry->maxHeight, row.expectedMax);
        EXPECT_EQ(g_Style.calls, row.asked ? std::vector<std::string>{"CalcHeight 120"} : std::vector<std::string>{});
    }
}

TEST(RectOffsetRecord, FinalisingFreesOnlyOffsetsNoStyleOwnsAndTheTextNamesAllFour)
{
    auto* own = reinterpret_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
    auto* styled = reinterpret_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
    styled->m_SourceStyle = NewManagedObject(&GUIStyle_Class);
    g_CleanedUp.clear();
    VirtualCall<void>(kSlotFinalize, styled);
    EXPECT_TRUE(g_CleanedUp.empty()) << "offsets of a style are the style's";
    VirtualCall<void>(kSlotFinalize, own);
    EXPECT_EQ(g_CleanedUp, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(own)});

    EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, own)), "RectOffset (left 1, right 2, top 3, bottom 4)");

    int native[2] = {};
    ManagedException* e = Catch([&] { RectOffset_MarshalToNative(own, native); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &MarshalDirectiveException_Class);
    EXPECT_EQ(Utf8(e->message), "Cannot marshal field 'm_SourceStyle' of type 'RectOffset': Reference type field marshaling is not supported.");
    EXPECT_NE(Catch([&] { RectOffset_MarshalFromNative(native, own); }), nullptr);
}

TEST(HostDataRecord, FlagsReadAsBoolAndTheNativeRecordRoundTrips)
{
    auto* host = reinterpret_cast<HostData_Instance*>(NewManagedObject(&HostData_Class));
    HostData_ctor(host, nullptr);
    host->m_Nat = 7;
    EXPECT_EQ(HostData_get_useNat(host, nullptr), 1);
    HostData_set_useNat(host, 2, nullptr);
    EXPECT_EQ(host->m_Nat, 1) << "written as 0 or 1";
    HostData_set_passwordProtected(host, 0, nullptr);
    EXPECT_EQ(HostData_get_passwordProtected(host, nullptr), 0);

    host->m_GameType = StringFromUtf8("race");
    host->m_GameName = StringFromUtf8("Night run");
    host->m_ConnectedPlayers = 3;
    host->m_PlayerLimit = 8;
    host->m_Port = 25000;
    host->m_Comment = nullptr;
    host->m_GUID = StringFromUtf8("g-1");
    host->m_IP = NewManagedArray(ArrayClassOf(&String_Class), 3);
    host->m_IP->At<ManagedString*>(0) = StringFromUtf8("10.0.0.1");
    host->m_IP->At<ManagedString*>(2) = StringFromUtf8("10.0.0.3");  // element 1 stays null

    HostData_Native native{};
    HostData_MarshalToNative(host, &native);
    EXPECT_STREQ(native.gameName, "Night run");
    EXPECT_EQ(native.comment, nullptr);
    ASSERT_NE(native.ip, nullptr);
    EXPECT_STREQ(native.ip[0], "10.0.0.1");
    EXPECT_STREQ(native.ip[1], "") << "a null address cannot end the array early";
    EXPECT_STREQ(native.ip[2], "10.0.0.3");
    EXPECT_EQ(native.ip[3], nullptr);

    auto* back = reinterpret_cast<HostData_Instance*>(NewManagedObject(&HostData_Class));
    HostData_MarshalFromNative(&native, back);
    EXPECT_EQ(Utf8(back->m_GameType), "race");
    EXPECT_EQ(back->m_PlayerLimit, 8);
    EXPECT_EQ(back->m_Port, 25000);
    EXPECT_EQ(back->m_Nat, 1);
    ASSERT_NE(back->m_IP, nullptr);
    EXPECT_EQ(back->m_IP->GetLength(), 3);
    EXPECT_EQ(Utf8(back->m_IP->At<ManagedString*>(2)), "10.0.0.3");
    HostData_MarshalCleanup(&native);
    EXPECT_EQ(native.gameType, nullptr);
    EXPECT_EQ(native.ip, nullptr);
    EXPECT_EQ(native.guid, nullptr);

    // An empty address list still has its one closing slot.
    host->m_IP = NewManagedArray(ArrayClassOf(&String_Class), 0);
    HostData_MarshalToNative(host, &native);
    ASSERT_NE(native.ip, nullptr);
    EXPECT_EQ(native.ip[0], nullptr);
    HostData_MarshalCleanup(&native);
}

TEST(BoneRecords, StubsCopyFieldByFieldAndFreeTheNames)
{
    HumanBone bone{};
    HumanBone_set_boneName(&bone, StringFromUtf8("LeftHand"), nullptr);
    HumanBone_set_humanName(&bone, StringFromUtf8("hand.L"), nullptr);
    bone.limit = HumanBoneLimit{{-1, -2, -3}, {1, 2, 3}, {0, 0.5f, 0}, 0.25f, 1};
    HumanBone_Native nativeBone{};
    HumanBone_MarshalToNative(&bone, &nativeBone);
    EXPECT_STREQ(nativeBone.boneName, "LeftHand");
    EXPECT_EQ(nativeBone.limit.m_Max.z, 3.0f);
    EXPECT_EQ(nativeBone.limit.m_UseDefaultValues, 1);
    HumanBone copy{};
    HumanBone_MarshalFromNative(&nativeBone, &copy);
    EXPECT_EQ(Utf8(HumanBone_get_humanName(&copy, nullptr)), "hand.L");
    EXPECT_EQ(copy.limit.m_AxisLength, 0.25f);
    HumanBone_MarshalCleanup(&nativeBone);
    EXPECT_EQ(nativeBone.boneName, nullptr);
    EXPECT_EQ(nativeBone.humanName, nullptr);

    SkeletonBone skeleton{StringFromUtf8("Hips"), {0, 1, 0}, {0, 0, 0.5f, 0.75f}, {1, 1, 1}, 1};
    SkeletonBone_Native nativeSkeleton{};
    SkeletonBone_MarshalToNative(&skeleton, &nativeSkeleton);
    float rotation[4];
    std::memcpy(rotation, nativeSkeleton.rotation, sizeof(rotation));
    EXPECT_EQ(rotation[3], 0.75f);
    SkeletonBone back{};
    SkeletonBone_MarshalFromNative(&nativeSkeleton, &back);
    EXPECT_EQ(Utf8(back.name), "Hips");
    EXPECT_EQ(back.rotation.z, 0.5f);
    EXPECT_EQ(back.transformModified, 1);
    SkeletonBone_MarshalCleanup(&nativeSkeleton);
    EXPECT_EQ(nativeSkeleton.name, nullptr);
}
