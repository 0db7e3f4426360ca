// Writes the player's data into a folder. Usage: vexel_content_builder <output folder> [variant]
// The player's data ("full", the default) is the game as shipped: the fixture "game" described
// below without vexel-player's probes, their test worlds and the news fixture. The cube data ("cube"): "globalgamemanagers" with the global managers at their slots (slot i at
// path id i + 1; the script manager names "VexelEngine.dll"), "globalgamemanagers.assets" with the
// preload data at path id 1, "sharedassets0.assets" and the first scene "level0": a craft with a
// child "Engine", a "Main Camera" (with a Camera of default values) and a "Light", each with its
// transform; in the cube data the camera clears to a solid colour and looks at two cubes with
// their own materials (CubeSceneContent.h; the materials in "sharedassets0.assets" after the
// "Checker Material"). It holds no script, so the player needs no assembly of its own to run it. Beside it
// the folder "Bundles" holds the test asset bundles (AssetBundleContent.h).
// "scripted" is the cube data of the test host, whose own "VexelEngine.dll" defines the craft's
// script "PlayerTests.CraftPilot": the script asset at path id 2 of "globalgamemanagers.assets",
// listed in the preload data, a script component of it on the craft, and the script manager also
// naming "Assembly-CSharp.dll"; and a second scene "level1" (with "sharedassets1.assets") holding a
// game object "Listener" with the script "PlayerTests.Listener" (path id 3 of the global managers'
// assets, also listed in their preload data), which hears the engine's messages. The other variants write the cube data with one fault each, for
// the start-up failure tests: "no-managers" (no "globalgamemanagers"), "wrong-class" (a tag manager
// where the input manager belongs) and "no-preload" (no preload data). "lifetime" is the cube
// data with the additions of the host's object-lifetime scenario (LifetimeContent.h),
// "script-fields" those of its script-field scenario (ScriptFieldContent.h). "driven" is the
// cube data with a script of vexel-player's own script assembly on level0 (DrivenScriptContent.h).
// "physics" is the cube data with the character-controller test scene, the rigid-body corner and
// the 2D corner added to level0 (PhysicsContent.h): the corner's floor mesh at path id 2 of
// "sharedassets0.assets" and the crate's host script "PlayerTests.CrateWatcher" at path id 2 of
// "globalgamemanagers.assets", listed in the preload data.
// The cube data also holds the audio manager's settings and two clips in "sharedassets0.assets"
// (path ids 2 and 3, and a third at 4 in "audio") over the sound banks of "sharedassets0.resource"
// (AudioContent.h), behind them the textures "Checker", "Sky Cube" and "Fog Volume"
// (TextureContent.h) and after those the material "Checker Material" (the built-in "Unlit/Textured",
// "_Color" (1, 0.5, 0.25, 1), "_MainTex" the checker). "levels" is the
// cube data with three scenes in the build, each with vexel-player's level-walking script
// (LevelContent.h). "audio" is the cube data with the audio scene of AudioContent.h.
// "gamecenter" is the cube data with vexel-player's Game Center script on level0
// (GameCenterContent.h). "moving-camera" is the cube data's scene and shared assets with
// vexel-player's camera-moving script on the "Main Camera" (MovingCameraContent.h), and
// "input-probe" the same with its input-logging script there instead (InputProbeContent.h), and
// "platform-probe" with its platform-facts script there, whose component stores a curve in the
// script's field (PlatformProbeContent.h).
// "render-callbacks" is the cube scene with vexel-player's inverting image effect on the "Main
// Camera", an overlay camera and its OnRenderObject counter (RenderCallbackContent.h).
// "class-library" is the cube data with vexel-player's class-library probe on level0
// (ClassLibraryContent.h), "game" the game's own data with vexel-player's probes (GameContent.h
// with the session probe, the worlds' probe and the menu probe with its test screen; with
// vexel-player's input-binding probe and the binder's input axes, GameInputContent.h; with the
// sky, its sun and the sky probe, GameSkyContent.h; with its quality levels, GameQualityContent.h;
// with the screen controller, the tint overlay
// and the screen probe, GameScreenContent.h; with the sound player, its clips and the sound probe,
// GameSoundContent.h; with the progression catalogue, named by the session, and its probe,
// GameProgressContent.h; with the step registry, the world prefabs, the course's, the craft run's
// and the step world's test worlds, the world controller and craft prefabs, the pickup prefabs and
// spawner (GamePickupContent.h), the score popups' label prefab, the camera shake on the main
// camera, the course's probes and the scenes of the built-in worlds, GameCourseContent.h; with the
// save probe, GameSaveProbeContent.h; with the world editor's prefab, board, camera rig, fallback
// object and cell marker and the editor probe, GameEditorContent.h; with the loopback news fixture
// beside the data, GameNewsContent.h), "game-probe" the
// cube data with vexel-player's probe of the game's script assembly on level0 and its text
// asset among the resources (GameProbeContent.h). "game-wall" is the "game" data with the session's seed
// fixed and main world 1's lane cleared up to a wall across it (LaneWall, BuiltInWorldXml.h), whose
// template the world's scene holds after the others; "game-shade" the same with a roof over the
// lane before the wall and a brighter sun there. Every
// variant holds the built-in resources file "vexel default resources" (BuiltinResourcesContent.h),
// whose shaders the script mapper of "globalgamemanagers" lists by name. Every scene holds its
// render settings and its lightmap settings after its game objects (SceneSettingsContent.h); the
// game's and the cube data's level0 switch realtime lightmaps off. "lightmapped" is the cube data with two
// additive scenes of baked lightmaps that level0's walker loads (LightmappedSceneContent.h); "gi"
// level0 with a floor and a wall as one realtime-GI system, its block files and two bouncing
// lights, one moved by vexel-player's GI probe (GISceneContent.h).
// "minimal" is the cube data (level0's cube scene and its shared assets) with only the managers
// start-up requires in "globalgamemanagers"; "minimal+<class>" adds the optional manager of that
// class at its slot (e.g. "minimal+TimeManager"). "lit" is the cube data with level0's cubes drawn
// by "Lit/Color" under a directional light, flat ambient and exponential fog (LitSceneContent.h):
// the cubes' materials at path ids 2 and 3 of "sharedassets0.assets", then the sky, projector and
// lens flare assets; its flare mover script at path id 2 of the global managers' assets. "showcase" is level0 with
// one camera in front of the engine features the game does not use (ShowcaseContent.h): the
// textures at path ids 2 to 4 of "sharedassets0.assets", "Checker Material" at 5 and the
// showcase's own assets from 6 on, its scripts and then its images' files from path id 2 of the
// global managers' assets, the files among the resources, and its physics and sound corner behind
// the camera (ShowcasePhysicsContent.h: the clips of "sharedassets0.resource" and its meshes from
// path id 400, its scripts after the images' files), and its animation corner's clips and sprites
// from path id 600 of "sharedassets0.assets", among the resources (ShowcaseAnimationContent.h);
// "showcase-uncompressed" the same with its
// compressed mesh written uncompressed, "showcase-gpu-skinning" the same with the player setting
// "gpuSkinning" on, so that the skinned bar is skinned by the device's transform feedback.
// "kit" is the cube data with the widget kit's panel, label and button under a UI camera on
// level0, "kit-faded" the same with the panel's alpha halved (KitSceneContent.h).
// "effects" is the cube scene with the game's grayscale and twirl effects on the "Main Camera"
// (EffectsSceneContent.h); "effects-fog" is level0 with a floor and boxes at known depths under
// linear fog, seen through the game's global fog and vignette (EffectsFogSceneContent.h);
// "effects-motion" is that scene through the game's camera motion blur with a box moving in front,
// "effects-motion-still" the same with the box standing (EffectsMotionSceneContent.h).
// "effects-hdr" is the fog scene with a bright box, in HDR through the game's bloom then
// tonemapping (EffectsHdrSceneContent.h).
// "touch-controls" is level0 with the game's touch joysticks, a cube they pitch and its key-binding
// menu (TouchControlsContent.h).
// "water" is the reflective water scene of the game's water components (WaterSceneContent.h).
// "share-probe" is the cube scene with the game's share sheet and its five-button trigger on
// "Diffusion" and a PNG in the streaming assets (ShareProbeContent.h).
// "log-levels" is the cube data with vexel-player's probe that logs one message of each level on
// level0 (LogLevelContent.h).
// "batch-cubes" is level0 with twelve cubes of one "Unlit/Color" material at path id 2 of
// "sharedassets0.assets" (BatchSceneContent.h).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Network/VexelConnectSettings.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"
#include "Tools/ContentBuilder/AssetBundleContent.h"
#include "Tools/ContentBuilder/AudioContent.h"
#include "Tools/ContentBuilder/BatchSceneContent.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/ClassLibraryContent.h"
#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/GameCenterContent.h"
#include "Tools/ContentBuilder/GameCenterDefinitionsContent.h"
#include "Tools/ContentBuilder/GameContent.h"
#include "Tools/ContentBuilder/GameNewsContent.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/ContentBuilder/GameEditorContent.h"
#include "Tools/ContentBuilder/GameInputContent.h"
#include "Tools/ContentBuilder/GameProgressContent.h"
#include "Tools/ContentBuilder/GameScreenContent.h"
#include "Tools/ContentBuilder/GameQualityContent.h"
#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Tools/ContentBuilder/GameSaveProbeContent.h"
#include "Tools/ContentBuilder/GameSoundContent.h"
#include "Tools/ContentBuilder/GameProbeContent.h"
#include "Tools/ContentBuilder/LogLevelContent.h"
#include "Tools/ContentBuilder/GISceneContent.h"
#include "Tools/ContentBuilder/InputProbeContent.h"
#include "Tools/ContentBuilder/KitSceneContent.h"
#include "Tools/ContentBuilder/EffectsSceneContent.h"
#include "Tools/ContentBuilder/WaterSceneContent.h"
#include "Tools/ContentBuilder/ShareProbeContent.h"
#include "Tools/ContentBuilder/EffectsFogSceneContent.h"
#include "Tools/ContentBuilder/EffectsHdrSceneContent.h"
#include "Tools/ContentBuilder/EffectsMotionSceneContent.h"
#include "Tools/ContentBuilder/TouchControlsContent.h"
#include "Tools/ContentBuilder/PlatformProbeContent.h"
#include "Tools/ContentBuilder/LevelContent.h"
#include "Tools/ContentBuilder/LifetimeContent.h"
#include "Tools/ContentBuilder/LightmapShaderContent.h"
#include "Tools/ContentBuilder/RealtimeLightmapShaderContent.h"
#include "Tools/ContentBuilder/GIShaderContent.h"
#include "Tools/ContentBuilder/LightmappedSceneContent.h"
#include "Tools/ContentBuilder/LitSceneContent.h"
#include "Tools/ContentBuilder/ProjectorShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/DeferredShaderContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/MovingCameraContent.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "Tools/ContentBuilder/SceneSettingsContent.h"
#include "Tools/ContentBuilder/ScriptFieldContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/PrePassLightingShaderContent.h"
#include "Tools/ContentBuilder/RenderCallbackContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShadowShaderContent.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/SkyboxShaderContent.h"
#include "Tools/ContentBuilder/TextureContent.h"
#include "Tools/ContentBuilder/TexturedShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Game/GameImage.h"

namespace
{
    enum Variant { kCube, kScripted, kNoManagers, kWrongClass, kNoPreload, kLifetime, kScriptFields, kDriven, kLevels, kPhysics, kAudio, kGameCenter, kMovingCamera, kMinimal, kInputProbe,
                   kRenderCallbacks, kLit, kClassLibrary, kPlatformProbe, kLightmapped, kGameProbe, kShowcase, kShowcaseUncompressed, kShowcaseGPUSkinning, kKit, kKitFaded, kGame, kEffects, kEffectsFog, kEffectsMotion, kEffectsMotionStill, kEffectsHdr, kBatchCubes, kGI, kShareProbe, kWater, kTouchControls, kLogLevels };

    // The global managers written, by slot; slots whose class this build lacks stay empty.
    const int kWrittenSlots[] = {kPlayerSettings, kInputManager, kTagManager, kMonoManager, kGraphicsSettings, kTimeManager,
                                 kDelayedCallManager, kBuildSettings, kQualitySettings, kResourceManager,
                                 kRuntimeInitializeOnLoadManager, kAudioManager, kPhysicsManager, kPhysics2DSettings, kScriptMapper,
                                 kVexelAnalyticsManager, kVexelConnectSettings};

    const char* const kFirstScenePath = "Assets/Scenes/Main.vexel";
    const char* const kGlobalManagerAssets = "globalgamemanagers.assets";
    const int64_t kScriptPathID = 2;
    const char* const kSecondScenePath = "Assets/Scenes/Second.vexel";
    const int64_t kListenerScriptPathID = 3;
    const int64_t kFloorMeshPathID = 2;

    // The graphics settings name the deferred paths' shaders in the built-in resources file.
    void FillDeferredGraphicsSettings(Object& manager, ContentIdentifiers& identifiers)
    {
        GraphicsSettings* settings = dynamic_pptr_cast<GraphicsSettings>(&manager);
        if (settings == nullptr)
            return;
        settings->m_Deferred.m_Shader = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kDeferredShadingShaderPathID);
        settings->m_DeferredReflections.m_Shader =
            identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kDeferredReflectionsShaderPathID);
        settings->m_LegacyDeferred.m_Shader = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kPrePassLightingShaderPathID);
    }

    Object* NewObject(int classID)
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
        if (object != nullptr)
            object->SetDefaultValues();
        return object;
    }

    class ContentBuilder
    {
    public:
        ContentBuilder(const std::string& folder, Variant variant, int optionalSlot, bool probes, LaneWall::Mode laneWall)
            : m_Folder(folder), m_Variant(variant), m_OptionalSlot(optionalSlot), m_Probes(probes), m_LaneWall(laneWall), m_Lifetime(m_Identifiers), m_ScriptFields(m_Identifiers),
              m_RenderCallbacks(m_Identifiers), m_Kit(m_Identifiers, variant == kKitFaded ? KitScene::kFadedPanelAlpha : 1.0f), m_Game(m_Identifiers, probes, laneWall), m_GameInputProbe(m_Identifiers), m_GameSky(m_Identifiers, probes), m_GameScreen(m_Identifiers, probes), m_GameSound(m_Identifiers, probes), m_GameProgress(m_Identifiers, probes), m_GameCourse(m_Identifiers, probes, laneWall), m_GameSaveProbe(m_Identifiers), m_GameEditor(m_Identifiers, probes), m_Effects(m_Identifiers), m_Water(m_Identifiers),
              m_Share(m_Identifiers, variant == kShareProbe), m_EffectsFog(m_Identifiers), m_EffectsMotion(m_Identifiers, variant == kEffectsMotion), m_TouchControls(m_Identifiers), m_EffectsHdr(m_Identifiers)
        {
        }
        ~ContentBuilder()
        {
            for (Object* object : m_Assets)
                Object::DeleteObject(object);
            for (GameObject* root : m_Roots)
                DestroyObjectHighLevel(root, 0);
            SetIPersistentManager(nullptr);
        }

        bool WriteAll()
        {
            // References are written as (file, path id) through the identifiers.
            SetIPersistentManager(&m_Identifiers);
            // Written with the global managers' assets and referred to by the first level.
            if (m_Variant == kScripted)
            {
                m_Script = Keep(MakeHostScript("CraftPilot"));
                m_Listener = Keep(MakeHostScript("Listener"));
                if (m_Script == nullptr || m_Listener == nullptr)
                    return false;
            }
            if (m_Variant == kLifetime && !m_Lifetime.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kScriptFields && !m_ScriptFields.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kDriven && (m_Script = Keep(MakeDrivenScript())) == nullptr)
                return false;
            if (m_Variant == kLevels && (m_Script = Keep(MakeLevelWalkerScript())) == nullptr)
                return false;
            if (m_Variant == kGameCenter && (m_Script = Keep(MakeGameCenterReporterScript())) == nullptr)
                return false;
            if (m_Variant == kMovingCamera && (m_Script = Keep(MakeCameraMoverScript())) == nullptr)
                return false;
            if (m_Variant == kInputProbe && (m_Script = Keep(MakeInputProbeScript())) == nullptr)
                return false;
            if (m_Variant == kClassLibrary && (m_Script = Keep(MakeLibraryProbeScript())) == nullptr)
                return false;
            if (m_Variant == kLogLevels && (m_Script = Keep(MakeLogLevelProbeScript())) == nullptr)
                return false;
            if (m_Variant == kPlatformProbe && (m_Script = Keep(MakePlatformProbeScript())) == nullptr)
                return false;
            if (m_Variant == kLit && (m_Script = Keep(LitScene::MakeFlareMoverScript())) == nullptr)
                return false;
            if (m_Variant == kLightmapped && (m_Script = Keep(LightmappedScene::MakeWalkerScript())) == nullptr)
                return false;
            if (m_Variant == kGI && (m_Script = Keep(GIScene::MakeProbeScript())) == nullptr)
                return false;
            if (m_Variant == kGameProbe)
            {
                if ((m_Script = Keep(MakeGameProbeScript())) == nullptr || (m_GameProbeText = Keep(MakeGameProbeText())) == nullptr)
                    return false;
                // The resource manager's entry refers to it where the global managers' assets hold it.
                m_Identifiers.SetObjectLocation(m_GameProbeText->GetInstanceID(), kGlobalManagerAssets, kGameProbeTextPathID);
            }
            if (IsShowcase() && !m_Showcase.MakeScripts(m_Identifiers, kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kRenderCallbacks && !m_RenderCallbacks.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (IsKit() && !m_Kit.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (HasGameProbes() && !m_GameInputProbe.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame && !m_GameSky.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame && !m_GameScreen.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame && !m_GameSound.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame && !m_GameProgress.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame &&
                !m_GameCourse.MakeAssets(kGlobalManagerAssets, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kLitColorShaderPathID)))
                return false;
            if (HasGameProbes() && !m_GameSaveProbe.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kGame &&
                !m_GameEditor.MakeAssets(kGlobalManagerAssets, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID)))
                return false;
            if (m_Variant == kGame && !m_Game.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if ((m_Variant == kShareProbe || m_Variant == kGame) &&
                !m_Share.MakeAssets(kGlobalManagerAssets, m_Variant == kGame ? kShareSheetGamePathID : kScriptPathID))
                return false;
            if (m_Variant == kEffects && !m_Effects.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kEffectsFog && !m_EffectsFog.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (IsEffectsMotion() && !m_EffectsMotion.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kTouchControls && !m_TouchControls.MakeAssets(kGlobalManagerAssets))
                return false;
            if (m_Variant == kEffectsHdr && !m_EffectsHdr.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kWater && !m_Water.MakeAssets(kGlobalManagerAssets, kScriptPathID))
                return false;
            if (m_Variant == kPhysics && ((m_Script = Keep(MakeHostScript(PhysicsTestScene::kCrateScript))) == nullptr ||
                                          (m_FloorMesh = static_cast<Mesh*>(Keep(MakeMeshFloor()))) == nullptr))
                return false;
            // The built-in shader programs are the same in every variant: the cube scene's run
            // checks them with the GLSL validator, the other runs do not repeat it.
            return (m_Variant == kNoManagers || WriteGlobalManagers()) && WriteBuiltinResources(m_Folder, m_Identifiers, m_Variant == kCube) &&
                   WriteGlobalManagerAssets() && WriteSharedAssets() && WriteFirstLevel() &&
                   (m_Listener == nullptr || WriteSecondLevel()) && (m_Variant != kLevels || (WriteWalkerLevel(1) && WriteWalkerLevel(2))) &&
                   (m_Variant != kGame || m_GameCourse.WriteWorldScenes(m_Folder)) &&
                   (!HasGameProbes() || WriteGameNewsFixture(m_Folder)) && (m_Variant != kGame || WriteGameCenterDefinitions(m_Folder)) &&
                   (m_Variant != kLifetime || m_Lifetime.WriteSecondLevel(m_Folder, m_Roots)) &&
                   (m_Variant != kLightmapped || (WriteLightmappedLevel(1, LightmappedScene::kSceneALightmaps, LightmappedScene::kSceneACubes) &&
                                                  WriteLightmappedLevel(2, LightmappedScene::kSceneBLightmaps, LightmappedScene::kSceneBCubes))) &&
                   (m_Variant != kCube || WriteTestAssetBundles(JoinPath(m_Folder, "Bundles"), m_Identifiers));
        }

    private:
        // The cube scene's level0 draws the two cubes; the moving-camera, minimal, both probes' and the
        // render-callbacks data too.
        bool HasCubeScene() const
        {
            return m_Variant == kCube || m_Variant == kMovingCamera || m_Variant == kMinimal || m_Variant == kInputProbe ||
                   m_Variant == kPlatformProbe || m_Variant == kRenderCallbacks || m_Variant == kEffects || m_Variant == kShareProbe;
        }
        // The showcase, the same with its compressed mesh written uncompressed, and the same with
        // the player setting that skins on the GPU.
        bool IsShowcase() const { return m_Variant == kShowcase || m_Variant == kShowcaseUncompressed || m_Variant == kShowcaseGPUSkinning; }
        bool IsKit() const { return m_Variant == kKit || m_Variant == kKitFaded; }
        // The camera motion blur's data and its still twin.
        bool IsEffectsMotion() const { return m_Variant == kEffectsMotion || m_Variant == kEffectsMotionStill; }
        // The "game" fixture and its wall variant: the game's data with vexel-player's probes, their
        // test worlds and the news fixture beside it.
        bool HasGameProbes() const { return m_Variant == kGame && m_Probes; }
        // Level0's camera holds a script of vexel-player's own assembly.
        bool HasCameraScript() const { return m_Variant == kMovingCamera || m_Variant == kInputProbe || m_Variant == kPlatformProbe; }

        // The minimal data writes the required managers and the one optional slot it names.
        bool WritesSlot(int slot) const
        {
            if (m_Variant != kMinimal || slot == m_OptionalSlot)
                return true;
            return std::find(std::begin(kFirstGlobalManagerSlots), std::end(kFirstGlobalManagerSlots), slot) != std::end(kFirstGlobalManagerSlots);
        }

        Object* Keep(Object* object)
        {
            if (object != nullptr)
                m_Assets.push_back(object);
            return object;
        }

        bool Write(SerializedFileWriter& writer, const char* name)
        {
            const std::string path = JoinPath(m_Folder, name);
            if (writer.WriteToFile(path.c_str()))
                return true;
            std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
            return false;
        }

        Object* MakeManager(int slot)
        {
            int classID = ManagerSlotClassID(slot);
            if (classID == kClassID_None || Object::FindClassInfo(classID) == nullptr)
                return nullptr;
            if (m_Variant == kWrongClass && slot == kInputManager)
                classID = kClassID_TagManager;
            Object* manager = Keep(NewObject(classID));
            if (PlayerSettings* player = dynamic_pptr_cast<PlayerSettings>(manager); player != nullptr && m_Variant == kShowcaseGPUSkinning)
                player->SetGPUSkinning(true);
            // The showcase's services corner reads its analytics settings back.
            if (VexelConnectSettings* connect = dynamic_pptr_cast<VexelConnectSettings>(manager); connect != nullptr && IsShowcase())
            {
                VexelAnalyticsSettings& analytics = connect->m_AnalyticsSettings;
                analytics.m_Enabled = ShowcaseServices::kSettings.enabled;
                analytics.m_InitializeOnStartup = ShowcaseServices::kSettings.initializeOnStartup;
                analytics.m_TestMode = ShowcaseServices::kSettings.testMode;
                analytics.m_TestEventUrl = ShowcaseServices::kSettings.testEventUrl;
                analytics.m_TestConfigUrl = ShowcaseServices::kSettings.testConfigUrl;
            }
            if (BuildSettings* build = dynamic_pptr_cast<BuildSettings>(manager))
            {
                build->scenes.push_back(kFirstScenePath);
                if (m_Variant == kScripted)
                    build->scenes.push_back(kSecondScenePath);
                if (m_Variant == kLevels)
                    for (const char* path : kLevelExtraScenePaths)
                        build->scenes.push_back(path);
                if (m_Variant == kGame)
                    for (const std::string& path : GameCourseContent::ScenePaths())
                        build->scenes.push_back(path.c_str());
                if (m_Variant == kLightmapped)
                    for (const char* path : LightmappedScene::kScenePaths)
                        build->scenes.push_back(path);
                // Metal first: a device that offers it renders with it, the others with OpenGL ES.
                build->m_GraphicsAPIs.push_back(BuildSettings::kGraphicsAPIMetal);
                build->m_GraphicsAPIs.push_back(BuildSettings::kGraphicsAPIOpenGLES3);
                build->m_GraphicsAPIs.push_back(BuildSettings::kGraphicsAPIOpenGLES2);
                build->m_Version = GetEngineVersionString();
                // The shipped game is a release build: the game's debug keys (the save store's wipe
                // among them) and its debug-build log lines are for the development builds, the
                // fixtures.
                if (m_Variant == kGame && !m_Probes)
                    build->isDebugBuild = false;
            }
            else if (manager != nullptr && (m_Variant == kDriven || m_Variant == kLevels || m_Variant == kGameCenter || HasCameraScript() ||
                                         m_Variant == kRenderCallbacks || m_Variant == kClassLibrary || m_Variant == kLogLevels || m_Variant == kLightmapped || m_Variant == kLit || m_Variant == kGI ||
                                         IsShowcase()))
                FillScriptManagerAssemblies(*manager, kDrivenScriptAssembly);
            else if (manager != nullptr && m_Variant == kGameProbe)
                FillScriptManagerAssemblies(*manager, {kDrivenScriptAssembly, kGameAssembly});
            else if (manager != nullptr && HasGameProbes())
                FillScriptManagerAssemblies(*manager, {kGameAssembly, kDrivenScriptAssembly, "WidgetKit.dll"});
            else if (manager != nullptr && m_Variant == kGame)
                FillScriptManagerAssemblies(*manager, {kGameAssembly, "WidgetKit.dll"});
            else if (manager != nullptr && (m_Variant == kWater || IsEffectsMotion() || m_Variant == kTouchControls))
                FillScriptManagerAssemblies(*manager, {kGameAssembly, kDrivenScriptAssembly});
            else if (manager != nullptr && (m_Variant == kEffects || m_Variant == kShareProbe || m_Variant == kEffectsFog || m_Variant == kEffectsHdr))
                FillScriptManagerAssemblies(*manager, {kGameAssembly});
            else if (manager != nullptr && IsKit())
                FillScriptManagerAssemblies(*manager, {"WidgetKit.dll", kDrivenScriptAssembly});
            else if (manager != nullptr)
                FillScriptManager(*manager, m_Variant == kScripted);
            if (manager != nullptr && (m_Variant == kGame || m_Variant == kTouchControls))
                FillGameInputAxes(*manager);
            if (manager != nullptr && m_Variant == kGame)
            {
                m_GameSky.FillTags(*manager);
                m_GameScreen.FillTags(*manager);
            }
            if (manager != nullptr && m_Variant == kGame)
                m_GameCourse.FillTags(*manager);
            if (QualitySettings* quality = dynamic_pptr_cast<QualitySettings>(manager); quality != nullptr && m_Variant == kEffectsHdr)
                EffectsHdrSceneContent::FillQualitySettings(*quality);
            if (QualitySettings* quality = dynamic_pptr_cast<QualitySettings>(manager); quality != nullptr && m_Variant == kGame)
                FillGameQualitySettings(*quality);
            if (manager != nullptr)
                FillScriptMapper(*manager, m_Identifiers);
            if (manager != nullptr)
                FillDeferredGraphicsSettings(*manager, m_Identifiers);
            if (manager != nullptr && m_Variant == kLifetime)
                m_Lifetime.FillManager(*manager);
            if (manager != nullptr && m_Variant == kAudio)
                AudioContent::FillManager(*manager);
            if (manager != nullptr && m_GameProbeText != nullptr)
                FillGameProbeResources(*manager, *m_GameProbeText);
            if (manager != nullptr && IsShowcase())
                m_Showcase.FillResources(*manager);
            if (manager != nullptr && m_Variant == kGame)
                m_Game.FillResources(*manager);
            if (manager != nullptr && m_Variant == kGame)
                m_GameCourse.FillResources(*manager);
            return manager;
        }

        bool WriteGlobalManagers()
        {
            SerializedFileWriter writer(m_Identifiers, "globalgamemanagers", true);
            for (int slot : kWrittenSlots)
                if (Object* manager = WritesSlot(slot) ? MakeManager(slot) : nullptr)
                    writer.AddObject(*manager, slot + 1);
            return Write(writer, "globalgamemanagers");
        }

        bool WriteGlobalManagerAssets()
        {
            SerializedFileWriter writer(m_Identifiers, kGlobalManagerAssets, true);
            if (m_Variant == kNoPreload)
            {
                // Something else at path id 1: a text asset is no preload data.
                NamedObject* text = static_cast<NamedObject*>(Keep(NewObject(kClassID_TextAsset)));
                text->SetName("NotPreloadData");
                writer.AddObject(*text, 1);
            }
            else
            {
                PreloadData* preload = static_cast<PreloadData*>(Keep(NewObject(PreloadData::kClassID)));
                for (Object* script : {m_Script, m_Listener})
                    if (script != nullptr)
                        preload->m_Assets.push_back(PPtr<Object>(script));
                if (m_Variant == kLifetime)
                    m_Lifetime.AddAssets(writer, *preload);
                if (m_Variant == kScriptFields)
                    m_ScriptFields.AddAssets(writer, *preload);
                if (m_Variant == kRenderCallbacks)
                    m_RenderCallbacks.AddAssets(writer, *preload);
                if (IsShowcase())
                    m_Showcase.AddScripts(writer, *preload, kScriptPathID);
                if (IsKit())
                    m_Kit.AddAssets(writer, *preload);
                if (m_Variant == kGame)
                    m_Game.AddAssets(writer, *preload);
                if (HasGameProbes())
                    m_GameInputProbe.AddAssets(writer, *preload);
                if (m_Variant == kGame)
                {
                    m_GameSky.AddAssets(writer, *preload);
                    m_GameScreen.AddAssets(writer, *preload);
                    m_GameSound.AddAssets(writer, *preload);
                    m_GameProgress.AddAssets(writer, *preload);
                }
                if (HasGameProbes())
                    m_GameSaveProbe.AddAssets(writer, *preload);
                if (m_Variant == kGame)
                    m_GameCourse.AddAssets(writer, *preload);
                if (m_Variant == kGame)
                    m_GameEditor.AddAssets(writer, *preload);
                if (m_Variant == kEffects)
                    m_Effects.AddAssets(writer, *preload);
                if (m_Variant == kWater)
                    m_Water.AddAssets(writer, *preload);
                if (m_Variant == kGame || m_Variant == kShareProbe)
                    m_Share.AddAssets(writer, *preload);
                if (m_Variant == kEffectsFog)
                    m_EffectsFog.AddAssets(writer, *preload);
                if (IsEffectsMotion())
                    m_EffectsMotion.AddAssets(writer, *preload);
                if (m_Variant == kTouchControls)
                    m_TouchControls.AddAssets(writer, *preload);
                if (m_Variant == kEffectsHdr)
                    m_EffectsHdr.AddAssets(writer, *preload);
                writer.AddObject(*preload, 1);
            }
            if (m_Script != nullptr)
                writer.AddObject(*m_Script, kScriptPathID);
            if (m_Listener != nullptr)
                writer.AddObject(*m_Listener, kListenerScriptPathID);
            if (m_GameProbeText != nullptr)
                writer.AddObject(*m_GameProbeText, kGameProbeTextPathID);
            return Write(writer, kGlobalManagerAssets);
        }

        bool WriteSharedAssets()
        {
            SerializedFileWriter writer(m_Identifiers, "sharedassets0.assets", true);
            NamedObject* text = static_cast<NamedObject*>(Keep(NewObject(kClassID_TextAsset)));
            text->SetName("Readme");
            writer.AddObject(*text, 1);
            if (m_FloorMesh != nullptr)
                writer.AddObject(*m_FloorMesh, kFloorMeshPathID);
            if (IsKit() && !m_Kit.AddSharedAssets(writer, 2))
                return false;
            if (m_Variant == kGame && !m_Game.AddSharedAssets(writer))
                return false;
            if (m_Variant == kGI)
            {
                GIScene::Assets& gi = m_GIAssets;
                const InstanceID emissive = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kEmissiveColorShaderPathID);
                gi.wallMaterial = Keep(GIScene::MakeWallMaterial(emissive));
                gi.stripMaterial = Keep(GIScene::MakeStripMaterial(emissive));
                gi.floorMesh = static_cast<Mesh*>(Keep(GIScene::MakeFloorMesh()));
                gi.wallMesh = static_cast<Mesh*>(Keep(GIScene::MakeWallMesh()));
                const Vector3f& floor = GIScene::kFloorColor;
                gi.floorMaterial = Keep(MakeContentMaterial("GI Floor", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kRealtimeLightmapShaderPathID),
                                                            {{"_Color", ColorRGBA(floor.x, floor.y, floor.z, 1.0f)}}, {}));
                m_GISky = Keep(GIScene::MakeSkyMaterial(m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kGradientSkyboxShaderPathID)));
                if (gi.wallMaterial == nullptr || gi.stripMaterial == nullptr || gi.floorMesh == nullptr || gi.wallMesh == nullptr ||
                    gi.floorMaterial == nullptr || m_GISky == nullptr)
                    return false;
                writer.AddObject(*gi.wallMaterial, 2);
                writer.AddObject(*gi.floorMesh, 3);
                writer.AddObject(*gi.floorMaterial, 4);
                writer.AddObject(*gi.stripMaterial, 5);
                writer.AddObject(*gi.wallMesh, 6);
                writer.AddObject(*m_GISky, 7);
            }
            if (m_Variant == kLit)
            {
                m_CubeMaterials = LitScene::MakeMaterials(m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kLitColorShaderPathID));
                int64_t pathID = 2;
                for (Vexel::Material* cubeMaterial : m_CubeMaterials)
                    writer.AddObject(*Keep(cubeMaterial), pathID++);
                m_SkyMaterials = LitScene::MakeSkyMaterials(
                    m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kGradientSkyboxShaderPathID));
                for (Vexel::Material* skyMaterial : m_SkyMaterials)
                    writer.AddObject(*Keep(skyMaterial), pathID++);
                m_ProjectorMaterial = LitScene::MakeProjectorMaterial(
                    m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kProjectorAddColorShaderPathID));
                if (m_ProjectorMaterial != nullptr)
                    writer.AddObject(*Keep(m_ProjectorMaterial), pathID++);
                const LitScene::FlareAssets flare = LitScene::MakeFlareAssets();
                Keep(flare.texture);
                if ((m_LitFlare = static_cast<Flare*>(Keep(flare.flare))) == nullptr)
                    return false;
                writer.AddObject(*flare.texture, pathID++);
                writer.AddObject(*m_LitFlare, pathID++);
            }
            if (m_Variant == kEffectsFog &&
                !m_EffectsFog.AddSharedAssets(writer, 2, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID)))
                return false;
            if (IsEffectsMotion() &&
                !m_EffectsMotion.AddSharedAssets(writer, 2, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID)))
                return false;
            if (m_Variant == kEffectsHdr &&
                !m_EffectsHdr.AddSharedAssets(writer, 2, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID)))
                return false;
            if (m_Variant == kWater && !m_Water.AddSharedAssets(writer, 2))
                return false;
            if (m_Variant == kGame &&
                !m_GameSky.AddSharedAssets(writer, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kTintedGradientSkyboxShaderPathID)))
                return false;
            if (m_Variant == kGame)
                m_GameScreen.AddSharedAssets(writer);
            if (m_Variant == kGame && !m_GameSound.AddSharedAssets(writer, m_Folder))
                return false;
            if (m_Variant == kGame)
                m_GameProgress.AddSharedAssets(writer);
            if (m_Variant == kTouchControls &&
                !m_TouchControls.AddSharedAssets(writer, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID)))
                return false;
            if (m_Variant == kBatchCubes)
            {
                m_BatchMaterial = static_cast<Vexel::Material*>(Keep(MakeContentMaterial(
                    BatchScene::kMaterialName, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID),
                    {{"_Color", BatchScene::kCubeColor}}, {})));
                if (m_BatchMaterial == nullptr)
                    return false;
                writer.AddObject(*m_BatchMaterial, 2);
            }
            if (IsShowcase())
            {
                // The checker and its material as in the cube data, then the showcase's own.
                if (!m_Textures.AddTextures(writer, 2))
                    return false;
                Vexel::Material* checker = static_cast<Vexel::Material*>(Keep(MakeContentMaterial(
                    "Checker Material", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitTexturedShaderPathID),
                    {{"_Color", Showcase::kCheckerTint}}, {{"_MainTex", m_Textures.GetChecker()->GetInstanceID()}})));
                if (checker == nullptr)
                    return false;
                writer.AddObject(*checker, 2 + TextureContent::kTextureCount);
                if (!m_Showcase.AddAssets(writer, m_Identifiers, 3 + TextureContent::kTextureCount, *checker, m_Variant != kShowcaseUncompressed) ||
                    !m_Showcase.GetPhysics().AddAssets(writer, m_Folder, m_Identifiers, *checker))
                    return false;
            }
            if (HasCubeScene() || m_Variant == kAudio)
            {
                if (!m_Audio.WriteResource(m_Folder, m_Variant == kAudio))
                    return false;
                m_Audio.AddClips(writer, 2);
                const int64_t texturePathID = 2 + int64_t(m_Audio.GetClipCount());
                if (!m_Textures.AddTextures(writer, texturePathID))
                    return false;
                Object* material = Keep(MakeContentMaterial(
                    "Checker Material", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitTexturedShaderPathID),
                    {{"_Color", ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f)}}, {{"_MainTex", m_Textures.GetChecker()->GetInstanceID()}}));
                if (material == nullptr)
                    return false;
                writer.AddObject(*material, texturePathID + TextureContent::kTextureCount);
                if (HasCubeScene())
                {
                    m_CubeMaterials = CubeScene::MakeMaterials(
                        m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID));
                    int64_t pathID = texturePathID + TextureContent::kTextureCount + 1;
                    for (Vexel::Material* cubeMaterial : m_CubeMaterials)
                        writer.AddObject(*Keep(cubeMaterial), pathID++);
                    if (m_Variant == kEffects && !m_Effects.AddSharedAssets(writer, pathID))
                        return false;
                }
            }
            return Write(writer, "sharedassets0.assets");
        }

        // "level1" and its shared assets (an empty preload list): one game object with the listener.
        bool WriteSecondLevel()
        {
            SerializedFileWriter shared(m_Identifiers, "sharedassets1.assets", true);
            PreloadData* preload = static_cast<PreloadData*>(Keep(NewObject(PreloadData::kClassID)));
            shared.AddObject(*preload, 1);
            if (!Write(shared, "sharedassets1.assets"))
                return false;
            GameObject& listener = NewGameObject("Listener", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
            if (AddScriptComponent(listener, *m_Listener) == nullptr)
                return false;
            return WriteScene({&listener}, "level1");
        }

        // "level<index>" and its shared assets (an empty preload list): the walker alone.
        bool WriteWalkerLevel(int index)
        {
            const std::string shared = "sharedassets" + std::to_string(index) + ".assets";
            SerializedFileWriter sharedWriter(m_Identifiers, shared.c_str(), true);
            sharedWriter.AddObject(*Keep(NewObject(PreloadData::kClassID)), 1);
            if (!Write(sharedWriter, shared.c_str()))
                return false;
            GameObject& walker = NewGameObject(kLevelWalkerGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
            if (AddScriptComponent(walker, *m_Script) == nullptr)
                return false;
            return WriteScene({&walker}, ("level" + std::to_string(index)).c_str());
        }

        // "Diffusion" with the share sheet: in the probe with its trigger and the PNG in the streaming
        // assets on a blue background; in the game named by the session.
        bool AddShareSheet(GameObject& camera, std::vector<GameObject*>& levelObjects)
        {
            GameObject* session = nullptr;
            for (GameObject* object : levelObjects)
                if (m_Variant == kGame && std::strcmp(object->GetName(), kGameSessionObjectName) == 0)
                    session = object;
            if (m_Variant == kShareProbe)
            {
                Camera* view = camera.QueryComponent<Camera>();
                if (view == nullptr || !ShareContent::WriteStreamingAssets(m_Folder))
                    return false;
                view->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
            }
            return (m_Variant != kGame || session != nullptr) &&
                   m_Share.AddToFirstLevel(levelObjects, m_Roots, session, m_Variant == kGame ? GameSessionFields() : ScriptFieldValues{});
        }

        // The session's own field values: the analytics prefab and the sun angles, the catalogue, the
        // craft prefabs and references, the sound player, sky, start-up and editor prefabs.
        ScriptFieldValues GameSessionFields() const
        {
            ScriptFieldValues fields = m_Game.SessionFields();
            for (const ScriptFieldValue& value : m_GameProgress.SessionFields())
                fields.push_back(value);
            for (const ScriptFieldValue& value : m_GameCourse.SessionFields())
                fields.push_back(value);
            for (const ScriptFieldValue& value : m_GameSound.SessionFields())
                fields.push_back(value);
            for (const ScriptFieldValue& value : m_GameSky.SessionFields())
                fields.push_back(value);
            for (const ScriptFieldValue& value : m_GameScreen.SessionFields())
                fields.push_back(value);
            for (const ScriptFieldValue& value : m_GameEditor.SessionFields())
                fields.push_back(value);
            if (m_LaneWall)
                fields.push_back(ScriptFieldValue::Int("seedOverride", LaneWall::kSeed));
            return fields;
        }

        GameObject& NewGameObject(const char* name, GameObject* parent, const Vector3f& position)
        {
            static const char* const kTransformOnly[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
            Transform& transform = gameObject.GetTransform();
            if (parent != nullptr)
                transform.SetParent(parent->GetTransformPtr());
            transform.SetLocalPosition(position);
            if (parent == nullptr)
                m_Roots.push_back(&gameObject);
            return gameObject;
        }

        // A few game objects with transforms: a craft with a child (and the script, when there is
        // one), and a camera rig.
        bool WriteFirstLevel()
        {
            GameObject& craft = NewGameObject("Craft", nullptr, Vector3f(0.0f, 1.0f, 0.0f));
            if (m_Variant == kScripted && AddScriptComponent(craft, *m_Script) == nullptr)
                return false;
            GameObject& engine = NewGameObject("Engine", &craft, Vector3f(0.0f, 0.0f, -1.5f));
            GameObject& camera = NewGameObject("Main Camera", nullptr, Vector3f(0.0f, 3.0f, -10.0f));
            if (AddComponentByName(camera, "Camera", nullptr) == nullptr)
                return false;
            // The scripts find this camera as the main one: the share trigger colours it; the game's
            // craft, sky, screen controller and world editor look through it.
            if (m_Variant == kGame || m_Variant == kShareProbe)
                camera.SetTag(kMainCameraTag);
            GameObject& light = NewGameObject("Light", nullptr, Vector3f(0.0f, 10.0f, 0.0f));

            std::vector<GameObject*> levelObjects = {&craft, &engine, &camera, &light};
            if (HasCubeScene() &&
                !CubeScene::AddToLevel(camera, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                       m_CubeMaterials, levelObjects, m_Roots))
                return false;
            if (HasCameraScript() && AddScriptComponent(camera, *m_Script) == nullptr)
                return false;
            if (m_Variant == kRenderCallbacks && !m_RenderCallbacks.AddToFirstLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kEffects && !m_Effects.AddToCamera(camera))
                return false;
            if (m_Variant == kEffectsFog &&
                !m_EffectsFog.AddToLevel(camera, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                         levelObjects, m_Roots))
                return false;
            if (IsEffectsMotion() &&
                !m_EffectsMotion.AddToLevel(camera, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                            levelObjects, m_Roots))
                return false;
            if (m_Variant == kEffectsHdr &&
                !m_EffectsHdr.AddToLevel(camera, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                         levelObjects, m_Roots))
                return false;
            if (m_Variant == kWater && !m_Water.AddToLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kTouchControls &&
                !m_TouchControls.AddToLevel(camera, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                            levelObjects, m_Roots))
                return false;
            if (IsShowcase() && !m_Showcase.AddToFirstLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kBatchCubes &&
                (m_BatchMaterial == nullptr ||
                 !BatchScene::AddToLevel(m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                         m_BatchMaterial->GetInstanceID(), levelObjects, m_Roots)))
                return false;
            RenderSettings* settings = static_cast<RenderSettings*>(Keep(MakeSceneRenderSettings()));
            if (settings == nullptr)
                return false;
            if (m_Variant == kEffectsFog || IsEffectsMotion())
                EffectsFogSceneContent::FillRenderSettings(*settings);
            if (m_Variant == kGI && m_GISky != nullptr)
                GIScene::FillRenderSettings(*settings, *m_GISky);
            if (m_Variant == kLit)
            {
                LitScene::LevelObjects lit;
                for (size_t i = 0; i < std::size(LitScene::kLocalLights); ++i)
                    lit.localLights[i] = &NewGameObject(LitScene::kLocalLights[i].name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                lit.skyCamera = &NewGameObject(LitScene::kSkyCameraName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                lit.projector = &NewGameObject(LitScene::kProjector.name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (m_ProjectorMaterial == nullptr || m_LitFlare == nullptr ||
                    !LitScene::AddToLevel(camera, light, lit,
                                          m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                          m_CubeMaterials, m_SkyMaterials, *m_ProjectorMaterial, *m_LitFlare, *m_Script, levelObjects,
                                          m_Roots))
                    return false;
                LitScene::FillRenderSettings(*settings, m_SkyMaterials[0]);
            }
            if (m_Variant == kDriven)
            {
                GameObject& driven = NewGameObject(kDrivenGameObjectName, nullptr, Vector3f(0.0f, 1.0f, 5.0f));
                if (!AddDrivenScript(driven, *m_Script))
                    return false;
                levelObjects.push_back(&driven);
            }
            if (m_Variant == kGameCenter)
            {
                GameObject& reporter = NewGameObject(kGameCenterGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(reporter, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&reporter);
            }
            if (m_Variant == kClassLibrary)
            {
                GameObject& probe = NewGameObject(kLibraryProbeGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(probe, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&probe);
            }
            if (m_Variant == kLogLevels)
            {
                GameObject& probe = NewGameObject(kLogLevelProbeObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(probe, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&probe);
            }
            if (m_Variant == kGameProbe)
            {
                GameObject& probe = NewGameObject(kGameProbeGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(probe, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&probe);
            }
            if (m_Variant == kLevels)
            {
                GameObject& walker = NewGameObject(kLevelWalkerGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(walker, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&walker);
            }
            LightmapSettings* lightmaps = static_cast<LightmapSettings*>(Keep(MakeSceneLightmapSettings()));
            if (lightmaps == nullptr)
                return false;
            // The game's and the cube scene's level0 hold no realtime-GI systems: realtime GI has
            // nothing to update.
            if (m_Variant == kGame || m_Variant == kCube)
                lightmaps->m_GISettings.m_EnableRealtimeLightmaps = false;
            if (m_Variant == kLightmapped)
            {
                Camera* view = camera.QueryComponent<Camera>();
                if (view == nullptr)
                    return false;
                camera.GetTransform().SetLocalPosition(CubeScene::kCameraPosition);
                view->SetClearFlags(CubeScene::kClearFlags);
                const LightmappedScene::Rgb& background = LightmappedScene::kBackground;
                view->SetBackgroundColor(ColorRGBA(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f));
                view->SetOrthographic(false);
                GameObject& walker = NewGameObject(LightmappedScene::kWalkerGameObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
                if (AddScriptComponent(walker, *m_Script) == nullptr)
                    return false;
                levelObjects.push_back(&walker);
            }
            if (m_Variant == kGI)
            {
                if (!GIScene::AddToLevel(m_Folder, "level0", *m_Script, m_GIAssets, *lightmaps, levelObjects, m_Roots))
                    return false;
            }
            if (m_Variant == kLifetime && !m_Lifetime.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kScriptFields && !m_ScriptFields.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kPhysics && (!AddPhysicsTestScene(levelObjects, m_Roots) ||
                                          !AddRigidbodyTestScene(levelObjects, m_Roots, *m_FloorMesh, *m_Script) ||
                                          !AddPhysics2DTestScene(levelObjects, m_Roots, *m_Script)))
                return false;
            if (m_Variant == kAudio && !m_Audio.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (IsKit() && !m_Kit.AddToFirstLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_Game.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (HasGameProbes() && !m_GameInputProbe.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameCourse.AddToFirstLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameSky.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameScreen.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameSound.AddToFirstLevel(camera, levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameProgress.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (HasGameProbes() && !m_GameSaveProbe.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame && !m_GameEditor.AddToFirstLevel(levelObjects, m_Roots))
                return false;
            if (m_Variant == kGame)
                m_GameSky.FillRenderSettings(*settings);
            if ((m_Variant == kGame || m_Variant == kShareProbe) && !AddShareSheet(camera, levelObjects))
                return false;
            return WriteScene(levelObjects, "level0", settings, lightmaps);
        }

        // "level<index>" of the lightmapped data and its shared assets: the preload list, the
        // scene's flat lightmaps and the one material of its cubes; the cubes, and lightmap
        // settings listing the lightmaps.
        template<size_t LightmapCount, size_t CubeCount>
        bool WriteLightmappedLevel(int index, const LightmappedScene::Rgb (&colors)[LightmapCount], const LightmappedScene::BakedCube (&cubes)[CubeCount])
        {
            const std::string sharedName = "sharedassets" + std::to_string(index) + ".assets";
            SerializedFileWriter shared(m_Identifiers, sharedName.c_str(), true);
            shared.AddObject(*Keep(NewObject(PreloadData::kClassID)), 1);
            LightmapSettings* lightmaps = static_cast<LightmapSettings*>(Keep(MakeSceneLightmapSettings()));
            if (lightmaps == nullptr)
                return false;
            int64_t pathID = 2;
            for (size_t i = 0; i < LightmapCount; ++i)
            {
                Texture2D* texture = static_cast<Texture2D*>(Keep(NewObject(kClassID_Texture2D)));
                if (texture == nullptr || !texture->InitTexture(4, 4, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
                    return false;
                texture->SetName(("Lightmap-" + std::to_string(i) + "_comp_light").c_str());
                uint8_t* pixels = texture->GetTextureData()->GetData().data();
                for (int p = 0; p < 16; ++p)
                {
                    pixels[p * 4] = colors[i].r;
                    pixels[p * 4 + 1] = colors[i].g;
                    pixels[p * 4 + 2] = colors[i].b;
                    pixels[p * 4 + 3] = 255;
                }
                shared.AddObject(*texture, pathID++);
                LightmapData data;
                data.m_Lightmap = texture->GetInstanceID();
                lightmaps->m_Lightmaps.push_back(data);
            }
            Object* material = Keep(MakeContentMaterial("Baked Material",
                                                        m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kLightmappedShaderPathID),
                                                        {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {}));
            if (material == nullptr)
                return false;
            shared.AddObject(*material, pathID++);
            if (!Write(shared, sharedName.c_str()))
                return false;

            static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
            const InstanceID cubeMesh = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
            std::vector<GameObject*> levelObjects;
            for (const LightmappedScene::BakedCube& cube : cubes)
            {
                GameObject& gameObject = CreateGameObjectWithHideFlags(cube.name, true, 0, kComponents);
                m_Roots.push_back(&gameObject);
                levelObjects.push_back(&gameObject);
                MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
                MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
                if (filter == nullptr || renderer == nullptr)
                    return false;
                gameObject.GetTransform().SetLocalPosition(cube.position);
                gameObject.GetTransform().SetLocalScale(Vector3f(LightmappedScene::kCubeScale, LightmappedScene::kCubeScale, LightmappedScene::kCubeScale));
                filter->SetSharedMesh(cubeMesh);
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(material->GetInstanceID(), 0);
                renderer->m_LightmapIndex = cube.lightmapIndex;
            }
            return WriteScene(levelObjects, ("level" + std::to_string(index)).c_str(), nullptr, lightmaps);
        }

        // The game objects with their components, path ids from 1 in this order, then the scene's
        // render settings and lightmap settings (the defaults unless given).
        bool WriteScene(const std::vector<GameObject*>& gameObjects, const char* name, RenderSettings* settings = nullptr,
                        LightmapSettings* lightmaps = nullptr)
        {
            if (settings == nullptr && (settings = static_cast<RenderSettings*>(Keep(MakeSceneRenderSettings()))) == nullptr)
                return false;
            if (lightmaps == nullptr && (lightmaps = static_cast<LightmapSettings*>(Keep(MakeSceneLightmapSettings()))) == nullptr)
                return false;
            SerializedFileWriter writer(m_Identifiers, name, true);
            writer.SetSceneFile(true);
            if (m_Variant == kPlatformProbe && m_Script != nullptr)
                SetPlatformProbeFields(writer, m_Script->GetInstanceID());
            if (m_Variant == kInputProbe && m_Script != nullptr)
                SetInputProbeFields(writer, m_Script->GetInstanceID());
            if (IsKit())
                m_Kit.SetFields(writer);
            if (m_Variant == kGame)
            {
                m_Game.SetDecalProjectors(m_GameCourse.DecalProjector(0), m_GameCourse.DecalProjector(1));
                m_Game.SetFields(writer);
            }
            if (m_Variant == kEffects)
                m_Effects.SetFields(writer);
            if (m_Variant == kWater)
                m_Water.SetFields(writer);
            if (m_Variant == kGame || m_Variant == kShareProbe)
                m_Share.SetFields(writer);
            if (m_Variant == kGame)
            {
                m_GameSky.SetFields(writer, m_GameSound.TurnClip(true), m_GameSound.TurnClip(false));
                m_GameScreen.SetFields(writer);
                m_GameSound.SetFields(writer);
                m_GameProgress.SetFields(writer);
            }
            if (m_Variant == kGame)
                m_GameCourse.SetFields(writer, m_GameSound.StepSoundClip(), m_GameSound.WorldThemeClips());
            if (m_Variant == kGame)
                m_GameEditor.SetFields(writer);
            if (m_Variant == kEffectsFog)
                m_EffectsFog.SetFields(writer);
            if (IsEffectsMotion())
                m_EffectsMotion.SetFields(writer);
            if (m_Variant == kTouchControls)
                m_TouchControls.SetFields(writer);
            if (m_Variant == kEffectsHdr)
                m_EffectsHdr.SetFields(writer);
            int64_t pathID = 1;
            AddSceneObjects(writer, gameObjects, pathID);
            writer.AddObject(*settings, pathID++);
            writer.AddObject(*lightmaps, pathID++);
            return Write(writer, name);
        }

        std::string m_Folder;
        Variant m_Variant;
        int m_OptionalSlot; // the minimal data's one optional manager, -1 for none
        bool m_Probes;      // "game" and "game-wall": the game's data with vexel-player's probes
        LaneWall::Mode m_LaneWall;  // "game-wall" and "game-shade": the "game" data with main world 1's lane wall (and roof) and a fixed seed
        ContentIdentifiers m_Identifiers;
        std::vector<Object*> m_Assets;
        std::vector<GameObject*> m_Roots;
        Object* m_Script = nullptr;
        Mesh* m_FloorMesh = nullptr;
        LifetimeContent m_Lifetime;
        ScriptFieldContent m_ScriptFields;
        Object* m_Listener = nullptr;
        AudioContent m_Audio;
        TextureContent m_Textures;
        std::vector<Vexel::Material*> m_CubeMaterials;
        Vexel::Material* m_ProjectorMaterial = nullptr;  // the "lit" data's
        Flare* m_LitFlare = nullptr;
        GIScene::Assets m_GIAssets;  // the "gi" data's meshes and materials
        Object* m_GISky = nullptr;   // and its render settings' sky
        std::vector<Vexel::Material*> m_SkyMaterials;  // the "lit" data's: the render settings', the sky camera's
        RenderCallbackContent m_RenderCallbacks;
        Object* m_GameProbeText = nullptr;  // the "game-probe" data's text asset
        ShowcaseContent m_Showcase;
        Vexel::Material* m_BatchMaterial = nullptr;
        KitSceneContent m_Kit;
        GameContent m_Game;  // the game's scripts, texts and level objects
        GameInputProbeContent m_GameInputProbe;  // the "game" fixture's input-binding probe
        GameSkyContent m_GameSky;  // the game's sky (and the fixture's sky probe)
        GameScreenContent m_GameScreen;  // the game's screen controller and tint overlay (and the fixture's screen probe)
        GameSoundContent m_GameSound;  // the game's sound player and its clips (and the fixture's sound probe)
        GameProgressContent m_GameProgress;  // the game's progression catalogue (and the fixture's probe)
        GameCourseContent m_GameCourse;  // the game's step registry, world prefabs and world scenes (and the fixture's test worlds)
        GameSaveProbeContent m_GameSaveProbe;  // the "game" fixture's save probe
        GameEditorContent m_GameEditor;  // the game's world editor prefabs (and the fixture's editor probe)
        EffectsSceneContent m_Effects;  // the "effects" data's camera effects
        WaterSceneContent m_Water;  // the "water" data's scene
        ShareContent m_Share;  // the "share-probe" and "game" data's share sheet
        EffectsFogSceneContent m_EffectsFog;  // the "effects-fog" data's scene and camera effects
        EffectsMotionSceneContent m_EffectsMotion;  // the "effects-motion" data and its still twin
        TouchControlsContent m_TouchControls;  // the "touch-controls" data's joysticks, cube and menu
        EffectsHdrSceneContent m_EffectsHdr;  // the "effects-hdr" data's scene and camera effects
    };

    // The game's data: "full" as shipped, "game" with vexel-player's probes, and "game-wall" the
    // "game" data with two differences: the session's seed fixed and a wall in main world 1's lane
    // (LaneWall in BuiltInWorldXml.h); "game-shade" the "game-wall" data with a roof over the lane
    // before the wall and a brighter sun in main world 1.
    struct GameVariant
    {
        const char* name;
        bool probes;
        LaneWall::Mode laneWall;
    };
    constexpr GameVariant kGameVariants[] = {
        {"full", false, LaneWall::kNone}, {"game", true, LaneWall::kNone}, {"game-wall", true, LaneWall::kWall}, {"game-shade", true, LaneWall::kRoofedWall}};

    bool ParseVariant(const char* text, Variant& variant, GameVariant& game)
    {
        for (const GameVariant& entry : kGameVariants)
            if (std::strcmp(text, entry.name) == 0)
            {
                variant = kGame;
                game = entry;
                return true;
            }
        static const struct { const char* name; Variant variant; } kVariants[] = {
            {"cube", kCube}, {"scripted", kScripted}, {"no-managers", kNoManagers}, {"wrong-class", kWrongClass}, {"no-preload", kNoPreload},
            {"lifetime", kLifetime}, {"script-fields", kScriptFields}, {"driven", kDriven}, {"levels", kLevels}, {"physics", kPhysics}, {"audio", kAudio},
            {"gamecenter", kGameCenter}, {"moving-camera", kMovingCamera}, {"input-probe", kInputProbe},
            {"render-callbacks", kRenderCallbacks}, {"lit", kLit}, {"class-library", kClassLibrary}, {"platform-probe", kPlatformProbe},
            {"lightmapped", kLightmapped}, {"gi", kGI}, {"game-probe", kGameProbe},
            {"showcase", kShowcase}, {"showcase-uncompressed", kShowcaseUncompressed},
            {"showcase-gpu-skinning", kShowcaseGPUSkinning},
            {"kit", kKit}, {"kit-faded", kKitFaded}, {"effects", kEffects}, {"effects-fog", kEffectsFog},
            {"effects-motion", kEffectsMotion}, {"effects-motion-still", kEffectsMotionStill}, {"effects-hdr", kEffectsHdr}, {"touch-controls", kTouchControls}, {"batch-cubes", kBatchCubes},
            {"share-probe", kShareProbe}, {"water", kWater}, {"log-levels", kLogLevels}};
        for (const auto& entry : kVariants)
            if (std::strcmp(text, entry.name) == 0)
            {
                variant = entry.variant;
                return true;
            }
        return false;
    }

    // "minimal", or "minimal+<class>" with an optional global manager this build writes.
    bool ParseMinimalVariant(const char* text, Variant& variant, int& optionalSlot)
    {
        const char kMinimalName[] = "minimal";
        if (std::strncmp(text, kMinimalName, sizeof(kMinimalName) - 1) != 0)
            return false;
        const char* rest = text + sizeof(kMinimalName) - 1;
        variant = kMinimal;
        optionalSlot = -1;
        if (*rest == '\0')
            return true;
        if (*rest != '+')
            return false;
        for (int slot : kWrittenSlots)
            if (std::strcmp(rest + 1, kManagerSlotClassNames[slot]) == 0 &&
                std::find(std::begin(kFirstGlobalManagerSlots), std::end(kFirstGlobalManagerSlots), slot) == std::end(kFirstGlobalManagerSlots))
            {
                optionalSlot = slot;
                return true;
            }
        return false;
    }
}

int main(int argc, char** argv)
{
    Variant variant = kGame;
    GameVariant game = kGameVariants[0];
    int optionalSlot = -1;
    if (argc < 2 || argc > 3 || (argc == 3 && !ParseVariant(argv[2], variant, game) && !ParseMinimalVariant(argv[2], variant, optionalSlot)))
    {
        std::fprintf(stderr, "usage: %s <output folder> [full|cube|scripted|no-managers|wrong-class|no-preload|lifetime|script-fields|driven|levels|physics|audio|gamecenter|moving-camera|input-probe|render-callbacks|lit|class-library|platform-probe|lightmapped|gi|game-probe|showcase|showcase-uncompressed|showcase-gpu-skinning|kit|kit-faded|game|game-wall|game-shade|effects|effects-fog|effects-motion|effects-motion-still|effects-hdr|batch-cubes|share-probe|water|touch-controls|log-levels|minimal[+<manager class>]]\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    RegisterPlayerClasses();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    // The objects are built for writing, not played.
    IsWorldPlaying = false;

    int status = 1;
    {
        ContentBuilder builder(argv[1], variant, optionalSlot, game.probes, game.laneWall);
        if (builder.WriteAll())
            status = 0;
    }
    RuntimeCleanup();
    return status;
}
