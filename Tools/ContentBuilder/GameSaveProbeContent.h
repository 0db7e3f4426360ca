// The "game" data's save probe: "Driven.SaveProbe" (Tools/VexelPlayer/SaveProbe.h) on its own root
// of level0, which on its key loads, persists and syncs the save through the platform services.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// Among the global managers' assets.
constexpr int64_t kSaveProbeScriptPathID = 64;

class GameSaveProbeContent
{
public:
    explicit GameSaveProbeContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~GameSaveProbeContent();
    GameSaveProbeContent(const GameSaveProbeContent&) = delete;
    GameSaveProbeContent& operator=(const GameSaveProbeContent&) = delete;

    bool MakeAssets(const std::string& assetsFile);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_ProbeScript = nullptr;
};
