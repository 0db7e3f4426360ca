#include "tests/Player/Host/TextCacheScenario.h"
#include <cstdio>
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
    // One generator for the text in the built-in font.
    void LayOut(const char* text)
    {
        GetTextMeshGenerator(UTF16String(text), nullptr, 0, TextMeshGenerator::kAlignmentFromAnchor, false, false, ColorRGBA32(255, 255, 255, 255),
                             0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    }

    bool LoadLevel(const PlayerHostServices& host, int index, int mode)
    {
        SceneLoadRequest request;
        if (!GetRuntimeSceneManager().ResolveSceneLoadRequest(nullptr, index, request))
        {
            host.check(false, "the level is in the build");
            return false;
        }
        GetRuntimeSceneManager().LoadScene(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(), nullptr,
                                           request.buildIndex, mode);
        return true;
    }
}

int TextCacheScenario(const std::string& data, const PlayerHostServices& host)
{
    if (!host.startPlayer(data))
        return 1;
    PlayerStartFirstScene();
    // A level change (a single-mode load) runs the after-load step that flushes the cache; an
    // additive load adds a scene and leaves the loaded level's texts alone.
    const struct
    {
        int level, mode;
        const char* what;
        size_t kept;
    } loads[] = {{1, kLoadSceneSingle, "single", 0}, {2, kLoadSceneAdditive, "additive", 1}};
    for (const auto& load : loads)
    {
        FlushTextMeshGenerators();
        LayOut(load.what);
        const size_t before = GetTextMeshGeneratorCount();
        if (!LoadLevel(host, load.level, load.mode))
            break;
        const size_t after = GetTextMeshGeneratorCount();
        host.check(before == 1 && after == load.kept, "a level change empties the text generators' cache, an additive load keeps it");
        std::printf("text-cache: level %d %s: %zu generators before, %zu after\n", load.level, load.what, before, after);
    }
    host.stopPlayer();
    return 0;
}
