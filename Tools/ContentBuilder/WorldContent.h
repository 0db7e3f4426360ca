// The built-in worlds of the game's data (BuiltInWorldXml.h) as text assets of the resources under
// the built-in prefix, and with the probes (the "game" fixture) the probe that loads them in the
// player: the script "Driven.WorldProbe" on a root object of level0 (Tools/VexelPlayer/WorldProbe.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/BuiltInWorldXml.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// The path id of the world probe's script among the global managers' assets.
constexpr int64_t kWorldProbeScriptPathID = 42;

class WorldContent
{
public:
    // laneWall: main world 1 with the wall in its lane, maybe under a roof (BuiltInWorldDocuments); probes: the world probe too.
    WorldContent(ContentIdentifiers& identifiers, LaneWall::Mode laneWall, bool probes) : m_Identifiers(identifiers), m_LaneWall(laneWall), m_Probes(probes) {}
    ~WorldContent();
    WorldContent(const WorldContent&) = delete;
    WorldContent& operator=(const WorldContent&) = delete;

    // The text assets, placed in the assets file from firstPathID on, and the probe's script at
    // its own id; answers the next free id after the worlds, or -1 when the probe's script is not made.
    int64_t MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // Lists every world under its resource path.
    void FillResources(Object& resourceManager) const;
    // The probe's object, when there are probes; new roots are appended to roots (the caller destroys them).
    bool AddProbe(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    ContentIdentifiers& m_Identifiers;
    LaneWall::Mode m_LaneWall;
    bool m_Probes;
    std::vector<Object*> m_Assets;
    Object* m_ProbeScript = nullptr;
};
