// A repaint of 150 native buttons on Mesa (OpenGL ES 3) through the GUI manager against drawing
// the same backgrounds and labels directly, in the same run (peer_ratio: the direct drawing's time
// over ours). Ours is the player loop's per-display GUI repaint (the hook GUIManager::RepaintDisplay
// fills) over one script behaviour whose OnGUI draws the buttons natively with IMGUI::GUIButton:
// the manager's layout pass and repaint pass, each OnGUI call begun and ended through the managed
// GUI utility, each button's control id, state choice, nine-slice background and label laid out
// through the text module's cache and drawn through the GUI text material. The behaviour uses the
// automatic layout (a script's default; /1) or not (/0, its OnGUI runs once). The direct drawing
// is DrawGUITexture with the same borders and the cached label mesh drawn through the same
// material, inside one clip pass of a GUI state of its own. The two frames take turns at going
// first; each frame's GPU work is finished inside its timing.
//
// A second benchmark repaints the same 150 buttons called from managed code, GUI.Button with fixed
// rects, a text and a managed style over the same native style, against the same behaviour calling
// the 150 native buttons directly, both through the GUI manager in the same run (peer_ratio: the
// native calls' time over the managed ones'), with the managed bytes allocated per repaint.
//
// A third times one frame (the Layout event and the Repaint) of the same 150 managed buttons placed
// by GUILayout in fifteen horizontal groups against the same buttons with fixed rects, both in a
// behaviour that uses automatic layout (peer_ratio: the fixed rects' time over the layout's), with
// the managed bytes each frame allocates for either.
//
// A fourth repaints the showcase's HUD panel (vexel-player's Driven.HudPanel: a box, a label and a
// button at fixed rects, a layout area with a slider and a text field, a window with its button)
// through the GUI manager against the same styles of the built-in skin drawn directly at the same
// rects inside one clip pass (peer_ratio: the direct draws' time over the repaint's), with the
// managed bytes a steady repaint allocates (none: the panel's texts and window function are made
// at its Awake, the controls have fixed rects).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIControls.h"
#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "Tools/ContentBuilder/ShowcaseGuiContent.h"
#include "Tools/VexelPlayer/HudPanel.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "bench/PeerComparison.h"

namespace
{
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Tall enough for the showcase's HUD panel, whose window stands 1320 pixels down.
constexpr int kButtons = 150, kWidth = 1024, kHeight = 1334;

class BenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }
};

int32_t QueryES3() { return 3; }

// The benchmark's script class: a behaviour whose OnGUI runs the function the benchmark installs.
void (*s_OnGUIFunction)() = nullptr;
void OnGUI(VexelEngine::Object_Instance*, const MethodRecord*)
{
    if (s_OnGUIFunction != nullptr)
        s_OnGUIFunction();
}
MethodRecord s_OnGUI = MakeMethod<&OnGUI>("OnGUI");
ManagedClassRecord s_ButtonsBehaviour_Class;
void DefineClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ButtonsBehaviour_Class, "GUIBench", "ButtonsBehaviour", &VexelEngine::MonoBehaviour_Class,
                        sizeof(VexelEngine::Object_Instance))
        .Method(s_OnGUI);
    DefineHudPanelClass(image);
}
ManagedImage s_Image = {"GUIBench.dll", &DefineClasses, nullptr, nullptr};

// The player's classes, the managed runtime with the engine's script assembly and the benchmark's
// behaviour class, the GUI module as the player starts it, a GLES 3 device on Mesa with a colour
// target, and the content builder's built-in resources loaded; made once for the process.
struct GUIBenchWorld
{
    bool ok = false;
    bool scripts = false;
    GfxDevice* device = nullptr;
    Texture2D* background = nullptr;
    GUIStyle style;
    std::vector<GUIContent> labels;
    std::vector<Rectf> rects;

    GUIBenchWorld()
    {
        RegisterPlayerClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        scripts = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&s_Image});
        if (!scripts)
            return;
        RegisterIMGUIInternalCalls();
        CreateIMGUIModule();
        if (!EAGLIsAvailable())
            return;
        EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (context == nullptr || !EAGLContext::SetCurrentContext(context))
            return;
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        GfxDeviceGLES* gles = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (gles == nullptr || !gles->SetDefaultSurfacesOwnFramebuffer(kWidth, kHeight))
            return;
        device = gles;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(BenchScreen, kMemManager); });
        InitScreenManager();
        CreateBuiltinTextures();
        Shader::InstallShaderAssetServices();
        std::string folder = std::filesystem::temp_directory_path().string() + "/vexel-gui-bench-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            const bool written = WriteBuiltinResources(folder, identifiers, false);
            SetIPersistentManager(nullptr);
            if (!written)
                return;
        }
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        CreatePathNamePersistentManager()->SetPathRemap("library/vexel default resources", folder + "/vexel default resources");
        InitializeBuiltinResources();
        CreateTextRenderingModule();

        // A 64 x 64 button background with 8-pixel borders.
        background = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
        background->SetDefaultValues();
        if (!background->InitTexture(64, 64, kTexFormatRGBA32, 0, 1))
            return;
        uint8_t* texels = background->GetTextureData()->GetData().data();
        for (int i = 0; i < 64 * 64; ++i)
        {
            const int x = i % 64, y = i / 64;
            const bool border = x < 8 || y < 8 || x >= 56 || y >= 56;
            texels[i * 4 + 0] = border ? 90 : 160;
            texels[i * 4 + 1] = border ? 90 : 160;
            texels[i * 4 + 2] = border ? 110 : 190;
            texels[i * 4 + 3] = 255;
        }
        background->Apply(false, false);
        style.m_States[GUIStyle::kNormal].background = background->GetInstanceID();
        style.m_States[GUIStyle::kNormal].textColor = ColorRGBA(1, 1, 1, 1);
        style.m_Border = RectOffset{8, 8, 8, 8};
        style.m_Alignment = 4;
        for (int i = 0; i < kButtons; ++i)
        {
            GUIContent label;
            label.text = UTF16String(("Button " + std::to_string(i)).c_str());
            labels.push_back(label);
            rects.push_back(Rectf(float(10 + (i % 10) * 100), float(10 + (i / 10) * 48), 96, 44));
        }
        ok = GetGUIClipMaterial() != nullptr && GetGUITextMaterial() != nullptr && style.GetCurrentFont() != nullptr;
    }
};

GUIBenchWorld* s_World = nullptr;
GUIBenchWorld& World()
{
    static GUIBenchWorld world;
    s_World = &world;
    return world;
}

// The label's cached layout through the GUI text material, placed in the rect as the style places it.
void DrawLabelDirectly(const GUIContent& label, const Rectf& rect, Font& font, Material& material)
{
    TextMeshGenerator* generator = GetTextMeshGenerator(label.text, &font, 4, TextMeshGenerator::kAlignmentFromAnchor, true, true,
                                                        ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 16.0f, 1.0f, 1.0f, 0);
    Mesh* mesh = generator->GetMesh();
    GfxDevice& device = *GetGfxDevice();
    const Rectf textRect(rect.x + (rect.width - generator->rect.width) * 0.5f, rect.y + (rect.height - generator->rect.height) * 0.5f,
                         generator->rect.width, generator->rect.height);
    const Vector2f offset = generator->GetTextOffset(textRect);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(translation);
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    MeshBuffers buffers;
    if (mesh == nullptr || !mesh->PrepareDrawBuffers(device, buffers, channels))
        return;
    const ChannelAssigns* assigns = material.SetPass(0, *GetGlobalShaderState(), material.GetShader()->GetActiveSubShaderIndex());
    if (assigns == nullptr)
        return;
    const SubMesh sub = mesh->GetSubMesh(0, true);
    DrawRange range;
    range.topology = kPrimitiveTriangles;
    range.firstIndexByte = sub.firstByte;
    range.indexCount = sub.indexCount;
    range.firstVertex = sub.firstVertex;
    range.vertexCount = sub.vertexCount;
    if (range.indexCount != 0)
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *assigns);
    device.SetViewMatrix(Matrix4x4f());
}

void DrawButtonsNatively()
{
    GUIBenchWorld& world = World();
    GUIState& gui = GetCurrentGUIState();
    for (int i = 0; i < kButtons; ++i)
        benchmark::DoNotOptimize(IMGUI::GUIButton(gui, world.rects[size_t(i)], world.labels[size_t(i)], world.style));
}

// The world's checks and one behaviour with an OnGUI, added as a script adds it (its game object
// becomes active); null, with the benchmark skipped, when something is missing.
GameObject* AddButtonsBehaviour(benchmark::State& state, const char* name, bool useGUILayout)
{
    GUIBenchWorld& world = World();
    if (!world.ok)
    {
        state.SkipWithError(world.scripts ? "no GLES device on Mesa or no built-in GUI resources" : "the managed runtime did not start");
        return nullptr;
    }
    if (GetPlayerLoopHooks().IMGUIRenderDisplay == nullptr)
    {
        state.SkipWithError("the GUI module did not fill the repaint hook");
        return nullptr;
    }
    const char* components[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, components);
    gameObject.SetActive(false);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, &s_ButtonsBehaviour_Class, nullptr));
    if (behaviour == nullptr)
    {
        DestroyObjectHighLevel(&gameObject);
        state.SkipWithError("the script behaviour was not added");
        return nullptr;
    }
    behaviour->SetUseGUILayout(useGUILayout);
    gameObject.SetActive(true);
    return &gameObject;
}

void BM_RepaintOf150NativeButtons(benchmark::State& state)
{
    GameObject* added = AddButtonsBehaviour(state, "Buttons", state.range(0) != 0);
    if (added == nullptr)
        return;
    GameObject& gameObject = *added;
    GUIBenchWorld& world = World();
    void (*repaintDisplay)(int) = GetPlayerLoopHooks().IMGUIRenderDisplay;
    s_OnGUIFunction = &DrawButtonsNatively;

    GlobalGUIState global;
    GUIState gui(0, global);
    Material& textMaterial = *GetGUITextMaterial();
    Font& font = *world.style.GetCurrentFont();
    textMaterial.SetTexture(PropertyNameToID("_MainTex"), dynamic_pptr_cast<Texture>(::IDToPointer(font.GetTexture())));
    textMaterial.SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 1, 1, 1));
    int drawnButtons = 0;
    auto repaint = [&]() {
        const int32_t before = world.device->GetFrameStats().drawBufferCalls;
        repaintDisplay(0);
        drawnButtons = world.device->GetFrameStats().drawBufferCalls - before;
    };
    auto direct = [&]() {
        gui.GetEvent().type = InputEvent::kRepaint;
        gui.m_ClipState.Begin(gui, gui.GetEvent());
        for (int i = 0; i < kButtons; ++i)
        {
            DrawGUITexture(world.rects[size_t(i)], world.background, 8, 8, 8, 8, ColorRGBA32(255, 255, 255, 255), GetGUIClipMaterial());
            DrawLabelDirectly(world.labels[size_t(i)], world.rects[size_t(i)], font, textMaterial);
        }
        gui.m_ClipState.End(gui, gui.GetEvent());
    };
    GfxDeviceGLES& device = *static_cast<GfxDeviceGLES*>(world.device);
    uint16_t frameIndex = 0;
    // One frame each, its GPU work finished inside the timing; returns the frame's device draws.
    auto frame = [&](auto&& draw) {
        device.AdvanceFrame(++frameIndex);
        device.BeginFrame();
        const int32_t before = device.GetFrameStats().drawBufferCalls;
        draw();
        const int32_t draws = device.GetFrameStats().drawBufferCalls - before;
        device.EndFrame();
        device.GetApi().gl.glFinish();
        return uint64_t(draws);
    };
    // Warm-up: shaders, glyphs and the text cache.
    frame(repaint);
    frame(direct);
    const int32_t drawsPerRepaint = drawnButtons;
    double oursTime = 0.0, directTime = 0.0;
    uint64_t oursDraws = 0, directDraws = 0;
    bool oursFirst = true;
    for (auto _ : state)
    {
        for (int half = 0; half < 2; ++half)
        {
            const bool oursTurn = (half == 0) == oursFirst;
            const Clock::time_point start = Clock::now();
            if (oursTurn)
                oursDraws += frame(repaint);
            else
                directDraws += frame(direct);
            (oursTurn ? oursTime : directTime) += Seconds(start);
        }
        oursFirst = !oursFirst;
    }
    s_OnGUIFunction = nullptr;
    DestroyObjectHighLevel(&gameObject);
    state.counters["buttons"] = kButtons;
    state.counters["draws_per_repaint"] = drawsPerRepaint;
    const std::string mismatch = vexelbench::DifferentWork("device draws", oursDraws, directDraws);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(directTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_RepaintOf150NativeButtons)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The managed buttons' texts and style, kept alive by a handle on an object array.
struct ManagedButtons
{
    VexelEngine::GUIStyle_Instance* style = nullptr;
    ManagedString* texts[kButtons] = {};
    VexelEngine::Rect rects[kButtons] = {};
};
ManagedButtons s_Managed;

// The managed style over the world's native style, the texts and the fixed rects; returns the
// handle that keeps them alive.
uint32_t MakeManagedButtons(GUIBenchWorld& world)
{
    ManagedArray* roots = NewManagedArray(ArrayClassOf(&::Object_Class), kButtons + 1);
    const uint32_t rootHandle = GCHandleNew(roots, false);
    s_Managed.style = VexelEngine::NewGUIStyle();
    *static_cast<GUIStyle*>(s_Managed.style->m_Handle) = world.style;
    ArrayStoreReference(roots, kButtons, s_Managed.style);
    for (int i = 0; i < kButtons; ++i)
    {
        s_Managed.texts[i] = StringFromUtf8(("Button " + std::to_string(i)).c_str());
        ArrayStoreReference(roots, i, s_Managed.texts[i]);
        const Rectf& r = world.rects[size_t(i)];
        s_Managed.rects[i] = VexelEngine::Rect{r.x, r.y, r.width, r.height};
    }
    return rootHandle;
}

void DrawButtonsFromManagedCode()
{
    for (int i = 0; i < kButtons; ++i)
        benchmark::DoNotOptimize(VexelEngine::GUI_Button_TextStyle(nullptr, s_Managed.rects[i], s_Managed.texts[i], s_Managed.style, nullptr));
}

void BM_RepaintOf150ManagedButtons(benchmark::State& state)
{
    GameObject* added = AddButtonsBehaviour(state, "ManagedButtons", false);
    if (added == nullptr)
        return;
    GameObject& gameObject = *added;
    GUIBenchWorld& world = World();
    void (*repaintDisplay)(int) = GetPlayerLoopHooks().IMGUIRenderDisplay;

    const uint32_t rootHandle = MakeManagedButtons(world);

    GfxDeviceGLES& device = *static_cast<GfxDeviceGLES*>(world.device);
    uint16_t frameIndex = 0;
    int32_t draws[2] = {0, 0};
    uint64_t drawSums[2] = {0, 0};
    auto frame = [&](void (*onGUI)(), int which) {
        s_OnGUIFunction = onGUI;
        device.AdvanceFrame(++frameIndex);
        device.BeginFrame();
        const int32_t before = device.GetFrameStats().drawBufferCalls;
        repaintDisplay(0);
        draws[which] = device.GetFrameStats().drawBufferCalls - before;
        drawSums[which] += uint64_t(draws[which]);
        device.EndFrame();
        device.GetApi().gl.glFinish();
    };
    frame(&DrawButtonsFromManagedCode, 0);
    frame(&DrawButtonsNatively, 1);
    double managedTime = 0.0, nativeTime = 0.0;
    size_t managedBytes = 0;
    int64_t managedFrames = 0;
    bool managedFirst = true;
    for (auto _ : state)
    {
        for (int half = 0; half < 2; ++half)
        {
            const bool managedTurn = (half == 0) == managedFirst;
            const size_t bytesBefore = GCGetTotalAllocatedBytes();
            const Clock::time_point start = Clock::now();
            frame(managedTurn ? &DrawButtonsFromManagedCode : &DrawButtonsNatively, managedTurn ? 0 : 1);
            (managedTurn ? managedTime : nativeTime) += Seconds(start);
            if (managedTurn)
            {
                managedBytes += GCGetTotalAllocatedBytes() - bytesBefore;
                ++managedFrames;
            }
        }
        managedFirst = !managedFirst;
    }
    s_OnGUIFunction = nullptr;
    DestroyObjectHighLevel(&gameObject);
    GCHandleFree(rootHandle);
    s_Managed = ManagedButtons();
    state.counters["buttons"] = kButtons;
    state.counters["draws_per_repaint"] = draws[0];
    state.counters["native_draws_per_repaint"] = draws[1];
    state.counters["managed_bytes_per_repaint"] = managedFrames > 0 ? double(managedBytes) / double(managedFrames) : 0.0;
    // The warm-up frames are in the sums too, one of each.
    const std::string mismatch = vexelbench::DifferentWork("device draws", drawSums[0], drawSums[1]);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(nativeTime, managedTime);
}
VEXEL_PEER_BENCHMARK(BM_RepaintOf150ManagedButtons)->Unit(benchmark::kMillisecond);

// The same 150 managed buttons placed by automatic layout, fifteen rows of ten in horizontal groups.
void DrawButtonsByLayout()
{
    for (int row = 0; row < kButtons / 10; ++row)
    {
        VexelEngine::GUILayout_BeginHorizontal(nullptr, nullptr, nullptr);
        for (int i = row * 10; i < row * 10 + 10; ++i)
            benchmark::DoNotOptimize(VexelEngine::GUILayout_Button_Style(nullptr, s_Managed.texts[i], s_Managed.style, nullptr, nullptr));
        VexelEngine::GUILayout_EndHorizontal(nullptr, nullptr);
    }
}

// One frame of a behaviour that uses automatic layout (its Layout event, then its Repaint) with the
// 150 buttons placed by GUILayout against the same buttons with their fixed rects, through the GUI
// manager in the same run (peer_ratio: the fixed rects' time over the layout's), with the managed
// bytes each frame allocates.
void BM_FrameOf150LayoutButtons(benchmark::State& state)
{
    GameObject* added = AddButtonsBehaviour(state, "LayoutButtons", true);
    if (added == nullptr)
        return;
    GameObject& gameObject = *added;
    GUIBenchWorld& world = World();
    void (*repaintDisplay)(int) = GetPlayerLoopHooks().IMGUIRenderDisplay;

    const uint32_t rootHandle = MakeManagedButtons(world);

    GfxDeviceGLES& device = *static_cast<GfxDeviceGLES*>(world.device);
    uint16_t frameIndex = 0;
    // Returns the frame's device draws.
    auto frame = [&](void (*onGUI)()) {
        s_OnGUIFunction = onGUI;
        device.AdvanceFrame(++frameIndex);
        device.BeginFrame();
        const int32_t before = device.GetFrameStats().drawBufferCalls;
        repaintDisplay(0);
        const int32_t draws = device.GetFrameStats().drawBufferCalls - before;
        device.EndFrame();
        device.GetApi().gl.glFinish();
        return uint64_t(draws);
    };
    frame(&DrawButtonsByLayout);
    frame(&DrawButtonsFromManagedCode);
    double layoutTime = 0.0, fixedTime = 0.0;
    size_t bytes[2] = {0, 0};
    uint64_t draws[2] = {0, 0};
    int64_t frames = 0;
    bool layoutFirst = true;
    for (auto _ : state)
    {
        for (int half = 0; half < 2; ++half)
        {
            const bool layoutTurn = (half == 0) == layoutFirst;
            const size_t bytesBefore = GCGetTotalAllocatedBytes();
            const Clock::time_point start = Clock::now();
            draws[layoutTurn ? 0 : 1] += frame(layoutTurn ? &DrawButtonsByLayout : &DrawButtonsFromManagedCode);
            (layoutTurn ? layoutTime : fixedTime) += Seconds(start);
            bytes[layoutTurn ? 0 : 1] += GCGetTotalAllocatedBytes() - bytesBefore;
        }
        ++frames;
        layoutFirst = !layoutFirst;
    }
    s_OnGUIFunction = nullptr;
    DestroyObjectHighLevel(&gameObject);
    GCHandleFree(rootHandle);
    s_Managed = ManagedButtons();
    state.counters["buttons"] = kButtons;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? double(bytes[0]) / double(frames) : 0.0;
    state.counters["fixed_managed_bytes_per_frame"] = frames > 0 ? double(bytes[1]) / double(frames) : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("device draws", draws[0], draws[1]);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(fixedTime, layoutTime);
}
VEXEL_PEER_BENCHMARK(BM_FrameOf150LayoutButtons)->Unit(benchmark::kMillisecond);

const GUIStyle& HudSkinStyle(VexelEngine::GUISkinStyleIndex index)
{
    auto* skin = static_cast<VexelEngine::GUISkin_Instance*>(GetGUIDefaultSkin()->GetInstance());
    return *static_cast<GUIStyle*>(skin->m_BuiltinStyles[index]->m_Handle);
}

// The panel's fixed-rect controls alone (box, label, button, text field), from a behaviour of the
// benchmark's own, over texts made once.
struct HudFixedTexts
{
    ManagedString* box = nullptr;
    ManagedString* label = nullptr;
    ManagedString* button = nullptr;
    ManagedString* field = nullptr;
};
HudFixedTexts s_HudFixed;
void DrawHudFixedControls()
{
    using namespace ShowcaseGui;
    auto rect = [](const Rectf& r) { return VexelEngine::Rect{r.x, r.y, r.width, r.height}; };
    VexelEngine::GUI_Box_Text(nullptr, rect(kBoxRect), s_HudFixed.box, nullptr);
    VexelEngine::GUI_Label_Text(nullptr, rect(kLabelRect), s_HudFixed.label, nullptr);
    benchmark::DoNotOptimize(VexelEngine::GUI_Button_Text(nullptr, rect(kButtonRect), s_HudFixed.button, nullptr));
    const Rectf field(kAreaRect.x + kFieldRectInArea.x, kAreaRect.y + kFieldRectInArea.y, kFieldRectInArea.width, kFieldRectInArea.height);
    s_HudFixed.field = VexelEngine::GUI_TextField(nullptr, rect(field), s_HudFixed.field, nullptr);
}

GUIContent HudText(const char* text)
{
    GUIContent content;
    content.text = UTF16String(text);
    return content;
}

void BM_RepaintOfTheHudPanel(benchmark::State& state)
{
    GUIBenchWorld& world = World();
    if (!world.ok || GetGUIDefaultSkin() == nullptr || GetPlayerLoopHooks().IMGUIRenderDisplay == nullptr)
    {
        state.SkipWithError("no GLES device on Mesa, no built-in skin or no GUI repaint hook");
        return;
    }
    const char* components[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(ShowcaseGui::kHudPanelName, components);
    gameObject.SetActive(false);
    if (AddComponent(gameObject, MonoBehaviour::kClassID, &HudPanelClass(), nullptr) == nullptr)
    {
        DestroyObjectHighLevel(&gameObject);
        state.SkipWithError("the HUD panel was not added");
        return;
    }
    gameObject.SetActive(true);
    void (*repaintDisplay)(int) = GetPlayerLoopHooks().IMGUIRenderDisplay;

    using namespace ShowcaseGui;
    using namespace VexelEngine;
    const GUIContent none;
    const GUIContent box = HudText(kBoxText), label = HudText(kLabelText), button = HudText(kButtonText), field = HudText(kFieldText),
                     title = HudText(kWindowTitle), windowButton = HudText(kWindowButtonText);
    const Rectf slider = SliderRect();
    const float thumbX = slider.x + (kSliderValue - kSliderStart) * (slider.width - kSliderThumbWidth) / (kSliderEnd - kSliderStart);
    const Rectf thumb(thumbX, slider.y, kSliderThumbWidth, slider.height);
    const Rectf fieldRect(kAreaRect.x + kFieldRectInArea.x, kAreaRect.y + kFieldRectInArea.y, kFieldRectInArea.width, kFieldRectInArea.height);
    const Rectf windowButtonRect(kWindowRect.x + kWindowButtonRect.x, kWindowRect.y + kWindowButtonRect.y, kWindowButtonRect.width,
                                 kWindowButtonRect.height);
    GlobalGUIState global;
    GUIState gui(0, global);
    // The panel's styles at its rects, in its order, each as its control draws it when idle.
    auto direct = [&]() {
        gui.GetEvent().type = InputEvent::kRepaint;
        gui.m_ClipState.Begin(gui, gui.GetEvent());
        HudSkinStyle(kSkinStyleBox).Draw(gui, kBoxRect, box, false, false, false, false);
        HudSkinStyle(kSkinStyleLabel).Draw(gui, kLabelRect, label, false, false, false, false);
        HudSkinStyle(kSkinStyleButton).Draw(gui, kButtonRect, button, false, false, false, false);
        HudSkinStyle(kSkinStyleHorizontalSlider).Draw(gui, slider, none, false, false, false, false);
        HudSkinStyle(kSkinStyleHorizontalSliderThumb).Draw(gui, thumb, none, false, false, false, false);
        HudSkinStyle(kSkinStyleTextField).Draw(gui, fieldRect, field, false, false, false, false);
        HudSkinStyle(kSkinStyleWindow).Draw(gui, kWindowRect, title, false, false, false, false);
        HudSkinStyle(kSkinStyleButton).Draw(gui, windowButtonRect, windowButton, false, false, false, false);
        gui.m_ClipState.End(gui, gui.GetEvent());
    };
    GfxDeviceGLES& device = *static_cast<GfxDeviceGLES*>(world.device);
    uint16_t frameIndex = 0;
    auto frame = [&](auto&& draw) {
        device.AdvanceFrame(++frameIndex);
        device.BeginFrame();
        const int32_t before = device.GetFrameStats().drawBufferCalls;
        draw();
        const int32_t draws = device.GetFrameStats().drawBufferCalls - before;
        device.EndFrame();
        device.GetApi().gl.glFinish();
        return uint64_t(draws);
    };
    auto repaint = [&]() { repaintDisplay(0); };
    // Warm-up: the panel's Awake texts, shaders, glyphs and the text cache.
    frame(repaint);
    frame(direct);
    double oursTime = 0.0, directTime = 0.0;
    uint64_t oursDraws = 0, directDraws = 0;
    size_t bytes = 0;
    int64_t repaints = 0;
    bool oursFirst = true;
    for (auto _ : state)
    {
        for (int half = 0; half < 2; ++half)
        {
            const bool oursTurn = (half == 0) == oursFirst;
            const size_t bytesBefore = GCGetTotalAllocatedBytes();
            const Clock::time_point start = Clock::now();
            if (oursTurn)
                oursDraws += frame(repaint);
            else
                directDraws += frame(direct);
            (oursTurn ? oursTime : directTime) += Seconds(start);
            if (oursTurn)
            {
                bytes += GCGetTotalAllocatedBytes() - bytesBefore;
                ++repaints;
            }
        }
        oursFirst = !oursFirst;
    }
    DestroyObjectHighLevel(&gameObject);

    // The fixed-rect controls alone allocate nothing once steady; the layout area's groups and the
    // window make their records each frame.
    size_t fixedBytes = 0;
    if (GameObject* fixed = AddButtonsBehaviour(state, "HudFixedControls", false))
    {
        ManagedArray* roots = NewManagedArray(ArrayClassOf(&::Object_Class), 4);
        const uint32_t rootHandle = GCHandleNew(roots, false);
        s_HudFixed.box = StringFromUtf8(kBoxText);
        s_HudFixed.label = StringFromUtf8(kLabelText);
        s_HudFixed.button = StringFromUtf8(kButtonText);
        s_HudFixed.field = StringFromUtf8(kFieldText);
        ArrayStoreReference(roots, 0, s_HudFixed.box);
        ArrayStoreReference(roots, 1, s_HudFixed.label);
        ArrayStoreReference(roots, 2, s_HudFixed.button);
        ArrayStoreReference(roots, 3, s_HudFixed.field);
        s_OnGUIFunction = &DrawHudFixedControls;
        frame(repaint);
        const size_t fixedBefore = GCGetTotalAllocatedBytes();
        constexpr int kFixedRepaints = 16;
        for (int i = 0; i < kFixedRepaints; ++i)
            frame(repaint);
        fixedBytes = (GCGetTotalAllocatedBytes() - fixedBefore) / kFixedRepaints;
        s_OnGUIFunction = nullptr;
        DestroyObjectHighLevel(fixed);
        GCHandleFree(rootHandle);
        s_HudFixed = HudFixedTexts();
    }
    state.counters["draws_per_repaint"] = repaints > 0 ? double(oursDraws) / double(repaints) : 0.0;
    state.counters["managed_bytes_per_repaint"] = repaints > 0 ? double(bytes) / double(repaints) : 0.0;
    state.counters["fixed_controls_managed_bytes_per_repaint"] = double(fixedBytes);
    const std::string mismatch = vexelbench::DifferentWork("device draws", oursDraws, directDraws);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(directTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_RepaintOfTheHudPanel)->Unit(benchmark::kMillisecond);
}

// The runtime (memory manager, main thread, static callbacks) comes up before anything of the
// engine runs, as in the player: the threads the world starts (the asynchronous reads) then get
// their temporary allocators.
int main(int argc, char** argv)
{
    RuntimeInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_World != nullptr && s_World->scripts)
    {
        DestroyIMGUIModule();
        ManagedRuntimeShutdown();
    }
    RuntimeCleanup();
    return 0;
}
