// The share sheet in the player data. "share-probe": the cube data's level0 (the cube scene and
// its "Main Camera", background blue) whose script manager opens "Game.dll", with the object
// "Diffusion" holding the game's ShareSheet (kShareProbeText, kShareProbeUrl, mask 6) and
// ShareTrigger (naming the sheet), and the PNG kShareProbeImageName (kShareProbeImageWidth by
// kShareProbeImageHeight) in the streaming-assets folder "Raw". The two scripts sit at path ids 2
// and 3 of the global managers' assets, listed in their preload data. In the "game" data the
// object "Diffusion" holds a ShareSheet alone (script at kShareSheetGamePathID) and the session's
// shareSheet field names it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

constexpr const char* kShareProbeText = "Sharing from the share probe";
constexpr const char* kShareProbeUrl = "vexel.example/probe";
constexpr int32_t kShareProbeMask = 6;
constexpr const char* kShareProbeImageName = "share_probe.png";
constexpr int32_t kShareProbeImageWidth = 48;
constexpr int32_t kShareProbeImageHeight = 32;
constexpr int64_t kShareSheetGamePathID = 41;

class ShareContent
{
public:
    ShareContent(ContentIdentifiers& identifiers, bool withTrigger) : m_Identifiers(identifiers), m_WithTrigger(withTrigger) {}
    ~ShareContent();
    ShareContent(const ShareContent&) = delete;
    ShareContent& operator=(const ShareContent&) = delete;

    // The scripts (the sheet, then the trigger when there is one) from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // "Diffusion" and its components; a new root is appended to roots (the caller destroys it).
    // With a session object (the game data) its script component's shareSheet names the sheet.
    // The session's own further field values (after its share sheet, in its field order) come
    // with it: a component's fields are written once.
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, GameObject* session,
                         ScriptFieldValues sessionFields = {});
    void SetFields(SerializedFileWriter& writer) const;
    // The probe's PNG under <folder>/Raw.
    static bool WriteStreamingAssets(const std::string& folder);

private:
    ContentIdentifiers& m_Identifiers;
    bool m_WithTrigger;
    Object* m_SheetScript = nullptr;
    Object* m_TriggerScript = nullptr;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
