#include "Game/GameImage.h"
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/InstanceList.h"
#include "Game/Core/IntPairHolder.h"
#include "Game/Core/OnlineScoreService.h"
#include "Game/Core/LocalizedLabel.h"
#include "Game/Core/OrbitCamera.h"
#include "Game/Menus/SwipePager.h"
#include "Game/World/Steps/NamedReference.h"
#include "Game/Core/FollowRoutines.h"
#include "Game/Core/TransientSpawnedObject.h"
#include "Game/Core/BallisticRelease.h"
#include "Game/Core/FogSpawnTestPanel.h"
#include "Game/Core/FrameRateReporter.h"
#include "Game/Core/HierarchyWarning.h"
#include "Game/Core/TextFileLog.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/Input/AxisRigidbodyController.h"
#include "Game/Core/Input/AxisTransformController.h"
#include "Game/Core/Input/BindingMenuSettings.h"
#include "Game/Core/Input/KeyBindingMenu.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Game/Core/JsonReader.h"
#include "Game/Core/JsonText.h"
#include "Game/Core/JsonWriter.h"
#include "Game/Core/NameMaps.h"
#include "Game/Core/EditorRecords.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/ObjectDefinitionWindow.h"
#include "Game/Core/GameSessionRecords.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/PooledTask.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SaveEntry.h"
#include "Game/Core/SaveKey.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/ScreenTintOverlay.h"
#include "Game/Core/SkyController.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/CraftDefinition.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/WorldController.h"
#include "Game/Core/HintMessages.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/MeshBender.h"
#include "Game/Core/PlanarShadow.h"
#include "Game/Core/CameraShake.h"
#include "Game/Core/CameraShakeDemoPanel.h"
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/StepFieldHelper.h"
#include "Game/Core/StepMover.h"
#include "Game/Core/TaskRunner.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/LeaderboardScreen.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "Game/Core/WebPageBridge.h"
#include "Game/Core/WebPageBridgeTestPanel.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/RunHudMessageRelay.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/Menus/ResultsScreen.h"
#include "Game/Menus/TextInputScreen.h"
#include "Game/Services/DailyChallengeInfo.h"
#include "Game/World/WorldEntry.h"
#include "Game/Menus/ScreenshotScreen.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldListView.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Menus/SettingsScreen.h"
#include "Game/Menus/ShareMenuScreen.h"
#include "Game/Menus/LoadoutScreen.h"
#include "Game/Menus/StatsPanel.h"
#include "Game/Core/CommandLineStub.h"
#include "Game/Core/DecalPicker.h"
#include "Game/Core/DepthPageGroup.h"
#include "Game/Core/KeepSelectedInView.h"
#include "Game/Core/MenuRelays.h"
#include "Game/Services/IPlatformServices.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/Plugins/CloudDocuments.h"
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/Services/Plugins/ShareTrigger.h"
#include "Game/Effects/EffectClasses.h"
#include "Game/Effects/Water/WaterClasses.h"
#include "Game/Core/PlatformContentSwitch.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/Steps/GridPoint.h"
#include "Game/World/WorldData.h"
#include "Game/World/XmlNode.h"
#include "Game/World/XmlNodeParser.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldRecordClasses.h"
#include "Game/World/Editor/WorldEditor.h"

namespace
{
    // The task runner comes before the tasks, whose statics and routines name it.
    void DefineClasses(ManagedImage* image)
    {
        DefineGameRandomClass(image);
        DefineGameRulesClass(image);
        DefineGameCallbackClasses(image);
        DefineGridPointClass(image);
        DefineXmlNodeClasses(image);
        DefineXmlNodeParserClass(image);
        DefineWorldRecordClasses(image);
        DefineJsonReaderClass(image);
        DefineJsonWriterClass(image);
        DefineJsonTextClass(image);
        DefineTaskRunnerClass(image);
        DefinePooledTaskClasses(image);
        DefineWebRequestRunnerClasses(image);
        DefineAnalyticsTrackerClass(image);
        DefineNameMapsClasses(image);
        DefineInstanceListClass(image);
        DefineIntPairHolderClasses(image);
        DefineStepFieldHelperClass(image);
        DefineMeshBenderClass(image);
        DefinePlanarShadowClass(image);
        DefineCameraShakeClasses(image);
        DefineCameraShakeDemoPanelClass(image);
        DefineSaveKeyClasses(image);
        DefineSaveEntryClass(image);
        DefineSaveDataClass(image);
        DefineWebPageBridgeClass(image);
        DefineWebPageBridgeTestPanelClass(image);
        DefineProgressionRecordClasses(image);
        DefineProgressionCatalogClass(image);
        DefineInputBinderClasses(image);
        DefineControllerLayoutClass(image);
        DefineControllerButtonMapClass(image);
        DefineTouchJoystickClasses(image);
        DefineAxisTransformControllerClass(image);
        DefineAxisRigidbodyControllerClass(image);
        DefineBindingMenuSettingsClass(image);
        DefineKeyBindingMenuClass(image);
        DefineTextTableClasses(image);
        DefineControlsManagerClasses(image);
        DefineUiListBuilderClasses(image);
        DefineEditorRecordClasses(image);
        DefineWorldEntryClasses(image);
        DefineDailyChallengeInfoClass(image);
        DefinePlatformCallbackClasses(image);
        DefineIPlatformServicesClass(image);
        DefinePlatformServicesClass(image);
        DefineGameCenterOverlayClasses(image);
        DefineShareSheetClasses(image);
        DefineShareTriggerClass(image);
        DefineCloudDocumentsClasses(image);
        DefineIosPlatformServicesClasses(image);
        DefineRunStatsClass(image);
        DefineCraftDefinitionClass(image);
        DefinePlayerCraftClass(image);
        DefineFloatingScorePopupClasses(image);
        DefinePiecePoolClass(image);
        DefineWorldControllerRecordClasses(image);
        DefinePickupDefinitionClass(image);
        DefineWorldControllerClass(image);
        DefineWorldControllerRoutineClasses(image);
        DefinePickupSpawnerClasses(image);
        DefinePickupClasses(image);
        DefineSoundPlayerClass(image);
        DefineHintMessagesClass(image);
        // The screen controller, then the menu screens the menu root names.
        DefineScreenControllerClass(image);
        DefineMenuScreenClasses(image);
        // RunHudScreen: the in-run display.
        DefineRunHudScreenClasses(image);
        DefineRunHudMessageRelayClass(image);
        // The progress panel, a menu screen.
        DefineProgressPanelClass(image);
        // The results screen, which holds a progress panel.
        DefineResultsScreenClass(image);
        DefineSwipePagerClasses(image);
        DefineMessageBoxClasses(image);
        DefineOptionScreenClasses(image);
        DefineTextInputScreenClasses(image);
        DefineScreenshotScreenClass(image);
        DefineWorldListViewClasses(image);
        DefineWorldSelectScreenClass(image);
        // The main menu with its loading state, and the share menu.
        DefineMainMenuScreenClasses(image);
        DefineShareMenuScreenClass(image);
        // The loadout screen with its decal pickers and statistics page, and the small menu
        // behaviours.
        DefineDecalPickerClass(image);
        DefineStatsPanelClass(image);
        DefineLoadoutScreenClass(image);
        DefineKeepSelectedInViewClass(image);
        DefineMenuRelayClasses(image);
        DefineDepthPageGroupClasses(image);
        DefineCommandLineStubClass(image);
        DefineLeaderboardScreenClasses(image);
        DefineSettingsScreenClass(image);
        DefineMenuHubClass(image);
        DefineGameSessionRecordClasses(image);
        DefineGameSessionClass(image);
        DefineWorldEditorClass(image);
        DefineObjectDefinitionWindowClass(image);
        DefineOnlineScoreServiceClasses(image);
        DefineBallisticReleaseClasses(image);
        DefineFrameRateReporterClass(image);
        DefineTextFileLogClass(image);
        DefineHierarchyWarningClass(image);
        DefineFogSpawnTestPanelClass(image);
        DefineLocalizedLabelClass(image);
        DefineOrbitCameraClass(image);
        DefineNamedReferenceClass(image);
        DefineFollowRoutinesClasses(image);
        DefineTransientSpawnedObjectClass(image);
        DefineSkyControllerClasses(image);
        DefineScreenTintOverlayClass(image);
        DefineEffectClasses(image);
        DefineWaterClasses(image);
        DefinePlatformContentSwitchClasses(image);
    }

    ManagedImage s_Image = {kGameAssembly, &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetGameImage() { return &s_Image; }

void ResetGameStatics()
{
    ResetGameRandomStatics();
    ResetWorldDataStatics();
    ResetStepMoverStatics();
    ResetWorldControllerStatics();
    ResetPickupSpawnerStatics();
    ResetPickupStatics();
    ResetPooledTaskStatics();
    ResetAnalyticsTrackerStatics();
    ResetEffectStatics();
    ResetWaterStatics();
    TaskRunnerStatics()->instance = nullptr;
    WebRequestRunnerStatics()->instance = nullptr;
    GameRulesStatics()->worldsFolder = nullptr;
    WorldFilesStatics()->rootFolder = nullptr;
    StepTypesStatics()->all = nullptr;
    StepRunnerStatics()->instance = nullptr;
    ResetSaveDataStatics();
    ResetProgressionCatalogStatics();
    ResetScreenTintOverlayStatics();
    ResetCameraShakeStatics();
    ResetWebPageBridgeStatics();
    ResetInputBinderStatics();
    ResetTouchJoystickStatics();
    ResetBindingMenuSettingsStatics();
    ResetTextTableStatics();
    ResetControlsManagerStatics();
    ResetGameSessionStatics();
    ResetWorldEditorStatics();
    ResetOnlineScoreServiceStatics();
    ResetFrameRateReporterStatics();
    ResetPlatformServicesStatics();
    ResetGameCenterOverlayStatics();
    ResetIosPlatformServicesStatics();
    ResetScreenshotScreenStatics();
    ResetProgressPanelStatics();
    ScreenControllerStatics()->instance = nullptr;
    ResetMenuHubStatics();
    ResetTextInputScreenStatics();
    ResetMainMenuScreenStatics();
    ResetButtonKeyRelayStatics();
    ResetSettingsScreenStatics();
}
