#include "Tools/ContentBuilder/EffectsSceneContent.h"
#include "Game/GameImage.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

EffectsSceneContent::~EffectsSceneContent()
{
    for (Object* script : {m_Grayscale, m_Twirl})
        if (script != nullptr)
            Object::DeleteObject(script);
    if (m_Ramp != nullptr)
        DestroyObjectHighLevel(m_Ramp);
}

bool EffectsSceneContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_Grayscale = MakeScript("", "GrayscaleEffect", kGameAssembly);
    m_Twirl = MakeScript("", "TwirlEffect", kGameAssembly);
    if (m_Grayscale == nullptr || m_Twirl == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Grayscale->GetInstanceID(), assetsFile, firstPathID);
    m_Identifiers.SetObjectLocation(m_Twirl->GetInstanceID(), assetsFile, firstPathID + 1);
    return true;
}

void EffectsSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_Grayscale, m_Twirl})
        if (m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool EffectsSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t pathID)
{
    m_Ramp = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (m_Ramp == nullptr)
        return false;
    m_Ramp->SetDefaultValues();
    m_Ramp->SetName(kEffectsRampName);
    if (!m_Ramp->InitTexture(256, 1, kTexFormatRGBA32, 0) || m_Ramp->GetTextureData() == nullptr)
        return false;
    uint8_t* pixels = m_Ramp->GetTextureData()->GetData().data();
    for (int32_t i = 0; i < 256; ++i)
        EffectsRampTexel(i, pixels + i * 4);
    m_Ramp->SetWrapMode(1);
    m_Ramp->SetFilterMode(1);
    writer.AddObject(*m_Ramp, pathID);
    return true;
}

bool EffectsSceneContent::AddToCamera(GameObject& camera)
{
    typedef ScriptFieldValue Value;
    const InstanceID grayscaleShader = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kGrayscaleShaderPathID);
    const InstanceID twirlShader = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kTwirlShaderPathID);
    Object* grayscale = AddScriptComponent(camera, *m_Grayscale);
    Object* twirl = AddScriptComponent(camera, *m_Twirl);
    if (grayscale == nullptr || twirl == nullptr || m_Ramp == nullptr)
        return false;
    m_Fields.emplace_back(grayscale->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("shader", "Shader", grayscaleShader),
                                            Value::Reference("rampTexture", "Texture", m_Ramp->GetInstanceID()), Value::Float("rampShift", 0.0f)});
    m_Fields.emplace_back(twirl->GetInstanceID(), ScriptFieldValues{Value::Reference("shader", "Shader", twirlShader)});
    return true;
}

void EffectsSceneContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
