// One player-loop frame on the started player: the generated cube data loaded through the full
// start-up with the null graphics device, "level0" in memory, then frames until the benchmark is
// done, with and without 1,000 extra game objects carrying transforms in the scene.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Tools/BuildPaths/BuildPaths.h"

namespace
{
    GfxDevice* CreateNullDevice(int32_t renderer) { return VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, GfxDeviceRenderer(renderer)); }

    bool StartPlayer()
    {
        const std::string data = VEXEL_PLAYER_CUBE_DATA_DIR;
        const char* arguments[] = {"player_frame_bench"};
        // The cube data's metadata file holds the engine script assembly's rows.
        RegisterScriptApiMetadata();
        if (!InitializeScriptingRuntime(JoinPath(data, "Managed").c_str(), data.c_str(), 1, arguments))
            return false;
        if (!PlayerInitEngineNoGraphics(data.c_str(), JoinPath(data, "..").c_str()))
            return false;
        SetGfxRenderingAPIQuery([]() -> int32_t { return 3; });
        SetGfxDeviceFactory(&CreateNullDevice);
        if (CreateGfxDevice(0) == nullptr || !PlayerInitEngineGraphics())
            return false;
        PlayerStartFirstScene();
        return true;
    }

    void BM_PlayerFrameOnLoadedLevel(benchmark::State& state)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        std::vector<GameObject*> extra;
        for (int i = 0; i < state.range(0); ++i)
            extra.push_back(&CreateGameObject("Extra", kTransformOnly));
        for (auto _ : state)
            PlayerLoop(kPlayerLoopHeadless, true, nullptr);
        for (GameObject* gameObject : extra)
            DestroyObjectHighLevel(gameObject, 0);
    }
    BENCHMARK(BM_PlayerFrameOnLoadedLevel)->Arg(0)->Arg(1000);
}

int main(int argc, char** argv)
{
    InstallPlayerRuntimeHooks();
    RuntimeInitialize();
    int status = 1;
    if (StartPlayer())
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    PlayerCleanup(true);
    DestroyGfxDeviceForTests();
    RuntimeCleanup();
    return status;
}
