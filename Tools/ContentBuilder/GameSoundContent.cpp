#include "Tools/ContentBuilder/GameSoundContent.h"
#include <cmath>
#include <cstdio>
#include "Game/GameImage.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/AudioContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include "Tools/VexelPlayer/SoundProbe.h"

GameSoundContent::~GameSoundContent()
{
    for (Object* asset : {m_PlayerScript, m_ProbeScript})
        if (asset != nullptr)
            Object::DeleteObject(asset);
    for (AudioClip* clip : m_Clips)
        Object::DeleteObject(clip);
}

bool GameSoundContent::MakeAssets(const std::string& assetsFile)
{
    m_PlayerScript = MakeScript("", "SoundPlayer", kGameAssembly);
    if (m_PlayerScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_PlayerScript->GetInstanceID(), "sharedassets0.assets", kSoundPlayerScriptPathID);
    if (!m_Probes)
        return true;
    m_ProbeScript = MakeScript("Driven", "SoundProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kSoundProbeScriptPathID);
    return true;
}

void GameSoundContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, kSoundProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

bool GameSoundContent::AddSharedAssets(SerializedFileWriter& writer, const std::string& folder)
{
    if (m_PlayerScript == nullptr)
        return false;
    std::vector<uint8_t> file;
    for (const GameSound::Clip& clip : GameSound::kClips)
    {
        const float frequency = float(clip.cycles) * float(GameSound::kRate) / float(clip.frames);
        std::vector<int16_t> pcm;
        for (float sample : AudioContent::Tone(frequency, clip.frames, GameSound::kRate, GameSound::kToneAmplitude))
            pcm.push_back(int16_t(std::lround(sample * 32767.0f)));
        const std::vector<uint8_t> bytes = WriteSoundBank({MakePcm16Entry(pcm, 1, GameSound::kRate)});
        file.resize((file.size() + 15) & ~size_t(15), 0);
        m_Clips.push_back(AudioContent::MakeBankClip(clip.name, GameSound::kRate, clip.frames, 0, file.size(), bytes.size()));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    const std::string path = JoinPath(folder, AudioContent::ResourceName());
    if (!WriteBytesToFile(file.data(), file.size(), path))
    {
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
        return false;
    }
    writer.AddObject(*m_PlayerScript, kSoundPlayerScriptPathID);
    // The game's clips from the script's next id on, the worlds' music and the turn clips in
    // ranges of their own.
    for (size_t i = 0; i < m_Clips.size(); ++i)
        writer.AddObject(*m_Clips[i], i < size_t(GameSound::kFirstWorldTheme) ? kSoundPlayerScriptPathID + 1 + int64_t(i)
                                      : i < size_t(GameSound::kSunForward)    ? kWorldThemeFirstPathID + int64_t(i) - GameSound::kFirstWorldTheme
                                                                              : kTurnClipFirstPathID + int64_t(i) - GameSound::kSunForward);
    return true;
}

bool GameSoundContent::AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    if (m_PlayerScript == nullptr || (m_Probes && m_ProbeScript == nullptr) || m_Clips.size() != std::size(GameSound::kClips))
        return false;
    if (AddComponentByName(camera, "AudioListener", nullptr) == nullptr)
        return false;
    // The camera root's source: the run start stops it and the hidden key sequence plays the craft's
    // sound through it; it plays nothing on its own.
    auto* source = static_cast<AudioSource*>(AddComponentByName(camera, "AudioSource", nullptr));
    if (source == nullptr)
        return false;
    source->m_PlayOnAwake = false;
    // The player is a prefab the session's start-up copies: it hangs below an inactive root, so
    // nothing of its own runs until the copy is made.
    GameObject& holder = CreateGameObjectWithHideFlags(kSoundPrefabsObjectName, true, 0, kTransformOnly);
    GameObject& player = CreateGameObjectWithHideFlags(kSoundPlayerObjectName, true, 0, kTransformOnly);
    player.GetTransform().SetParent(holder.GetTransformPtr());
    holder.SetActive(false);
    roots.push_back(&holder);
    for (GameObject* gameObject : {&holder, &player})
        levelObjects.push_back(gameObject);
    Object* component = AddScriptComponent(player, *m_PlayerScript);
    if (component == nullptr)
        return false;
    m_PlayerComponent = component->GetInstanceID();
    if (!m_Probes)
        return true;
    GameObject& probe = CreateGameObjectWithHideFlags(kSoundProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return AddScriptComponent(probe, *m_ProbeScript) != nullptr;
}

void GameSoundContent::SetFields(SerializedFileWriter& writer) const
{
    typedef ScriptFieldValue Value;
    if (m_PlayerComponent == 0)
        return;
    using namespace GameSound;
    auto clip = [this](const char* field, int index) { return Value::Reference(field, "AudioClip", m_Clips[size_t(index)]->GetInstanceID()); };
    std::vector<std::vector<ScriptFieldValue>> tracks;
    for (int i = 0; i < kRegionTrackCount; ++i)
        tracks.push_back({clip("clip", kFirstRegionTrack + i)});
    writer.SetComponentScriptFields(m_PlayerComponent,
                                    ToScriptFieldData({clip("runMusic", kRunMusic), clip("menuMusic", kMenuMusic), clip("introClip", kIntroChime),
                                                       clip("arrivalSting", kArrivalSting), Value::Int("subdivisionCount", kSubdivisionCount),
                                                       Value::Bool("debug", false),
                                                       Value::Records("regionTracks", "RegionTrack", {Value::Reference("clip", "AudioClip", 0)}, tracks),
                                                       clip("specialTrack", kSunsetTrack), Value::Float("specialThreshold", kSunsetThreshold)}));
}

InstanceID GameSoundContent::StepSoundClip() const
{
    return m_Clips.size() > size_t(GameSound::kIntroChime) ? m_Clips[size_t(GameSound::kIntroChime)]->GetInstanceID() : 0;
}

std::vector<InstanceID> GameSoundContent::WorldThemeClips() const
{
    std::vector<InstanceID> clips;
    for (int32_t i = 0; i < GameSound::kWorldThemeCount && size_t(GameSound::kFirstWorldTheme + i) < m_Clips.size(); ++i)
        clips.push_back(m_Clips[size_t(GameSound::kFirstWorldTheme + i)]->GetInstanceID());
    return clips;
}

InstanceID GameSoundContent::TurnClip(bool forward) const
{
    const size_t index = size_t(forward ? GameSound::kSunForward : GameSound::kSunBackward);
    return index < m_Clips.size() ? m_Clips[index]->GetInstanceID() : 0;
}

std::vector<ScriptFieldValue> GameSoundContent::SessionFields() const
{
    typedef ScriptFieldValue Value;
    // The craft catalogue's one craft (the session's craft prefab), its special sound the arrival sting.
    const InstanceID sting = m_Clips.size() > size_t(GameSound::kArrivalSting) ? m_Clips[size_t(GameSound::kArrivalSting)]->GetInstanceID() : 0;
    const std::vector<ScriptFieldValue> shape = {Value::String("name", ""), Value::Reference("specialSound", "AudioClip", 0)};
    // The death music loops the menu music clip.
    const InstanceID menu = m_Clips.size() > size_t(GameSound::kMenuMusic) ? m_Clips[size_t(GameSound::kMenuMusic)]->GetInstanceID() : 0;
    return {Value::Reference("soundPlayerPrefab", "Component", m_PlayerComponent), Value::Reference("menuMusicClip", "AudioClip", menu),
            Value::Records("craftCatalog", "CraftDefinition", shape,
                           {{Value::String("name", GameSound::kCatalogueCraftName), Value::Reference("specialSound", "AudioClip", sting)}})};
}
