#include "Tools/ContentBuilder/ShareProbeContent.h"
#include <filesystem>
#include <fstream>
#include "Game/GameImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

ShareContent::~ShareContent()
{
    for (Object* script : {m_SheetScript, m_TriggerScript})
        if (script != nullptr)
            Object::DeleteObject(script);
}

bool ShareContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_SheetScript = MakeScript("", "ShareSheet", kGameAssembly);
    if (m_SheetScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_SheetScript->GetInstanceID(), assetsFile, firstPathID);
    if (!m_WithTrigger)
        return true;
    m_TriggerScript = MakeScript("", "ShareTrigger", kGameAssembly);
    if (m_TriggerScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_TriggerScript->GetInstanceID(), assetsFile, firstPathID + 1);
    return true;
}

void ShareContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_SheetScript, m_TriggerScript})
        if (script != nullptr && m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool ShareContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, GameObject* session,
                                   ScriptFieldValues sessionFields)
{
    typedef ScriptFieldValue Value;
    if (m_SheetScript == nullptr)
        return false;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& holder = CreateGameObjectWithHideFlags("Diffusion", true, 0, kTransformOnly);
    roots.push_back(&holder);
    levelObjects.push_back(&holder);
    Object* sheet = AddScriptComponent(holder, *m_SheetScript);
    if (sheet == nullptr)
        return false;
    if (m_WithTrigger)
    {
        Object* trigger = m_TriggerScript != nullptr ? AddScriptComponent(holder, *m_TriggerScript) : nullptr;
        if (trigger == nullptr)
            return false;
        m_Fields.emplace_back(sheet->GetInstanceID(), ScriptFieldValues{Value::String("shareText", kShareProbeText), Value::String("shareUrl", kShareProbeUrl),
                                                                        Value::Int("activityMask", kShareProbeMask)});
        m_Fields.emplace_back(trigger->GetInstanceID(), ScriptFieldValues{Value::Reference("shareSheet", "ShareSheet", sheet->GetInstanceID())});
    }
    if (session != nullptr)
    {
        MonoBehaviour* manager = session->QueryComponent<MonoBehaviour>();
        if (manager == nullptr)
            return false;
        ScriptFieldValues fields{Value::Reference("shareSheet", "ShareSheet", sheet->GetInstanceID())};
        fields.insert(fields.end(), sessionFields.begin(), sessionFields.end());
        m_Fields.emplace_back(manager->GetInstanceID(), std::move(fields));
    }
    return true;
}

void ShareContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}

bool ShareContent::WriteStreamingAssets(const std::string& folder)
{
    // A diagonal gradient, opaque.
    std::vector<uint8_t> pixels(size_t(kShareProbeImageWidth) * kShareProbeImageHeight * 4);
    for (int32_t y = 0; y < kShareProbeImageHeight; ++y)
        for (int32_t x = 0; x < kShareProbeImageWidth; ++x)
        {
            uint8_t* texel = pixels.data() + (size_t(y) * kShareProbeImageWidth + x) * 4;
            texel[0] = uint8_t(x * 255 / kShareProbeImageWidth);
            texel[1] = uint8_t(y * 255 / kShareProbeImageHeight);
            texel[2] = 128;
            texel[3] = 255;
        }
    const ImageReference image(kShareProbeImageWidth, kShareProbeImageHeight, kShareProbeImageWidth * 4, kTexFormatRGBA32, pixels.data());
    dynamic_array<uint8_t> encoded;
    if (!EncodeImageToPNG(image, encoded))
        return false;
    std::error_code error;
    const std::filesystem::path raw = std::filesystem::path(folder) / "Raw";
    std::filesystem::create_directories(raw, error);
    std::ofstream file(raw / kShareProbeImageName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    return bool(file);
}
