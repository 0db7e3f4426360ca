#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettingsTransfer.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/Managers/FillingTransfer.h"
#include "tests/Objects/Managers/StoredLayout.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // A stored layout with a few of the fields, as an older or partial file holds them.
    struct PartialSettings
    {
        int32_t renderingPath = 0;
        int32_t colorSpace = 0;
        InstanceID cursor = 0;
        Vector2f hotspot;

        static const char* GetTypeString() { return "PlayerSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(renderingPath, "m_RenderingPath");
            transfer.Transfer(colorSpace, "m_ActiveColorSpace");
            TransferStoredReference<StoredTexture2D>(cursor, "defaultCursor", transfer);
            transfer.Transfer(hotspot, "cursorHotspot");
        }
    };

    struct CursorCall
    {
        Object* texture;
        Vector2f hotspot;
    };
    std::vector<CursorCall> s_CursorCalls;
    bool s_SRGB = false;
    bool s_DeviceCreated = false;

    class PlayerSettingsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureTestComponentTransfersRegistered();
            s_CursorCalls.clear();
            s_SRGB = false;
            s_DeviceCreated = false;
        }
        void TearDown() override
        {
            SetPlayerSettingsHooks(PlayerSettingsHooks());
            for (Object* object : created)
                Object::DeleteObject(object);
        }

        PlayerSettings& Make()
        {
            PlayerSettings& settings = ProduceBare<PlayerSettings>();
            created.push_back(&settings);
            return settings;
        }

        PlayerSettings& MakeFilled()
        {
            PlayerSettings& settings = Make();
            FillingTransfer fill;
            settings.Transfer(fill);
            return settings;
        }

        static void InstallHooks()
        {
            PlayerSettingsHooks hooks;
            hooks.hasSRGBReadWrite = [] { return s_SRGB; };
            hooks.isGraphicsDeviceCreated = [] { return s_DeviceCreated; };
            hooks.setDefaultCursor = [](Object* texture, const Vector2f& hotspot) { s_CursorCalls.push_back({texture, hotspot}); };
            SetPlayerSettingsHooks(hooks);
        }

        // Reads a partial stored layout into the settings through the type-tree matching reader.
        static void ReadPartial(PlayerSettings& settings, PartialSettings stored)
        {
            TypeTree tree;
            BuildStoredLayoutTree(stored, tree);
            dynamic_array<uint8_t> bytes = WriteStoredLayout(stored);
            ASSERT_TRUE(MatchReadObject(settings, bytes, tree));
        }

        std::vector<Object*> created;
    };

    // The fields other parts of the engine read, with their defaults.
    struct ReadValue
    {
        const char* what;
        std::string (*get)(const PlayerSettings&);
        const char* expected;
    };

    std::string Text(bool value) { return value ? "true" : "false"; }
    std::string Text(int value) { return std::to_string(value); }
    std::string Text(const EngineString& value) { return std::string(value.c_str()); }

#define VEXEL_READ_VALUE(getter, expected) {#getter, [](const PlayerSettings& s) { return Text(s.getter()); }, expected}
    const ReadValue kReadValues[] = {
        VEXEL_READ_VALUE(GetCompanyName, ""),
        VEXEL_READ_VALUE(GetProductName, ""),
        VEXEL_READ_VALUE(GetBundleIdentifier, "com.Company.ProductName"),
        VEXEL_READ_VALUE(GetBundleVersion, "1.0"),
        VEXEL_READ_VALUE(GetCloudProjectId, ""),
        VEXEL_READ_VALUE(GetProjectName, ""),
        VEXEL_READ_VALUE(GetOrganizationId, ""),
        VEXEL_READ_VALUE(GetCloudEnabled, "false"),
        VEXEL_READ_VALUE(GetAbsoluteURL, ""),
        VEXEL_READ_VALUE(GetRunInBackground, "false"),
        VEXEL_READ_VALUE(GetDefaultScreenOrientation, "4"),
        VEXEL_READ_VALUE(GetDefaultScreenWidth, "1024"),
        VEXEL_READ_VALUE(GetDefaultScreenHeight, "768"),
        VEXEL_READ_VALUE(GetDefaultIsFullScreen, "true"),
        VEXEL_READ_VALUE(GetDefaultIsNativeResolution, "true"),
        VEXEL_READ_VALUE(GetDisplayResolutionDialog, "1"),
        VEXEL_READ_VALUE(GetAccelerometerFrequency, "60"),
        VEXEL_READ_VALUE(GetIOSAppInBackgroundBehavior, "0"),
        VEXEL_READ_VALUE(GetIOSShowActivityIndicatorOnLoading, "-1"),
        VEXEL_READ_VALUE(GetIOSAllowHTTPDownload, "true"),
        VEXEL_READ_VALUE(GetUseOSAutorotation, "true"),
        VEXEL_READ_VALUE(GetUse32BitDisplayBuffer, "true"),
        VEXEL_READ_VALUE(GetDisableDepthAndStencilBuffers, "false"),
        VEXEL_READ_VALUE(GetRenderingPath, "1"),
        VEXEL_READ_VALUE(GetMobileRenderingPath, "1"),
        VEXEL_READ_VALUE(GetActiveColorSpace, "0"),
        VEXEL_READ_VALUE(GetMTRendering, "true"),
        VEXEL_READ_VALUE(GetMobileMTRendering, "false"),
        VEXEL_READ_VALUE(GetGPUSkinning, "false"),
        VEXEL_READ_VALUE(GetVirtualRealitySupported, "false"),
        VEXEL_READ_VALUE(GetOverrideIPodMusic, "false"),
        VEXEL_READ_VALUE(GetPrepareIOSForRecording, "false"),
        VEXEL_READ_VALUE(GetSubmitAnalytics, "true"),
        VEXEL_READ_VALUE(GetUsePlayerLog, "true"),
        VEXEL_READ_VALUE(GetDefaultCursorID, "0"),
    };
#undef VEXEL_READ_VALUE

    // Every stored field in order, as "name:type"; the marked ones are followed by an align.
    const char* const kStoredFields[] = {
        "AndroidProfiler:bool|", "defaultScreenOrientation:int", "targetDevice:int", "useOnDemandResources:bool|",
        "accelerometerFrequency:int|", "companyName:string", "productName:string", "defaultCursor:PPtr<Texture2D>",
        "cursorHotspot:Vector2f", "m_VirtualRealitySplashScreen:PPtr<Texture2D>", "defaultScreenWidth:int",
        "defaultScreenHeight:int", "defaultScreenWidthWeb:int", "defaultScreenHeightWeb:int", "m_RenderingPath:int",
        "m_MobileRenderingPath:int", "m_ActiveColorSpace:int", "m_MTRendering:bool", "m_MobileMTRendering:bool",
        "m_Stereoscopic3D:bool|", "iosShowActivityIndicatorOnLoading:int", "androidShowActivityIndicatorOnLoading:int",
        "iosAppInBackgroundBehavior:int", "displayResolutionDialog:int", "iosAllowHTTPDownload:bool",
        "allowedAutorotateToPortrait:bool", "allowedAutorotateToPortraitUpsideDown:bool",
        "allowedAutorotateToLandscapeRight:bool", "allowedAutorotateToLandscapeLeft:bool", "useOSAutorotation:bool",
        "use32BitDisplayBuffer:bool", "disableDepthAndStencilBuffers:bool|", "defaultIsFullScreen:bool",
        "defaultIsNativeResolution:bool", "runInBackground:bool", "captureSingleScreen:bool", "Override IPod Music:bool",
        "Prepare IOS For Recording:bool", "submitAnalytics:bool", "usePlayerLog:bool", "bakeCollisionMeshes:bool",
        "forceSingleInstance:bool", "resizableWindow:bool", "gpuSkinning:bool", "xboxPIXTextureCapture:bool",
        "xboxEnableAvatar:bool", "xboxEnableKinect:bool", "xboxEnableKinectAutoTracking:bool", "xboxEnableFitness:bool",
        "visibleInBackground:bool", "allowFullscreenSwitch:bool|", "macFullscreenMode:int", "d3d9FullscreenMode:int",
        "d3d11FullscreenMode:int|", "xboxSpeechDB:unsigned int", "xboxEnableHeadOrientation:bool|",
        "xboxEnableGuest:bool|", "xboxEnablePIXSampling:bool|", "xboxEnableEnableRenderThreadRunsJobs:bool|",
        "n3dsDisableStereoscopicView:bool", "n3dsEnableSharedListOpt:bool", "n3dsEnableVSync:bool",
        "uiUse16BitDepthBuffer:bool", "ignoreAlphaClear:bool|", "xboxOneResolution:int", "xboxOneMonoLoggingLevel:int",
        "ps3SplashScreen:PPtr<Texture2D>", "videoMemoryForVertexBuffers:int", "psp2PowerMode:int", "psp2AcquireBGM:bool|",
        "wiiUTVResolution:int", "wiiUGamePadMSAA:int", "wiiUSupportsNunchuk:bool", "wiiUSupportsClassicController:bool",
        "wiiUSupportsBalanceBoard:bool", "wiiUSupportsMotionPlus:bool", "wiiUSupportsProController:bool",
        "wiiUAllowScreenCapture:bool|", "wiiUControllerCount:int", "m_SupportedAspectRatios:AspectRatios",
        "bundleIdentifier:string", "bundleVersion:string", "preloadedAssets:vector", "metroEnableIndependentInputSource:bool",
        "metroEnableLowLatencyPresentationAPI:bool", "xboxOneDisableKinectGpuReservation:bool|",
        "virtualRealitySupported:bool|", "cloudProjectId:string", "projectName:string", "organizationId:string",
        "cloudEnabled:bool"};

    std::string DescribeField(const TypeTreeIterator& field)
    {
        std::string text = std::string(field.Name()) + ":" + field.Type();
        if (field.GetNode().m_MetaFlag & kTransferMetaAlignBytes)
            text += "|";
        return text;
    }

    dynamic_array<uint8_t> Rewritten(Object& object) { return WriteObject(object); }
    bool SameBytes(const dynamic_array<uint8_t>& a, const dynamic_array<uint8_t>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
    }
}

TEST_F(PlayerSettingsTest, DefaultsOfTheValuesOtherCodeReads)
{
    PlayerSettings& settings = Make();
    for (const ReadValue& value : kReadValues)
        EXPECT_EQ(value.get(settings), value.expected) << value.what;
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_TRUE(settings.IsOrientationAllowed(orientation)) << orientation;
    EXPECT_TRUE(settings.GetPreloadedAssets().empty());
    EXPECT_EQ(settings.GetPreloadedAssets().get_label(), kMemDynamicArray);
    EXPECT_STREQ(settings.GetName(), "PlayerSettings");
    EXPECT_EQ(settings.GetClassIDVirtual(), 129);
    EXPECT_EQ(StringToClassID("PlayerSettings"), kClassID_PlayerSettings);
    EXPECT_EQ(GetSuperClassID(kClassID_PlayerSettings), kClassID_GlobalGameManager);
}

TEST_F(PlayerSettingsTest, StoredFieldsInOrderWithTheirAlignsAndVersion)
{
    PlayerSettings& settings = Make();
    TypeTree tree;
    BuildTypeTree(settings, tree);
    EXPECT_STREQ(tree.Root().Type(), "PlayerSettings");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 8);
    std::vector<std::string> actual;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        actual.push_back(DescribeField(it));
    const std::vector<std::string> expected(std::begin(kStoredFields), std::end(kStoredFields));
    EXPECT_EQ(actual, expected);

    std::vector<std::string> ratios;
    for (TypeTreeIterator it = TypeTree::FindNodeByPath(tree.Root(), "m_SupportedAspectRatios").Children(); it; it = it.Next())
        ratios.push_back(DescribeField(it));
    EXPECT_EQ(ratios, (std::vector<std::string>{"4:3:bool", "5:4:bool", "16:10:bool", "16:9:bool", "Others:bool|"}));
    std::vector<std::string> hotspot;
    for (TypeTreeIterator it = TypeTree::FindNodeByPath(tree.Root(), "cursorHotspot").Children(); it; it = it.Next())
        hotspot.push_back(DescribeField(it));
    EXPECT_EQ(hotspot, (std::vector<std::string>{"x:float", "y:float"}));
}

TEST_F(PlayerSettingsTest, EveryFieldSurvivesTheStreamAndMatchingReaders)
{
    PlayerSettings& source = MakeFilled();
    source.SetAbsoluteURL("https://example.invalid/game"); // not stored
    dynamic_array<uint8_t> bytes = WriteObject(source);
    TypeTree tree;
    BuildTypeTree(source, tree);

    for (int reader = 0; reader < 2; ++reader)
    {
        PlayerSettings& copy = Make();
        const bool ok = reader == 0 ? ReadObjectWith<StreamedDataReader>(copy, bytes) : MatchReadObject(copy, bytes, tree);
        ASSERT_TRUE(ok) << reader;
        // A dropped or misplaced field would leave a default where the source has a filled value.
        EXPECT_TRUE(SameBytes(Rewritten(copy), bytes)) << reader;
        for (const ReadValue& value : kReadValues)
        {
            if (std::strcmp(value.what, "GetAbsoluteURL") != 0)
            {
                EXPECT_EQ(value.get(copy), value.get(source)) << value.what << " reader " << reader;
            }
        }
        EXPECT_EQ(copy.GetAbsoluteURL(), "");
        ASSERT_EQ(copy.GetPreloadedAssets().size(), 2u);
        EXPECT_EQ(copy.GetPreloadedAssets()[1], source.GetPreloadedAssets()[1]);
        EXPECT_EQ(copy.GetCursorHotspot(), source.GetCursorHotspot());
    }
}

TEST_F(PlayerSettingsTest, OlderFieldNamesAreReadIntoTheCurrentFields)
{
    PlayerSettings& source = MakeFilled();
    dynamic_array<uint8_t> bytes = WriteObject(source);
    TypeTree old;
    BuildTypeTree(source, old);
    const char* const kRenames[][2] = {{"defaultScreenWidthWeb", "defaultWebScreenWidth"},
                                       {"defaultScreenHeightWeb", "defaultWebScreenHeight"},
                                       {"bundleIdentifier", "iPhoneBundleIdentifier"},
                                       {"bundleVersion", "iPhoneBundleVersion"},
                                       {"submitAnalytics", "enableHWStatistics"}};
    for (const auto& rename : kRenames)
    {
        TypeTreeIterator field = TypeTree::FindNodeByPath(old.Root(), rename[0]);
        ASSERT_TRUE(field) << rename[0];
        old.SetName(field, rename[1]);
    }

    PlayerSettings& copy = Make();
    ASSERT_TRUE(MatchReadObject(copy, bytes, old));
    EXPECT_EQ(copy.GetBundleIdentifier(), source.GetBundleIdentifier());
    EXPECT_EQ(copy.GetBundleVersion(), source.GetBundleVersion());
    EXPECT_NE(copy.GetSubmitAnalytics(), true); // the filled value is the inverted default
    EXPECT_TRUE(SameBytes(Rewritten(copy), bytes));
}

TEST_F(PlayerSettingsTest, ConsistencyCheckClampsRenderingPathAndColorSpace)
{
    struct Case { int32_t storedPath, storedSpace, path, space; };
    const Case cases[] = {{7, -2, 3, 0}, {-1, 5, 0, 1}, {2, 1, 2, 1}, {0, 0, 0, 0}, {3, 1, 3, 1}};
    for (const Case& c : cases)
    {
        PlayerSettings& settings = Make();
        PartialSettings stored;
        stored.renderingPath = c.storedPath;
        stored.colorSpace = c.storedSpace;
        ReadPartial(settings, stored);
        settings.CheckConsistency();
        EXPECT_EQ(settings.GetRenderingPath(), c.path) << c.storedPath;
        EXPECT_EQ(settings.GetActiveColorSpace(), c.space) << c.storedSpace;
        // Fields the file lacks keep their values.
        EXPECT_EQ(settings.GetBundleIdentifier(), "com.Company.ProductName");
        EXPECT_EQ(settings.GetMobileRenderingPath(), 1);
    }
}

TEST_F(PlayerSettingsTest, OrientationFlagsAndTheOutOfRangeError)
{
    PlayerSettings& filled = MakeFilled(); // every flag inverted to false
    LogCapture log;
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_FALSE(filled.IsOrientationAllowed(orientation)) << orientation;
    EXPECT_EQ(log.Count("orientation out of range"), 0);

    PlayerSettings& settings = Make();
    // 4 is a valid default orientation (auto-rotation) but has no flag of its own.
    for (int orientation : {4, -1, 5, 1000})
        EXPECT_FALSE(settings.IsOrientationAllowed(orientation)) << orientation;
    EXPECT_EQ(log.Count("orientation out of range"), 4);
}

TEST_F(PlayerSettingsTest, EffectiveColorSpaceNeedsSRGBSupport)
{
    PlayerSettings& settings = Make();
    PartialSettings stored;
    stored.colorSpace = 1;
    ReadPartial(settings, stored);
    EXPECT_EQ(settings.GetEffectiveColorSpace(), 0); // no graphics hook: no sRGB
    InstallHooks();
    EXPECT_EQ(settings.GetEffectiveColorSpace(), 0);
    EXPECT_EQ(settings.GetActiveColorSpace(), 1);
    s_SRGB = true;
    EXPECT_EQ(settings.GetEffectiveColorSpace(), 1);

    // The active colour space is that of the loaded settings, and the last one found is cached.
    ASSERT_EQ(GetPlayerSettingsPtr(), nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
    EXPECT_EQ(GetCachedActiveColorSpace(), -1);
    SetManagerInContext(kPlayerSettings, &settings);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    s_SRGB = false;
    EXPECT_EQ(GetCachedActiveColorSpace(), 1); // not asked again yet
    EXPECT_EQ(GetActiveColorSpace(), 0);
    SetManagerInContext(kPlayerSettings, nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
    EXPECT_EQ(GetCachedActiveColorSpace(), 0);
}

TEST_F(PlayerSettingsTest, SetDefaultValuesKeepsTheConstructorOwnedFields)
{
    PlayerSettings& settings = MakeFilled();
    const EngineString company = settings.GetCompanyName();
    const EngineString cloud = settings.GetCloudProjectId();
    const InstanceID secondAsset = settings.GetPreloadedAssets()[1];
    settings.SetDefaultValues();

    EXPECT_EQ(settings.GetCompanyName(), company);
    EXPECT_NE(settings.GetProductName(), "");
    EXPECT_EQ(settings.GetCloudProjectId(), cloud);
    EXPECT_NE(settings.GetOrganizationId(), "");
    ASSERT_EQ(settings.GetPreloadedAssets().size(), 2u);
    EXPECT_EQ(settings.GetPreloadedAssets()[1], secondAsset);
    // Everything else is back to its default, so the rest of the read values match a new object.
    PlayerSettings& fresh = Make();
    for (const ReadValue& value : kReadValues)
    {
        const std::string what = value.what;
        if (what == "GetCompanyName" || what == "GetProductName" || what == "GetCloudProjectId" || what == "GetProjectName" ||
            what == "GetOrganizationId")
            continue;
        EXPECT_EQ(value.get(settings), value.get(fresh)) << what;
    }
}

TEST_F(PlayerSettingsTest, DefaultCursorIsAppliedOnlyForATextureWithAGraphicsDevice)
{
    Object& texture = *Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking);
    Object& notTexture = *Object::Produce(kClassID_MonoScript, 0, kMemBaseObject, kRegisterLocking);
    created.push_back(&texture);
    created.push_back(&notTexture);
    InstallHooks();

    struct Case { const char* what; InstanceID cursor; int mode; bool device; size_t calls; };
    const Case cases[] = {
        {"texture, mode 1", texture.GetInstanceID(), 1, true, 1},
        {"texture, mode 2", texture.GetInstanceID(), 2, true, 1},
        {"texture, mode 0", texture.GetInstanceID(), 0, true, 0},
        {"texture, mode 4", texture.GetInstanceID(), 4, true, 0},
        {"no graphics device", texture.GetInstanceID(), 1, false, 0},
        {"not a texture", notTexture.GetInstanceID(), 1, true, 0},
        {"unresolved reference", 123456, 1, true, 0},
        {"no reference", 0, 1, true, 0},
    };
    for (const Case& c : cases)
    {
        PlayerSettings& settings = Make();
        PartialSettings stored;
        stored.cursor = c.cursor;
        stored.hotspot = Vector2f(3.0f, 5.0f);
        ReadPartial(settings, stored);
        s_DeviceCreated = c.device;
        s_CursorCalls.clear();
        settings.AwakeAfterLoad(c.mode);
        ASSERT_EQ(s_CursorCalls.size(), c.calls) << c.what;
        if (c.calls != 0)
        {
            EXPECT_EQ(s_CursorCalls[0].texture, &texture) << c.what;
            EXPECT_EQ(s_CursorCalls[0].hotspot, Vector2f(3.0f, 5.0f)) << c.what;
        }
    }

    // Post-initialisation applies the cursor of the loaded manager, without asking for a device.
    s_DeviceCreated = false;
    s_CursorCalls.clear();
    PlayerSettings::PostInitializeClass(); // no manager in slot 0: nothing
    EXPECT_TRUE(s_CursorCalls.empty());
    PlayerSettings& loaded = Make();
    PartialSettings stored;
    stored.cursor = texture.GetInstanceID();
    ReadPartial(loaded, stored);
    SetManagerInContext(kPlayerSettings, &loaded);
    EXPECT_EQ(GetPlayerSettingsPtr(), &loaded);
    EXPECT_EQ(&GetPlayerSettings(), &loaded);
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(s_CursorCalls.size(), 1u);
    SetManagerInContext(kPlayerSettings, nullptr);
}

TEST_F(PlayerSettingsTest, RemappingVisitsTheThreeTexturesAndEveryPreloadedAsset)
{
    PlayerSettings& settings = MakeFilled();
    TableRemapFunctor functor;
    PPtrRemapper remapper(functor, true);
    TransferObject(settings, remapper);
    // defaultCursor, m_VirtualRealitySplashScreen, ps3SplashScreen and two preloaded assets.
    ASSERT_EQ(functor.seen.size(), 5u);
    EXPECT_EQ(functor.seen[0].first, settings.GetDefaultCursorID());
    EXPECT_EQ(functor.seen[3].first, settings.GetPreloadedAssets()[0]);

    functor.table[settings.GetDefaultCursorID()] = 77;
    functor.table[settings.GetPreloadedAssets()[1]] = 99;
    TransferObject(settings, remapper);
    EXPECT_EQ(settings.GetDefaultCursorID(), 77);
    EXPECT_EQ(settings.GetPreloadedAssets()[1], 99);
}
