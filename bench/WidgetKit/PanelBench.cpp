// Rebuilding a kit panel of 200 sprites (the kit's geometry fill through the engine's script API and
// the hand-off to the dynamic mesh of its one batch) beside filling the same vertex, colour and
// texture-coordinate arrays directly from plain data in a loop and giving them, with the same
// triangles, to an engine mesh of its own, in the same run (peer_ratio: the direct side's time over
// the rebuild's). Each round sets the panel's alpha to the other of two values, so that every
// rebuild changes every colour and uploads, and the direct side fills the same colours. Both sides
// must give the same vertex count, the panel one upload a rebuild, and their meshes the same bytes
// (a checksum of each mesh's vertices, colours, uvs and indices); an unchanged frame of the kit
// must allocate nothing on the collector (managed_bytes_unchanged_frame) and upload nothing.
#include <chrono>
#include <cstring>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitPanelMesh.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

using namespace VexelEngine;

namespace
{
    using Clock = std::chrono::steady_clock;
    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    constexpr int kWidgets = 200;

    bool StartEngine()
    {
        static const bool started = [] {
            CurrentThread::RecordAsMainThread();
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            // The panel's mesh, its filter and renderer.
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
            VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage()}))
                return false;
            RegisterMeshInternalCalls();
            RegisterRendererInternalCalls();
            return true;
        }();
        return started;
    }

    // The plain data of one sprite, as the direct fill reads it.
    struct PlainWidget
    {
        float x, y, halfWidth, halfHeight;
        Color32 color;  // its alpha is the widget's own
    };
    constexpr float kRoundAlphas[2] = {0.5f, 1.0f};  // the panel starts at 1

    uint8_t ToByte(float value) { return uint8_t(value * 255.0f + 0.5f); }

    uint64_t Checksum(const void* bytes, size_t size, uint64_t hash)
    {
        const auto* data = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        return hash;
    }

    // What a mesh holds: its vertices, colours, uvs and the indices of its triangles.
    uint64_t ChecksumOf(const ::Mesh& mesh)
    {
        const size_t count = mesh.GetVertexCount();
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        positions.resize_uninitialized(count);
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        colors.resize_uninitialized(count);
        dynamic_array<Vector2f> uvs(kMemTempAlloc);
        uvs.resize_uninitialized(count);
        mesh.GetVertices(positions.data());
        mesh.GetColors32(colors.data());
        mesh.GetUVs(0, &uvs.data()->x, 2);
        uint64_t hash = 14695981039346656037ull;
        hash = Checksum(positions.data(), sizeof(Vector3f) * count, hash);
        hash = Checksum(colors.data(), sizeof(ColorRGBA32) * count, hash);
        hash = Checksum(uvs.data(), sizeof(Vector2f) * count, hash);
        const SubMesh sub = mesh.GetSubMeshCount() != 0 ? mesh.GetSubMesh(0, false) : SubMesh{};
        return sub.indexCount != 0 ? Checksum(mesh.GetSubMeshIndexData(0), sizeof(uint16_t) * sub.indexCount, hash) : hash;
    }

    // The same quads the kit writes for an unrotated, unscaled sprite without an atlas: corners
    // bottom-left, top-left, top-right, bottom-right, the whole texture.
    int32_t FillDirectly(const dynamic_array<PlainWidget>& widgets, float panelAlpha, dynamic_array<Vector3>& positions, dynamic_array<Color32>& colors,
                         dynamic_array<Vector2>& uvs)
    {
        positions.resize_uninitialized(widgets.size() * 4);
        colors.resize_uninitialized(widgets.size() * 4);
        uvs.resize_uninitialized(widgets.size() * 4);
        size_t at = 0;
        for (const PlainWidget& w : widgets)
        {
            const float xs[2] = {w.x - w.halfWidth, w.x + w.halfWidth}, ys[2] = {w.y - w.halfHeight, w.y + w.halfHeight};
            const int corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& corner : corners)
            {
                positions[at] = Vector3{xs[corner[0]], ys[corner[1]], 0.0f};
                colors[at] = Color32{w.color.r, w.color.g, w.color.b, ToByte(float(w.color.a) / 255.0f * panelAlpha)};
                uvs[at] = Vector2{float(corner[0]), float(corner[1])};
                ++at;
            }
        }
        return int32_t(at);
    }

    // The direct side's hand-off: the arrays and two triangles a quad to an engine mesh.
    void GiveToMesh(::Mesh& mesh, const dynamic_array<Vector3>& positions, const dynamic_array<Color32>& colors, const dynamic_array<Vector2>& uvs,
                    dynamic_array<uint32_t>& triangles)
    {
        const uint32_t count = uint32_t(positions.size());
        triangles.resize_uninitialized(count / 4 * 6);
        for (uint32_t quad = 0; quad < count / 4; ++quad)
        {
            const uint32_t b = quad * 4;
            const uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&triangles[quad * 6], six, sizeof(six));
        }
        mesh.SetVertices(reinterpret_cast<const Vector3f*>(positions.data()), count);
        mesh.SetColors32(reinterpret_cast<const ColorRGBA32*>(colors.data()), count);
        mesh.SetUVs(0, &uvs.data()->x, 2, count);
        mesh.SetSubMeshCount(1, true);
        mesh.SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        mesh.RecalculateBounds();
    }

    void BM_RebuildPanelOf200Sprites(benchmark::State& state)
    {
        if (!StartEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        IsWorldPlaying = true;
        auto* root = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(root, StringFromUtf8("Panel"), nullptr);
        auto* panel = static_cast<KitPanel_Instance*>(GameObject_AddComponent(root, TypeFromHandle(&KitPanel_Class), nullptr));
        dynamic_array<PlainWidget> plain(kMemTempAlloc);
        for (int i = 0; i < kWidgets; ++i)
        {
            auto* child = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(child, StringFromUtf8("Box"), nullptr);
            Transform_set_parent(WidgetKit::TransformOf(child), WidgetKit::TransformOf(root), nullptr);
            // Whole numbers, so that the kit's matrix product gives the same floats as the sums.
            const Vector3 position{float(i % 20) * 24.0f, float(i / 20) * -24.0f, 0.0f};
            Transform_set_localPosition(WidgetKit::TransformOf(child), position, nullptr);
            auto* sprite = static_cast<KitSprite_Instance*>(GameObject_AddComponent(child, TypeFromHandle(&KitSprite_Class), nullptr));
            if (sprite == nullptr)
            {
                state.SkipWithError("the kit's sprite was not added");
                return;
            }
            KitWidget_set_depth(sprite, i, nullptr);
            KitWidget_set_width(sprite, 20 + (i % 3) * 2, nullptr);
            KitWidget_set_height(sprite, 16, nullptr);
            const Color color{float(i % 5) / 4.0f, 0.5f, 1.0f, 1.0f};
            KitWidget_set_color(sprite, color, nullptr);
            plain.push_back(PlainWidget{position.x, position.y, float(sprite->width) * 0.5f, float(sprite->height) * 0.5f,
                                        Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}});
        }
        dynamic_array<Vector3> positions(kMemTempAlloc);
        dynamic_array<Color32> colors(kMemTempAlloc);
        dynamic_array<Vector2> uvs(kMemTempAlloc);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        auto* directMesh = static_cast<::Mesh*>(Object::Produce(::Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        directMesh->SetDefaultValues();
        directMesh->MarkDynamic();

        // Warm-up, and the frame where nothing changed.
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
        const size_t before = GCGetTotalAllocatedBytes();
        const int32_t uploadsBefore = panel->uploadCount;
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
        const size_t unchangedBytes = GCGetTotalAllocatedBytes() - before;
        const int32_t unchangedUploads = panel->uploadCount - uploadsBefore;

        double oursTime = 0.0, directTime = 0.0;
        uint64_t oursVertices = 0, directVertices = 0, oursSum = 0, directSum = 0, rounds = 0;
        const int32_t uploadsBeforeRounds = panel->uploadCount;
        bool oursFirst = true;
        for (auto _ : state)
        {
            const float alpha = kRoundAlphas[rounds % 2];
            for (int half = 0; half < 2; ++half)
            {
                const bool oursTurn = (half == 0) == oursFirst;
                const Clock::time_point start = Clock::now();
                if (oursTurn)
                {
                    KitPanel_set_alpha(panel, alpha, nullptr);
                    KitPanel_Rebuild(panel, nullptr);
                    oursVertices += uint64_t(panel->vertexCount);
                }
                else
                {
                    directVertices += uint64_t(FillDirectly(plain, alpha, positions, colors, uvs));
                    GiveToMesh(*directMesh, positions, colors, uvs, triangles);
                }
                (oursTurn ? oursTime : directTime) += Seconds(start);
            }
            oursFirst = !oursFirst;
            ++rounds;
        }
        const uint64_t roundUploads = uint64_t(panel->uploadCount - uploadsBeforeRounds);
        // One texture (none): one batch, whose arrays are exactly as long as its quads, so both
        // meshes hold the same vertices.
        auto* batch = panel->batches != nullptr && List_get_Count(panel->batches) == 1
                          ? static_cast<KitPanelBatch_Instance*>(List_get_Item<ManagedObjectHeader*>(panel->batches, 0))
                          : nullptr;
        auto* panelMesh = batch != nullptr && WidgetKit::Alive(batch->mesh)
                              ? static_cast<::Mesh*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(batch->mesh)))
                              : nullptr;
        oursSum = panelMesh != nullptr ? ChecksumOf(*panelMesh) : 0;
        directSum = ChecksumOf(*directMesh);
        KitTestDriver::ReleaseClock();
        Object_DestroyImmediate(nullptr, root, nullptr);
        Object::DeleteObject(directMesh);

        state.counters["widgets"] = kWidgets;
        state.counters["managed_bytes_unchanged_frame"] = double(unchangedBytes);
        std::string mismatch = vexelbench::DifferentWork("vertices", oursVertices, directVertices);
        if (mismatch.empty())
            mismatch = vexelbench::DifferentWork("uploads (one a rebuild)", roundUploads, rounds);
        if (mismatch.empty() && panelMesh == nullptr)
            mismatch = "the panel has no single batch mesh";
        if (mismatch.empty())
            mismatch = vexelbench::DifferentWork("checksum of the meshes", oursSum, directSum);
        if (mismatch.empty() && unchangedBytes != 0)
            mismatch = "an unchanged frame allocated " + std::to_string(unchangedBytes) + " bytes on the collector";
        if (mismatch.empty() && unchangedUploads != 0)
            mismatch = "an unchanged frame uploaded the panel's mesh " + std::to_string(unchangedUploads) + " times";
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(directTime, oursTime);
    }
    VEXEL_PEER_BENCHMARK(BM_RebuildPanelOf200Sprites)->Unit(benchmark::kMicrosecond);
}

// The runtime comes up before the engine and goes down after the rows ran.
int main(int argc, char** argv)
{
    RuntimeInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ManagedRuntimeIsRunning())
        ManagedRuntimeShutdown();
    RuntimeCleanup();
    return 0;
}
