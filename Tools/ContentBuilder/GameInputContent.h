// The "game" data's input settings: beside the engine's default axes, the engine axes the game's
// input binder reads: axes 1 to 10 of controllers 1 to 4 ("Pad<j>Axis<k>") and of any controller
// ("PadAnyAxis<k>"), fed by the shell's controller samples without a dead zone of their own (the
// binder applies its own), and the further axes its calibration snapshot names. The mouse axes are
// among the defaults.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// The path id of the probe's script among the global managers' assets.
constexpr int64_t kInputBinderProbeScriptPathID = 40;

// Adds the axes when the manager is the input manager; false otherwise.
bool FillGameInputAxes(Object& manager);

// The "game" data's input-binding probe: the script "Driven.InputBinderProbe" on a root object of
// level0 (Tools/VexelPlayer/InputBinderProbe.h).
class GameInputProbeContent
{
public:
    explicit GameInputProbeContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~GameInputProbeContent();
    GameInputProbeContent(const GameInputProbeContent&) = delete;
    GameInputProbeContent& operator=(const GameInputProbeContent&) = delete;

    bool MakeAssets(const std::string& assetsFile);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Script = nullptr;
};
