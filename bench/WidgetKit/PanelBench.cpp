// Rebuilding a kit panel of 200 sprites (the kit's geometry fill through the engine's script API)
// beside filling the same vertex, colour and texture-coordinate arrays directly from plain data in
// a loop, in the same run (peer_ratio: the direct fill's time over the rebuild's). Both sides must
// give the same vertex count and the same bytes (a checksum); an unchanged frame of the kit must
// allocate nothing on the collector (managed_bytes_unchanged_frame).
#include <chrono>
#include <cstring>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Objects/Object.h"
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
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            return StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage()});
        }();
        return started;
    }

    // The plain data of one sprite, as the direct fill reads it.
    struct PlainWidget
    {
        float x, y, halfWidth, halfHeight;
        Color32 color;
    };

    uint8_t ToByte(float value) { return uint8_t(value * 255.0f + 0.5f); }

    uint64_t Checksum(const void* bytes, size_t size, uint64_t hash)
    {
        const auto* data = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        return hash;
    }

    uint64_t ChecksumOf(const Vector3* positions, const Color32* colors, const Vector2* uvs, int32_t count)
    {
        uint64_t hash = 14695981039346656037ull;
        hash = Checksum(positions, sizeof(Vector3) * size_t(count), hash);
        hash = Checksum(colors, sizeof(Color32) * size_t(count), hash);
        return Checksum(uvs, sizeof(Vector2) * size_t(count), hash);
    }

    // The same quads the kit writes for an unrotated, unscaled sprite without an atlas: corners
    // bottom-left, top-left, top-right, bottom-right, the whole texture.
    int32_t FillDirectly(const dynamic_array<PlainWidget>& widgets, dynamic_array<Vector3>& positions, dynamic_array<Color32>& colors,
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
                colors[at] = w.color;
                uvs[at] = Vector2{float(corner[0]), float(corner[1])};
                ++at;
            }
        }
        return int32_t(at);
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

        // Warm-up, and the frame where nothing changed.
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
        const size_t before = GCGetTotalAllocatedBytes();
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
        const size_t unchangedBytes = GCGetTotalAllocatedBytes() - before;

        double oursTime = 0.0, directTime = 0.0;
        uint64_t oursVertices = 0, directVertices = 0, oursSum = 0, directSum = 0;
        bool oursFirst = true;
        for (auto _ : state)
        {
            for (int half = 0; half < 2; ++half)
            {
                const bool oursTurn = (half == 0) == oursFirst;
                const Clock::time_point start = Clock::now();
                if (oursTurn)
                {
                    KitPanel_Rebuild(panel, nullptr);
                    oursVertices += uint64_t(panel->vertexCount);
                }
                else
                    directVertices += uint64_t(FillDirectly(plain, positions, colors, uvs));
                (oursTurn ? oursTime : directTime) += Seconds(start);
            }
            oursFirst = !oursFirst;
        }
        oursSum = ChecksumOf(panel->vertices->Data<Vector3>(), panel->colors->Data<Color32>(), panel->uvs->Data<Vector2>(), panel->vertexCount);
        directSum = ChecksumOf(positions.data(), colors.data(), uvs.data(), int32_t(positions.size()));
        KitTestDriver::ReleaseClock();
        Object_DestroyImmediate(nullptr, root, nullptr);

        state.counters["widgets"] = kWidgets;
        state.counters["managed_bytes_unchanged_frame"] = double(unchangedBytes);
        std::string mismatch = vexelbench::DifferentWork("vertices", oursVertices, directVertices);
        if (mismatch.empty())
            mismatch = vexelbench::DifferentWork("checksum of the arrays", oursSum, directSum);
        if (mismatch.empty() && unchangedBytes != 0)
            mismatch = "an unchanged frame allocated " + std::to_string(unchangedBytes) + " bytes on the collector";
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
