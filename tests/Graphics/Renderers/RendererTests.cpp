// The renderer base: sorting keys, entering the renderer scene through the pending list and
// leaving it at once, the visibility notices, material slots and subset indices, the property
// block, and the script calls of VexelEngine.Renderer.
#include <functional>
#include <string>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
using RendererTest::RendererFixture;

// The enabled flag without SetEnabled, as a loaded stream leaves it before the renderer wakes.
struct EnabledFlag : MeshRenderer
{
    static uint8_t Renderer::*Member() { return &EnabledFlag::m_Enabled; }
};

// The object events a renderer raises, in order, with an optional action on each.
struct EventLog
{
    std::vector<int> codes;
    std::function<void(int)> onEvent;
    static void Record(void* userData, Object*, int code)
    {
        EventLog& log = *static_cast<EventLog*>(userData);
        log.codes.push_back(code);
        if (log.onEvent)
            log.onEvent(code);
    }
};

ManagedObjectHeader* RendererScript(Object& object) { return static_cast<ManagedObjectHeader*>(GetManagedWrapper(&object)); }

void MakeVisible(Renderer& renderer)
{
    const int32_t handle = renderer.GetSceneHandle();
    GetRendererScene().NotifyVisible(nullptr, 0, &handle, 1);
}

TEST(RendererSorting, KeyPacksLayerThenOrderForUnsignedComparison)
{
    struct Case
    {
        int16_t layer, order;
        uint32_t key;
    };
    for (const Case& c : {Case{0, 0, 0x80008000u}, Case{-1, 0, 0x7FFF8000u}, Case{0, -32768, 0x80000000u}, Case{0, 32767, 0x8000FFFFu},
                          Case{1, -32768, 0x80010000u}, Case{-32768, -32768, 0x00000000u}})
        EXPECT_EQ(Renderer::ComputeSortingKey(c.layer, c.order), c.key) << c.layer << " " << c.order;
    // Layer first: the lowest order of layer 1 sorts after the highest of layer 0.
    EXPECT_GT(Renderer::ComputeSortingKey(1, -32768), Renderer::ComputeSortingKey(0, 32767));
    EXPECT_LT(Renderer::ComputeSortingKey(-1, 32767), Renderer::ComputeSortingKey(0, -32768));
}

TEST_F(RendererFixture, SortingOrderKeepsTheKeyAndTheScriptCallTruncates)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    EXPECT_EQ(renderer.m_SortingKey, 0x80008000u);
    renderer.m_SortingKey = 0x12345678u;
    renderer.SetSortingOrder(0);  // unchanged order: the key is left alone
    EXPECT_EQ(renderer.m_SortingKey, 0x12345678u);
    renderer.SetSortingOrder(5);
    EXPECT_EQ(renderer.m_SortingKey, 0x80008005u);

    RendererScriptBindings::set_sortingOrder(RendererScript(renderer), 40000);
    EXPECT_EQ(renderer.GetSortingOrder(), -25536);
    EXPECT_EQ(RendererScriptBindings::get_sortingOrder(RendererScript(renderer)), -25536);
    EXPECT_EQ(renderer.m_SortingKey, Renderer::ComputeSortingKey(0, -25536));
}

TEST_F(RendererFixture, EntersTheSceneOnlyThroughThePendingUpdate)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    EXPECT_TRUE(renderer.IsPendingRegistration());
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdatePendingRenderers(false);
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsPendingRegistration());
    EXPECT_EQ(GetRendererScene().GetNodes()[renderer.GetSceneHandle()].renderer, static_cast<BaseRenderer*>(&renderer));
}

TEST_F(RendererFixture, DisablingAVisibleRendererLeavesAtOnceAndEnablingWaits)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    Renderer::UpdatePendingRenderers(true);
    ASSERT_TRUE(renderer.IsInScene());
    EventLog log;
    renderer.AddEvent(&EventLog::Record, &log);
    MakeVisible(renderer);
    EXPECT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(log.codes, std::vector<int>{kObjectEventBecameVisible});

    log.codes.clear();
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    // The became-invisible notice (message, then event 1), then the leaving event 1.
    EXPECT_EQ(log.codes, (std::vector<int>{kObjectEventBecameInvisible, kObjectEventBecameInvisible}));
    EXPECT_FALSE(renderer.IsPendingRegistration());

    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_TRUE(renderer.IsPendingRegistration());
    Renderer::UpdatePendingRenderers(true);
    EXPECT_TRUE(renderer.IsInScene());
    renderer.RemoveEvent(&EventLog::Record, &log);
}

TEST_F(RendererFixture, RendererOfAnInactiveGameObjectIsNeverRegistered)
{
    GameObject& gameObject = MakeMeshObject();
    MeshRenderer& renderer = RendererOf(gameObject);
    gameObject.SetActive(false);
    EXPECT_FALSE(renderer.IsPendingRegistration());
    for (bool enabled : {true, false, true})
    {
        renderer.SetEnabled(enabled);
        renderer.SetRenderable(true);
        renderer.AwakeAfterLoad(0);
        Renderer::UpdatePendingRenderers(true);
        EXPECT_FALSE(renderer.IsInScene());
    }
    // A renderer added to an inactive object stays out too; the first enters once it is active.
    GameObject& empty = Make({});
    empty.SetActive(false);
    MeshRenderer& added = *static_cast<MeshRenderer*>(AddComponent(empty, MeshRenderer::kClassID, nullptr, nullptr));
    Renderer::UpdatePendingRenderers(true);
    EXPECT_FALSE(added.IsInScene());
    gameObject.SetActive(true);
    Renderer::UpdatePendingRenderers(true);
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererFixture, DeactivatingLeavesTheSceneAndDeletingNeverLeavesANodeBehind)
{
    GameObject& first = MakeMeshObject();
    GameObject& second = MakeMeshObject();
    Renderer::UpdatePendingRenderers(true);
    const size_t before = GetRendererScene().GetRendererCount();
    first.SetActive(false);
    EXPECT_FALSE(RendererOf(first).IsInScene());
    EXPECT_EQ(GetRendererScene().GetRendererCount(), before - 1);
    // Taken off its game object and deleted directly, without the destroy path's deactivation.
    MeshRenderer& renderer = RendererOf(second);
    second.RemoveComponentAtIndex(size_t(second.GetComponentIndex(&renderer)));
    Object::DeleteObject(&renderer);
    EXPECT_EQ(GetRendererScene().GetRendererCount(), before - 2);
    for (size_t i = 0; i < GetRendererScene().GetRendererCount(); ++i)
        EXPECT_NE(GetRendererScene().GetNodes()[i].renderer, nullptr);
}

TEST_F(RendererFixture, RenderersQueuedAfterTheWalkEndWaitForTheDeferredList)
{
    GameObject& leaving = MakeMeshObject();
    GameObject& late = MakeMeshObject();
    GameObject& doomed = MakeMeshObject();
    Renderer::UpdatePendingRenderers(true);
    MeshRenderer& leavingRenderer = RendererOf(leaving);
    MeshRenderer& lateRenderer = RendererOf(late);
    lateRenderer.SetEnabled(false);
    MakeVisible(leavingRenderer);

    // The leaving renderer is the only pending one: its became-invisible event, raised while the
    // walk handles it, queues another renderer behind the walk's end.
    leavingRenderer.*EnabledFlag::Member() = 0;
    leavingRenderer.SetPendingRegistration(true);
    EventLog log;
    log.onEvent = [&](int code) {
        if (code == kObjectEventBecameInvisible && !lateRenderer.GetEnabled())
            lateRenderer.SetEnabled(true);
    };
    leavingRenderer.AddEvent(&EventLog::Record, &log);
    Renderer::UpdatePendingRenderers(false);
    EXPECT_FALSE(leavingRenderer.IsInScene());
    EXPECT_FALSE(lateRenderer.IsInScene());
    EXPECT_TRUE(lateRenderer.IsPendingRegistration());
    Renderer::UpdatePendingRenderers(false);  // culling's update leaves the deferred ones
    EXPECT_FALSE(lateRenderer.IsInScene());
    Renderer::UpdatePendingRenderers(true);
    EXPECT_TRUE(lateRenderer.IsInScene());

    // The event destroys the renderer that follows on the list: the walk goes on safely.
    leavingRenderer.SetEnabled(true);
    Renderer::UpdatePendingRenderers(true);
    MakeVisible(leavingRenderer);
    leavingRenderer.*EnabledFlag::Member() = 0;
    leavingRenderer.SetPendingRegistration(true);
    RendererOf(doomed).SetPendingRegistration(true);
    lateRenderer.SetPendingRegistration(true);
    log.onEvent = [&](int code) {
        if (code == kObjectEventBecameInvisible && PPtr<GameObject>(doomed.GetInstanceID()).Get() != nullptr)
            DestroyObjectHighLevel(&doomed);
    };
    Renderer::UpdatePendingRenderers(true);
    EXPECT_FALSE(leavingRenderer.IsInScene());
    EXPECT_TRUE(lateRenderer.IsInScene());
    EXPECT_FALSE(lateRenderer.IsPendingRegistration());
    leavingRenderer.RemoveEvent(&EventLog::Record, &log);
}

TEST_F(RendererFixture, MaterialSlotsGrowAndSubsetIndicesFollow)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    EXPECT_EQ(renderer.GetMaterialCount(), 1);  // Reset gives one slot
    Vexel::Material* shared = Vexel::Material::CreateMaterial(nullptr, 0);
    ASSERT_NE(shared, nullptr);
    renderer.SetMaterial(shared->GetInstanceID(), 0);

    LogCapture capture;
    Vexel::Material* instance = renderer.GetInstantiatedMaterial(3, 0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(renderer.GetMaterialCount(), 4);
    EXPECT_EQ(renderer.GetMaterialID(0), shared->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialID(1), 0);
    EXPECT_EQ(renderer.GetMaterialID(2), 0);
    EXPECT_EQ(renderer.GetMaterialID(3), instance->GetInstanceID());
    EXPECT_EQ(instance->GetOwnerRenderer(), renderer.GetInstanceID());
    EXPECT_NE(std::string(instance->GetName()).find(" (Instance)"), std::string::npos);
    // The renderer's own instance comes back as it is.
    EXPECT_EQ(renderer.GetInstantiatedMaterial(3, 0), instance);
    EXPECT_EQ(renderer.GetMaterialCount(), 4);

    // Subset indices: made on first store, out-of-range stores ignored, resized with the slots.
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(5, 7);
    EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()), (std::vector<uint32_t>{0, 1}));
    renderer.SetSubsetIndex(1, 9);
    renderer.SetMaterialCount(4);
    EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()), (std::vector<uint32_t>{0, 9, 2, 3}));
    renderer.SetMaterialCount(2);
    renderer.SetMaterialCount(6);
    EXPECT_EQ(renderer.GetSubsetIndices()[4], 4u);
    EXPECT_EQ(renderer.GetSubsetIndices()[5], 5u);
    EXPECT_EQ(renderer.GetSubMeshIndex(1), 9);
    renderer.ClearSubsetIndices();
    EXPECT_EQ(renderer.GetSubMeshIndex(1), 1);
    Object::DeleteObject(instance);
    Object::DeleteObject(shared);
}

TEST_F(RendererFixture, ScriptMaterialCallsSetSlotsAndRefuseANullArray)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    Vexel::Material* a = Vexel::Material::CreateMaterial(nullptr, 0);
    Vexel::Material* b = Vexel::Material::CreateMaterial(nullptr, 0);
    ManagedObjectHeader* self = RendererScript(renderer);

    renderer.SetMaterialCount(0);
    EXPECT_EQ(RendererScriptBindings::get_sharedMaterial(self), nullptr);
    RendererScriptBindings::set_material(self, RendererScript(*a));
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    renderer.SetMaterialCount(3);
    RendererScriptBindings::set_sharedMaterial(self, RendererScript(*b));
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterialID(0), b->GetInstanceID());
    EXPECT_EQ(RendererScriptBindings::get_sharedMaterial(self), RendererScript(*b));

    ManagedObjectHeader* gone = RendererScript(*Vexel::Material::CreateMaterial(nullptr, 0));
    Object::DeleteObject(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(gone)));
    ManagedArray* array = ScriptingArrayNew(GetScriptingManager().ClassIDToScriptingClass(Vexel::Material::kClassID), sizeof(void*), 3);
    ScriptingArraySetRef(array, 0, static_cast<ScriptingObject>(RendererScript(*a)));
    ScriptingArraySetRef(array, 2, static_cast<ScriptingObject>(gone));
    RendererScriptBindings::set_sharedMaterials(self, array);
    ASSERT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterialID(0), a->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialID(1), 0);
    EXPECT_EQ(renderer.GetMaterialID(2), 0);  // a destroyed material gives an empty slot

    ManagedException* raised = ClassLibraryTests::Catch([&] { RendererScriptBindings::set_sharedMaterials(self, nullptr); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(ClassLibraryTests::ClassName(raised), "System.NullReferenceException");
    EXPECT_EQ(ClassLibraryTests::Utf8(raised->message), "material array is null");
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterialID(0), a->GetInstanceID());

    RendererScriptBindings::set_castShadows(self, 0);
    EXPECT_EQ(renderer.m_CastShadows, 0);
    RendererScriptBindings::set_shadowCastingMode(self, 3);
    EXPECT_EQ(renderer.m_CastShadows, 3);
    RendererScriptBindings::set_enabled(self, 2);
    EXPECT_EQ(RendererScriptBindings::get_enabled(self), 1);
    Object::DeleteObject(a);
    Object::DeleteObject(b);
}

TEST_F(RendererFixture, WritablePropertySheetIsPrivateToTheRenderer)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    ShaderPropertySheet& first = renderer.GetWritablePropertySheet();
    EXPECT_EQ(&renderer.GetWritablePropertySheet(), &first);
    // A node in flight shares the sheet: the next write goes to a copy, the node keeps its own.
    first.Retain();
    ShaderPropertySheet& copy = renderer.GetWritablePropertySheet();
    EXPECT_NE(&copy, &first);
    EXPECT_EQ(first.GetRefCount(), 1);
    first.Release();
    renderer.ClearPropertyBlock();
    EXPECT_EQ(renderer.m_CustomProperties, nullptr);
}
}
