// The craft's power, chase camera and effects on a fixed 1/60 s clock: the drain times of the power
// items, a rising target and the speed-step index, the power-out border and its warning, the
// field-of-view zoom, the intro's fly-in, floating texts, the view modes' mounts, the finish orbit,
// the roll visual, the ground effect, the sky's colour override and the item textures.
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include "tests/Game/World/Craft/CraftFixture.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Vector3Data.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Text/TextClasses.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    constexpr double kPowerFrame = 1.0 / 60.0;
    // The game tests' scene has no camera class: the main camera is the audio source on the
    // camera's object (as a real main camera carries one), its field of view kept here.
    Camera_Instance* s_PowerCamera = nullptr;
    float s_PowerFov = 60.0f;
    Camera_Instance* PowerMainCamera() { return s_PowerCamera; }
    float PowerGetFov(Camera_Instance*) { return s_PowerFov; }
    void PowerSetFov(Camera_Instance*, float value) { s_PowerFov = value; }

    // Nor any material: a material here is a plain live object whose properties this store keeps,
    // and each renderer's material one such object, made on first use.
    struct PowerMaterialStore
    {
        std::map<std::string, int32_t> ids;
        std::map<std::pair<void*, int32_t>, Color> colors;
        std::map<std::pair<void*, int32_t>, float> floats;
        std::map<std::pair<void*, std::string>, Vector2> offsets;
        std::map<void*, ManagedObjectHeader*> rendererMaterials;
        std::function<ManagedObjectHeader*()> newMaterial;
    };
    PowerMaterialStore s_Materials;

    int32_t PowerPropertyId(ManagedString* name)
    {
        const std::string key = name != nullptr ? Game::Utf8(name) : std::string();
        auto found = s_Materials.ids.find(key);
        if (found != s_Materials.ids.end())
            return found->second;
        const int32_t id = int32_t(s_Materials.ids.size()) + 1;
        s_Materials.ids[key] = id;
        return id;
    }
    void PowerSetColor(Object_Instance* self, int32_t id, Color* color) { s_Materials.colors[{self, id}] = *color; }
    void PowerGetColor(Object_Instance* self, int32_t id, Color* color)
    {
        auto found = s_Materials.colors.find({self, id});
        *color = found != s_Materials.colors.end() ? found->second : Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    void PowerSetFloat(Object_Instance* self, int32_t id, float value) { s_Materials.floats[{self, id}] = value; }
    float PowerGetFloat(Object_Instance* self, int32_t id)
    {
        auto found = s_Materials.floats.find({self, id});
        return found != s_Materials.floats.end() ? found->second : 0.0f;
    }
    void PowerSetOffset(Object_Instance* self, ManagedString* name, Vector2* offset) { s_Materials.offsets[{self, Game::Utf8(name)}] = *offset; }
    void PowerGetScaleOffset(Object_Instance* self, ManagedString* name, Vector4* value)
    {
        auto found = s_Materials.offsets.find({self, Game::Utf8(name)});
        const Vector2 offset = found != s_Materials.offsets.end() ? found->second : Vector2{0.0f, 0.0f};
        *value = Vector4{1.0f, 1.0f, offset.x, offset.y};
    }
    ManagedObjectHeader* PowerRendererMaterial(ManagedObjectHeader* renderer)
    {
        ManagedObjectHeader*& material = s_Materials.rendererMaterials[renderer];
        if (material == nullptr)
            material = s_Materials.newMaterial();
        return material;
    }

    class PlayerCraftPowerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            try
            {
                Build();
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                ADD_FAILURE() << "the fixture raised " << DescribeGameException(wrapper.exception) << " at " << m_Stage;
                throw;
            }
        }

        void Build()
        {
            s_Materials = PowerMaterialStore{};
            s_Materials.newMaterial = [this]() -> ManagedObjectHeader* { return NewMaterial(); };
            RegisterInternalCallDouble<InternalCalls::Shader_PropertyToID>(&PowerPropertyId);
            RegisterInternalCallDouble<InternalCalls::Material_INTERNAL_CALL_SetColor>(&PowerSetColor);
            RegisterInternalCallDouble<InternalCalls::Material_INTERNAL_CALL_GetColor>(&PowerGetColor);
            RegisterInternalCallDouble<InternalCalls::Material_SetFloat>(&PowerSetFloat);
            RegisterInternalCallDouble<InternalCalls::Material_GetFloat>(&PowerGetFloat);
            RegisterInternalCallDouble<InternalCalls::Material_INTERNAL_CALL_SetTextureOffset>(&PowerSetOffset);
            RegisterInternalCallDouble<InternalCalls::Material_Internal_GetTextureScaleAndOffset>(&PowerGetScaleOffset);
            RegisterInternalCallDouble<InternalCalls::Renderer_get_material>(&PowerRendererMaterial);
            RegisterInternalCallDouble<InternalCalls::Renderer_get_sharedMaterial>(&PowerRendererMaterial);
            m_Stage = "session";
            GameObject_Instance* sessionObject = NewObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            // A catalog that knows the two power items and offers them as loadout options 0 and 1.
            m_Catalog = static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            Behaviour_set_enabled(m_Catalog, 0, nullptr);
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), 2);
            ArrayStoreReference(m_Catalog->items, 0, NewItemDefinition(kCraftPowerDrainItemA));
            ArrayStoreReference(m_Catalog->items, 1, NewItemDefinition(kCraftPowerDrainItemB));
            ProgressionCatalog_BuildItemIndex(m_Catalog, nullptr);
            m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 2);
            ArrayStoreReference(m_Catalog->loadoutOptions, 0, NewLoadoutOption("a", kCraftPowerDrainItemA, 0));
            ArrayStoreReference(m_Catalog->loadoutOptions, 1, NewLoadoutOption("b", kCraftPowerDrainItemB, 0));
            m_Progress = NewPlayerProgress();
            m_Progress->unlocked = NewManagedArray(ArrayClassOf(&::Boolean_Class), kProgressionItemCount);
            m_Session->progression = m_Catalog;
            m_Session->progress = m_Progress;
            // The sun is up all along.
            m_Session->sunEndAngle = 1000.0f;
            m_Stage = "sky";
            m_Sky = static_cast<SkyController_Instance*>(GameObject_AddComponent(NewObject("Sky"), TypeFromHandle(&SkyController_Class), nullptr));
            Behaviour_set_enabled(m_Sky, 0, nullptr);
            m_Session->sky = m_Sky;

            m_Stage = "camera";
            GameObject_Instance* cameraObject = NewObject("MainCamera");
            s_PowerCamera = reinterpret_cast<Camera_Instance*>(GameObject_AddComponent(cameraObject, TypeFromHandle(&AudioSource_Class), nullptr));
            s_PowerFov = 60.0f;
            RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&PowerMainCamera);
            RegisterInternalCallDouble<InternalCalls::Camera_get_fieldOfView>(&PowerGetFov);
            RegisterInternalCallDouble<InternalCalls::Camera_set_fieldOfView>(&PowerSetFov);

            GameObject_Instance* craftObject = NewObject("PlayerCraft");
            m_Craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
            m_Model = Child(kCraftModelChildName, craftObject);
            m_Mount = Child(kCraftCameraMountName, craftObject);
            m_Craft->model = WidgetKit::TransformOf(m_Model);
            m_Craft->cameraAnchor = WidgetKit::TransformOf(m_Mount);
            m_Craft->craftTransform = WidgetKit::TransformOf(craftObject);
            m_Craft->cameraTransform = WidgetKit::TransformOf(cameraObject);
            m_Stage = "gauge";
            m_Craft->powerGauge = RendererOn(Child("Gauge", craftObject));
            m_Stage = "materials";
            m_Craft->rollMaterial = NewMaterial();
            m_Craft->bodyMaterial = NewMaterial();
            m_Craft->powerOutColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
            SetSpeedSteps(5);
            m_Craft->stats = NewRunStats();
            // Without settings the craft's Update does nothing: these tests drive its parts alone.
            m_Settings = NewCraftSettings();
        }

        void TearDown() override
        {
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                if (WidgetKit::Alive(*it))
                    Object_DestroyImmediate(nullptr, *it, nullptr);
            m_Objects.clear();
            s_PowerCamera = nullptr;
            s_Materials = PowerMaterialStore{};
            GameSessionStatics()->instance = nullptr;
            WorldControllerStatics()->current = nullptr;
            TakeStandInCalls();
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Game::Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }

        GameObject_Instance* Child(const char* name, GameObject_Instance* parent)
        {
            GameObject_Instance* child = NewObject(name);
            Transform_set_parent(WidgetKit::TransformOf(child), WidgetKit::TransformOf(parent), nullptr);
            return child;
        }

        Object_Instance* NewMaterial() { return NewObject("Material"); }

        Renderer_Instance* RendererOn(GameObject_Instance* object)
        {
            return static_cast<Renderer_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshRenderer_Class), nullptr));
        }

        void SetSpeedSteps(int32_t count)
        {
            m_Craft->speedSteps = NewManagedArray(ArrayClassOf(&SpeedStep_Class), count);
            for (int32_t i = 0; i < count; ++i)
            {
                auto* step = static_cast<SpeedStep_Instance*>(NewManagedObject(&SpeedStep_Class));
                step->speedFactor = 1.0f;
                ArrayStoreReference(m_Craft->speedSteps, i, step);
            }
        }

        void Equip(std::initializer_list<int32_t> items)
        {
            for (int32_t i = 0; i < kProgressionItemCount; ++i)
                ArrayElement<ManagedBool>(m_Progress->unlocked, i) = 0;
            for (int32_t i = 0; i < m_Progress->equippedSlots->GetLength(); ++i)
                ArrayElement<int32_t>(m_Progress->equippedSlots, i) = -1;
            int32_t slot = 0;
            for (int32_t item : items)
            {
                ArrayElement<ManagedBool>(m_Progress->unlocked, item) = 1;
                ArrayElement<int32_t>(m_Progress->equippedSlots, slot++) = item == kCraftPowerDrainItemA ? 0 : 1;
            }
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(kPowerFrame);
        }

        void SetX(Transform_Instance* transform, float x) { Transform_set_position(transform, Vector3{x, 0.0f, 0.0f}, nullptr); }
        Transform_Instance* Own() { return m_Craft->craftTransform; }
        float Fov() { return Camera_get_fieldOfView(s_PowerCamera, nullptr); }
        Color Glow() { return Material_GetColor_Name(m_Craft->rollMaterial, Game::Text(kCraftGlowProperty), nullptr); }
        Color GaugeColor() { return Material_get_color(Renderer_get_material(m_Craft->powerGauge, nullptr), nullptr); }

        const char* m_Stage = "";
        GameSession_Instance* m_Session = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        PlayerProgress_Instance* m_Progress = nullptr;
        SkyController_Instance* m_Sky = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
        GameObject_Instance* m_Model = nullptr;
        GameObject_Instance* m_Mount = nullptr;
        CraftSettings_Instance* m_Settings = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(PlayerCraftPowerTest, AHalfTargetDrainsOverTheTimeThePowerItemsGive)
{
    struct Case
    {
        std::initializer_list<int32_t> items;
        float scale;
        float seconds;
    } cases[] = {
        {{}, 1.0f, 0.5f},
        {{kCraftPowerDrainItemA}, 3.0f, 1.5f},
        {{kCraftPowerDrainItemB}, 3.0f, 1.5f},
        {{kCraftPowerDrainItemA, kCraftPowerDrainItemB}, 5.0f, 2.5f},
    };
    for (const Case& c : cases)
    {
        Equip(c.items);
        EXPECT_EQ(PlayerCraft_GetPowerDrainScale(nullptr, nullptr), c.scale);
        m_Craft->power = 1.0f;
        PlayerCraft_SetTargetPower(m_Craft, 0.5f, nullptr);
        EXPECT_EQ(PlayerCraft_GetTargetPower(m_Craft, nullptr), 0.5f);
        int frames = 0;
        float lowTime = 0.0f;
        while (m_Craft->power > 0.5f && frames < 1000)
        {
            PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
            ++frames;
            lowTime = m_Craft->lowPowerTime;
        }
        // The last frame lands on the target: within one frame of the drain time.
        EXPECT_NEAR(frames * kPowerFrame, c.seconds, 1.01 * kPowerFrame) << c.scale;
        EXPECT_EQ(m_Craft->power, 0.5f);
        EXPECT_NEAR(lowTime, c.seconds, 1.01 * kPowerFrame);
        m_Craft->lowPowerTime = 0.0f;
    }
    // Equipped but not unlocked counts for nothing.
    Equip({kCraftPowerDrainItemA});
    ArrayElement<ManagedBool>(m_Progress->unlocked, kCraftPowerDrainItemA) = 0;
    EXPECT_EQ(PlayerCraft_GetPowerDrainScale(nullptr, nullptr), 1.0f);
}

TEST_F(PlayerCraftPowerTest, ARisingTargetJumpsAndPicksTheSpeedStepOfThePower)
{
    struct Case
    {
        int32_t steps;
        float power;
        float target;
        float dt;
        float after;
        int32_t index;
    } cases[] = {
        {5, 0.3f, 0.6f, float(kPowerFrame), 0.6f, 2},  // a rise is immediate
        {5, 1.0f, 0.6f, 0.0f, 0.6f, 2},               // dt 0 sets the target at once
        {5, 0.6f, 1.0f, float(kPowerFrame), 1.0f, 4},
        {3, 0.9f, 0.95f, float(kPowerFrame), 0.95f, 1},
    };
    for (const Case& c : cases)
    {
        SetSpeedSteps(c.steps);
        m_Craft->power = c.power;
        m_Craft->targetPower = c.target;
        PlayerCraft_UpdatePower(m_Craft, c.dt, nullptr);
        EXPECT_EQ(m_Craft->power, c.after) << c.power << " -> " << c.target;
        EXPECT_EQ(m_Craft->speedStepIndex, c.index) << c.power << " -> " << c.target;
        const Vector2 offset = Material_GetTextureOffset(Renderer_get_material(m_Craft->powerGauge, nullptr), Game::Text(kCraftGaugeProperty), nullptr);
        EXPECT_FLOAT_EQ(offset.x, 0.1f + 0.4f * c.after);
    }
    // Full power held at full: the top step, whatever was there.
    m_Craft->speedStepIndex = 0;
    m_Craft->power = 0.5f;
    m_Craft->targetPower = 0.5f;
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    EXPECT_EQ(m_Craft->speedStepIndex, 0) << "a power at its target is left alone";
    // A boost holds the target at full and brightens the glow.
    m_Craft->boostTimer = 1.0f;
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    EXPECT_EQ(m_Craft->targetPower, 1.0f);
    EXPECT_EQ(m_Craft->power, 1.0f);
    EXPECT_FLOAT_EQ(Glow().r, 0.51f);
}

TEST_F(PlayerCraftPowerTest, ExactlyTheOutLevelIsOutAndTheWarningStartsOnTheCrossingFrameOnly)
{
    struct Border
    {
        float power;
        bool out;
    } borders[] = {{0.01f, true}, {0.0f, true}, {0.0101f, false}, {1.0f, false}};
    for (const Border& b : borders)
    {
        m_Craft->power = b.power;
        EXPECT_EQ(PlayerCraft_IsPowerOut(m_Craft, nullptr) != 0, b.out) << b.power;
    }

    m_Craft->powerWarningClip = NewMaterial();  // any live asset: no sound player plays it here
    m_Craft->power = 0.02f;
    PlayerCraft_SetTargetPower(m_Craft, 0.01f, nullptr);
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    ASSERT_EQ(m_Craft->power, 0.01f);
    // The power-out message at priority 10 (the texts are not loaded here: its text is null, and
    // a null message clears, so the serial and priority show it).
    EXPECT_EQ(m_Craft->messagePriority, 10);
    const int32_t serial = m_Craft->messageSerial;
    EXPECT_EQ(serial, 1);
    // The warning routine's first step turned the warning colour red; the gauge shows the colour
    // the routine had at the power step, the glow is black.
    EXPECT_EQ(m_Craft->powerOutColor.r, 1.0f);
    EXPECT_EQ(Glow().r, 0.0f);
    EXPECT_EQ(Glow().a, 1.0f);
    // Half a second on the colour goes clear, then red again: the routine repeats.
    Frames(33);
    EXPECT_EQ(m_Craft->powerOutColor.a, 0.0f);
    Frames(30);
    EXPECT_EQ(m_Craft->powerOutColor.r, 1.0f);
    // Later frames still out start nothing new.
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    PlayerCraft_SetTargetPower(m_Craft, 0.0f, nullptr);
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    EXPECT_EQ(m_Craft->messageSerial, serial) << "no second message while the power stays out";
    EXPECT_EQ(GaugeColor().r, m_Craft->powerOutColor.r);

    // Back above the level: the message is cleared once, the warning stops, the gauge is white.
    PlayerCraft_SetTargetPower(m_Craft, 1.0f, nullptr);
    PlayerCraft_UpdatePower(m_Craft, float(kPowerFrame), nullptr);
    EXPECT_EQ(m_Craft->messageSerial, serial + 1) << "the message is cleared once";
    EXPECT_EQ(m_Craft->messagePriority, 0);
    const Color held = m_Craft->powerOutColor;
    Frames(70);
    EXPECT_EQ(m_Craft->powerOutColor.r, held.r);
    EXPECT_EQ(m_Craft->powerOutColor.a, held.a);
    EXPECT_EQ(GaugeColor().g, 1.0f);
    EXPECT_FLOAT_EQ(Glow().r, 0.19f);
}

TEST_F(PlayerCraftPowerTest, AZoomMovesTheFieldOfViewOverItsTimeAndANewZoomReplacesIt)
{
    // Time 0 (and less) changes nothing.
    for (float time : {0.0f, -1.0f})
    {
        PlayerCraft_ZoomFieldOfView(m_Craft, 90.0f, time, nullptr);
        Frames(5);
        EXPECT_EQ(Fov(), 60.0f) << time;
    }
    PlayerCraft_ZoomFieldOfView(m_Craft, 70.0f, 0.5f, nullptr);
    Frames(15);
    EXPECT_GT(Fov(), 62.0f);
    EXPECT_LT(Fov(), 68.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Fov(), 70.0f);
    // Restarting mid-way stops the first zoom where it was.
    PlayerCraft_ZoomFieldOfView(m_Craft, 100.0f, 1.0f, nullptr);
    Frames(10);
    const float mid = Fov();
    PlayerCraft_ZoomFieldOfView(m_Craft, 10.0f, 0.0f, nullptr);
    Frames(60);
    EXPECT_EQ(Fov(), mid);

    // The slow-down's punch: five degrees narrower within a tenth of a second, held half a
    // second, back where it started half a second later.
    s_PowerFov = 60.0f;
    PlayerCraft_StartFieldOfViewPunch(m_Craft, nullptr);
    Frames(8);
    EXPECT_FLOAT_EQ(Fov(), 55.0f);
    Frames(28);
    EXPECT_FLOAT_EQ(Fov(), 55.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
}

TEST_F(PlayerCraftPowerTest, TheIntroWaitsTenUnitsAndTakesTheWorldsTime)
{
    struct Case
    {
        bool skip;
        int frames;  // from the frame the craft is ten units ahead to the intro's end
        int slack;   // the skipped intro's 0.01 s is less than a frame: exactly one
    } cases[] = {{true, 1, 0}, {false, 60, 1}};
    for (const Case& c : cases)
    {
        WorldData_Instance* world = NewWorldData();
        world->skip_intro = c.skip ? 1 : 0;
        m_Sky->world = world;
        Transform_set_parent(m_Craft->cameraTransform, nullptr, nullptr);
        SetX(m_Craft->cameraTransform, 0.0f);
        SetX(Own(), 9.5f);
        PlayerCraft_StartIntro(m_Craft, nullptr);
        Frames(20);
        EXPECT_NE(m_Craft->introActive, 0) << "nine and a half units ahead is not yet ten";
        EXPECT_EQ(Transform_get_parent(m_Craft->cameraTransform, nullptr), nullptr);
        SetX(Own(), 10.0f);
        int frames = 0;
        while (m_Craft->introActive != 0 && frames < 200)
        {
            RunFrame(kPowerFrame);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, c.slack) << c.skip;
        EXPECT_EQ(Transform_get_parent(m_Craft->cameraTransform, nullptr), m_Craft->cameraAnchor);
        EXPECT_NEAR(Vector3_Distance(nullptr, Transform_get_position(m_Craft->cameraTransform, nullptr), Transform_get_position(m_Craft->cameraAnchor, nullptr), nullptr),
                    0.0f, 1e-3f);
        EXPECT_EQ(m_Craft->stats->lastX, 10.0f);
        const float roll = Transform_get_localEulerAngles(m_Craft->model, nullptr).z;
        EXPECT_NEAR(PlayerCraft_WrapAngle(nullptr, roll, nullptr), 0.0f, 1e-3f);
    }
}

TEST_F(PlayerCraftPowerTest, FloatingTextsStandAheadAtTheirLeadsHeightAndGoOnceThePassed)
{
    WorldController_Instance* world = CraftTests::MakeRunningWorld(NewObject("RunningWorld"));
    GameObject_Instance* prefab = NewObject("FloatingText");
    EXPECT_EQ(PlayerCraft_SpawnFloatingText(m_Craft, Game::Text("none"), 0, Vector3{}, nullptr, 3.0f, 0.0f, 1.0f, nullptr), nullptr);
    m_Craft->floatingTextPrefab = prefab;
    m_Craft->velocity = Vector3{100.0f, 0.0f, 0.0f};
    SetX(Own(), 50.0f);
    struct Case
    {
        float lead;
        Vector3 at;
    } cases[] = {{3.0f, {350.0f, 200.0f, 0.0f}}, {4.0f, {450.0f, 200.0f, 0.0f}}, {6.0f, {650.0f, 400.0f, 0.0f}}};
    std::vector<GameObject_Instance*> texts;
    for (const Case& c : cases)
    {
        GameObject_Instance* text = PlayerCraft_SpawnFloatingText(m_Craft, Game::Text("ahead"), 0, Vector3{}, nullptr, c.lead, 0.0f, 1.0f, nullptr);
        ASSERT_NE(text, nullptr);
        m_Objects.push_back(text);
        texts.push_back(text);
        const Vector3 at = Transform_get_position(WidgetKit::TransformOf(text), nullptr);
        EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.lead;
        EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.lead;
    }
    // Each joins the running world's loose objects, so that unloading the world removes it.
    ASSERT_EQ(List_get_Count(world->looseObjects), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(List_get_Item<GameObject_Instance*>(world->looseObjects, i), texts[size_t(i)]);
    // A given position is kept.
    GameObject_Instance* placed = PlayerCraft_SpawnFloatingText(m_Craft, Game::Text("here"), 1, Vector3{1.0f, 2.0f, 3.0f}, nullptr, 6.0f, 0.0f, 1.0f, nullptr);
    m_Objects.push_back(placed);
    EXPECT_NEAR(Transform_get_position(WidgetKit::TransformOf(placed), nullptr).y, 2.0f, 1e-3f);
    // The watcher looks once a second: past the first two texts, those two go.
    SetX(Own(), 500.0f);
    Frames(130);
    EXPECT_FALSE(WidgetKit::Alive(texts[0]));
    EXPECT_FALSE(WidgetKit::Alive(texts[1]));
    EXPECT_TRUE(WidgetKit::Alive(texts[2]));
    // The run over removes the rest.
    m_Session->state = 2;
    Frames(65);
    EXPECT_FALSE(WidgetKit::Alive(texts[2]));

    // The region text comes only past the first region.
    const int32_t before = List_get_Count(world->looseObjects);
    m_Craft->regionIndex = 0;
    PlayerCraft_ShowRegionText(m_Craft, 3.0f, nullptr);
    EXPECT_EQ(List_get_Count(world->looseObjects), before);
    m_Craft->regionIndex = 2;
    PlayerCraft_ShowRegionText(m_Craft, 3.5f, nullptr);
    EXPECT_EQ(List_get_Count(world->looseObjects), before + 1);
}

TEST_F(PlayerCraftPowerTest, TheWorldTitleAndTheDelayedMessageComeAfterTheirWait)
{
    WorldController_Instance* world = CraftTests::MakeRunningWorld(NewObject("RunningWorld"));
    GameObject_Instance* title = NewObject("WorldTitle");
    m_Craft->worldTitlePrefab = title;
    auto* picker = static_cast<RandomTextPicker_Instance*>(GameObject_AddComponent(NewObject("Titles"), TypeFromHandle(&RandomTextPicker_Class), nullptr));
    m_Craft->worldTitleSource = picker;
    // Without keys there is nothing to show.
    picker->keys = NewManagedArray(ArrayClassOf(&::String_Class), 0);
    MonoBehaviour_StartCoroutine_Name(m_Craft, Game::Text(kCraftWorldTitleRoutine), nullptr);
    Frames(70);
    EXPECT_EQ(List_get_Count(world->looseObjects), 0);

    picker->keys = NewManagedArray(ArrayClassOf(&::String_Class), 1);
    ArrayStoreReference(picker->keys, 0, Game::Text("TitleKey"));
    MonoBehaviour_StartCoroutine_Name(m_Craft, Game::Text(kCraftWorldTitleRoutine), nullptr);
    MonoBehaviour_StartCoroutine_Name(m_Craft, Game::Text(kCraftDelayedMessageRoutine), nullptr);
    Frames(55);
    EXPECT_EQ(List_get_Count(world->looseObjects), 0) << "the title waits a second";
    Frames(10);
    ASSERT_EQ(List_get_Count(world->looseObjects), 1);
    GameObject_Instance* shown = GameObject_Find(nullptr, Game::Text("WorldTitle(Clone)"), nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(List_get_Item<GameObject_Instance*>(world->looseObjects, 0), shown);
    m_Objects.push_back(shown);
    const Vector3 at = Transform_get_position(WidgetKit::TransformOf(shown), nullptr);
    EXPECT_NEAR(Vector3_Distance(nullptr, at, Vector3{kCraftWorldTitleX, kCraftWorldTitleY, kCraftWorldTitleZ}, nullptr), 0.0f, 1e-3f);
    EXPECT_EQ(m_Craft->delayedMessageSent, 0) << "the message waits a second and a half";
    Frames(30);
    EXPECT_NE(m_Craft->delayedMessageSent, 0);
}

TEST_F(PlayerCraftPowerTest, TheViewModesPlaceTheCameraMountAndTheActionButtonSwapsThem)
{
    m_Craft->settings = m_Settings;
    const Vector3 offset = Vector3Data_ToVector3(m_Settings->cameraOffset, nullptr);
    const Vector3 angles = Vector3Data_ToVector3(m_Settings->cameraAngles, nullptr);
    struct Case
    {
        int32_t mode;
        Vector3 position;
        Quaternion rotation;
        int modelActive;  // -1 untouched
    } cases[] = {
        {1, {0.0f, 2.0f, 4.0f}, Quaternion_get_identity(nullptr, nullptr), 0},
        {0, offset, Quaternion_Euler(nullptr, angles.x, angles.y, angles.z, nullptr), 1},
        {1, {0.0f, 2.0f, 4.0f}, Quaternion_get_identity(nullptr, nullptr), 0},
        {7, {0.0f, 0.0f, 0.0f}, Quaternion_get_identity(nullptr, nullptr), -1},
    };
    Transform_Instance* mount = WidgetKit::TransformOf(m_Mount);
    for (const Case& c : cases)
    {
        const ManagedBool before = GameObject_get_activeSelf(m_Model, nullptr);
        PlayerCraft_SetViewMode(m_Craft, c.mode, nullptr);
        EXPECT_EQ(m_Session->viewMode, c.mode);
        const Vector3 at = Transform_get_localPosition(mount, nullptr);
        EXPECT_NEAR(Vector3_Distance(nullptr, at, c.position, nullptr), 0.0f, 1e-4f) << c.mode;
        EXPECT_NEAR(std::fabs(Quaternion_Dot(nullptr, Transform_get_localRotation(mount, nullptr), c.rotation, nullptr)), 1.0f, 1e-5f) << c.mode;
        EXPECT_EQ(GameObject_get_activeSelf(m_Model, nullptr), c.modelActive < 0 ? before : ManagedBool(c.modelActive)) << c.mode;
    }
    // The button swaps 0 and 1 and leaves any other mode alone.
    PlayerCraft_SetViewMode(m_Craft, 0, nullptr);
    PlayerCraft_OnActionButton(m_Craft, nullptr);
    EXPECT_EQ(m_Session->viewMode, 1);
    EXPECT_EQ(GameObject_get_activeSelf(m_Model, nullptr), 0);
    PlayerCraft_OnActionButton(m_Craft, nullptr);
    EXPECT_EQ(m_Session->viewMode, 0);
    m_Session->viewMode = 3;
    PlayerCraft_OnActionButton(m_Craft, nullptr);
    EXPECT_EQ(m_Session->viewMode, 3);
}

TEST_F(PlayerCraftPowerTest, TheFinishOrbitEndsWithTheCraftAtRest)
{
    struct Case
    {
        Vector3 velocity;
        float atLeast;  // seconds the orbit runs at least
    } cases[] = {{{600.0f, 0.0f, 0.0f}, 4.0f}, {{0.001f, 0.0f, 0.0f}, 4.0f}};
    for (const Case& c : cases)
    {
        Transform_set_parent(m_Craft->cameraTransform, m_Craft->cameraAnchor, nullptr);
        m_Craft->controlsEnabled = 1;
        m_Craft->velocity = c.velocity;
        PlayerCraft_OnRunEnded(m_Craft, nullptr);
        EXPECT_EQ(m_Craft->controlsEnabled, 0);
        Transform_Instance* pivot = Transform_get_parent(m_Craft->cameraTransform, nullptr);
        ASSERT_NE(pivot, nullptr);
        EXPECT_EQ(Transform_get_parent(pivot, nullptr), Own());
        EXPECT_EQ(Transform_get_localPosition(m_Craft->cameraTransform, nullptr).x, -80.0f);
        int frames = 0;
        while (Vector3_get_magnitude(&m_Craft->velocity, nullptr) > 0.0f && frames < 2000)
        {
            RunFrame(kPowerFrame);
            ++frames;
        }
        EXPECT_GE(frames * kPowerFrame, c.atLeast - kPowerFrame);
        EXPECT_LT(frames, 2000);
        EXPECT_EQ(m_Craft->velocity.x, 0.0f);
        // The orbit has turned the pivot a quarter round about the vertical.
        EXPECT_NEAR(Transform_get_eulerAngles(pivot, nullptr).y, 90.0f, 0.5f);
        m_Objects.push_back(WidgetKit::GameObjectOf(pivot));
    }
}

TEST_F(PlayerCraftPowerTest, TheRollVisualSmoothsTheClampedRollRate)
{
    GameObject_Instance* receiver = Child("RollReceiver", m_Model);
    m_Craft->rollReceiver = WidgetKit::TransformOf(receiver);
    struct Case
    {
        bool rolling;
        float rate;
        float start;
        float smoothed;
    } cases[] = {
        {false, 100.0f, 0.0f, -12.5f},
        {true, 100.0f, 0.0f, -7.5f},
        {false, 10000.0f, 0.0f, -75.0f},  // the rate's effect is limited to 150
        {false, -10000.0f, 20.0f, 85.0f},
    };
    for (const Case& c : cases)
    {
        m_Craft->rolling = c.rolling ? 1 : 0;
        m_Craft->smoothedRoll = c.start;
        PlayerCraft_UpdateRollVisual(m_Craft, c.rate, nullptr);
        EXPECT_FLOAT_EQ(m_Craft->smoothedRoll, c.smoothed) << c.rate;
        EXPECT_FLOAT_EQ(Material_GetFloat_Name(m_Craft->rollMaterial, Game::Text(kCraftRollProperty), nullptr), c.smoothed * -0.017453292f);
        EXPECT_NEAR(PlayerCraft_WrapAngle(nullptr, Transform_get_localEulerAngles(WidgetKit::TransformOf(receiver), nullptr).z, nullptr), c.smoothed, 1e-3f);
    }
}

TEST_F(PlayerCraftPowerTest, TheGroundEffectFadesInWithSpeedAndFollowsTheCraftOnTheGround)
{
    m_Craft->settings = m_Settings;
    m_Craft->speedCap = 100000.0f;
    m_Craft->boostSpeedFactor = 2.0f;
    GameObject_Instance* effect = NewObject("GroundEffect");
    RendererOn(effect);
    m_Craft->groundEffect = effect;
    Transform_set_position(Own(), Vector3{40.0f, 12.0f, -3.0f}, nullptr);
    const float most = PlayerCraft_GetMaxForwardSpeed(m_Craft, nullptr) * 2.0f;
    struct Case
    {
        Vector3 velocity;
        float alpha;
    } cases[] = {{{0.5f * most, 30.0f, 0.0f}, 0.25f}, {{2.0f * most, 0.0f, 0.0f}, 1.0f}, {{0.0f, 0.0f, 0.0f}, 0.0f}};
    for (const Case& c : cases)
    {
        Transform_set_position(WidgetKit::TransformOf(effect), Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        m_Craft->velocity = c.velocity;
        PlayerCraft_UpdateGroundEffect(m_Craft, nullptr);
        Object_Instance* material = Renderer_get_material(WidgetKit::FindComponent<Renderer_Instance>(effect, &Renderer_Class), nullptr);
        EXPECT_FLOAT_EQ(Material_GetColor_Name(material, Game::Text(kCraftGroundColorProperty), nullptr).a, c.alpha);
        const Vector3 at = Transform_get_position(WidgetKit::TransformOf(effect), nullptr);
        if (c.velocity.x > 1.0f)
        {
            EXPECT_NEAR(Vector3_Distance(nullptr, at, Vector3{40.0f, 0.1f, -3.0f}, nullptr), 0.0f, 1e-4f);
            EXPECT_NEAR(Transform_get_forward(WidgetKit::TransformOf(effect), nullptr).x, 1.0f, 1e-4f);
        }
        else
            EXPECT_EQ(at.x, 0.0f) << "a craft at rest leaves the effect where it is";
    }
}

TEST_F(PlayerCraftPowerTest, AColourOverrideGoesToTheSkyWithItsScreenColourAndTimes)
{
    PlayerCraft_RequestColorOverride(nullptr, Game::Text("Flash"), 1.0f, 0.5f, 0.0f, 1.0f, 0.25f, 1.5f, 0.75f, nullptr);
    ASSERT_NE(m_Sky->overrides, nullptr);
    ASSERT_EQ(List_get_Count(m_Sky->overrides), 1);
    auto* active = List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, 0);
    ColorOverride_Instance* request = active->request;
    EXPECT_NE(request->override_screencolor, 0);
    EXPECT_EQ(request->override_suncolor, 0);
    EXPECT_EQ(request->screencolor->r, 255);
    EXPECT_EQ(request->screencolor->g, 127);
    EXPECT_EQ(request->screencolor->b, 0);
    EXPECT_EQ(request->screencolor->a, 255);
    EXPECT_EQ(request->duration, 1.5f);
    EXPECT_EQ(request->blendintime, 0.25f);
    EXPECT_EQ(request->blendouttime, 0.75f);
    EXPECT_EQ(request->blendweight, 1.0f);
    EXPECT_EQ(Game::Utf8(request->tag), "Flash");
    // Without a sky nothing is asked of anyone.
    m_Session->sky = nullptr;
    PlayerCraft_RequestColorOverride(nullptr, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.5f, nullptr);
    EXPECT_EQ(List_get_Count(m_Sky->overrides), 1);
}

TEST_F(PlayerCraftPowerTest, ItemTexturesComeFromTheDefaultOrTheCatalog)
{
    // The scene binds no texture calls: the default is any asset, a definition's asset that is no
    // texture is not handed out as one.
    GameObject_Instance* fallback = NewObject("DefaultItemTexture");
    m_Craft->defaultItemTexture = fallback;
    ArrayElement<ItemDefinition_Instance*>(m_Catalog->items, 0)->asset = NewObject("NotATexture");
    EXPECT_EQ(PlayerCraft_GetItemTexture(m_Craft, -1, nullptr), fallback);
    EXPECT_EQ(PlayerCraft_GetItemTexture(m_Craft, kCraftPowerDrainItemA, nullptr), nullptr);
    EXPECT_EQ(PlayerCraft_GetItemTexture(m_Craft, kCraftPowerDrainItemB, nullptr), nullptr) << "a definition without an asset";
    EXPECT_EQ(PlayerCraft_GetItemTexture(m_Craft, 3, nullptr), nullptr) << "no definition";
    m_Session->progression = nullptr;
    EXPECT_EQ(PlayerCraft_GetItemTexture(m_Craft, kCraftPowerDrainItemA, nullptr), nullptr) << "no catalog";
}
