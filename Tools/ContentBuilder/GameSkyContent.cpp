#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Game/Core/SkyController.h"
#include "Game/GameImage.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/SkyProbe.h"

namespace
{
    using Value = ScriptFieldValue;

    ColorRGBA FromBytes(const uint8_t (&c)[4]) { return ColorRGBA(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f); }

    GameObject& NewObject(const char* name, GameObject* parent, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots,
                          const char* const* components)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        else
            roots.push_back(&gameObject);
        levelObjects.push_back(&gameObject);
        return gameObject;
    }

    std::vector<ScriptFieldValue> KeyShape()
    {
        return {Value::Float("angle", 0.0f), Value::Color("sky", ColorRGBA()), Value::Color("band", ColorRGBA())};
    }
}

GameSkyContent::~GameSkyContent()
{
    for (Object* asset : {m_SkyScript, m_ProbeScript})
        if (asset != nullptr)
            Object::DeleteObject(asset);
    for (Vexel::Material* material : m_Materials)
        Object::DeleteObject(material);
}

bool GameSkyContent::MakeAssets(const std::string& assetsFile)
{
    m_SkyScript = MakeScript("", "SkyController", kGameAssembly);
    if (m_SkyScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_SkyScript->GetInstanceID(), assetsFile, kSkyControllerScriptPathID);
    if (!m_Probes)
        return true;
    m_ProbeScript = MakeScript("Driven", "SkyProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kSkyProbeScriptPathID);
    return true;
}

void GameSkyContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_SkyScript == nullptr)
        return;
    writer.AddObject(*m_SkyScript, kSkyControllerScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_SkyScript));
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, kSkyProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

bool GameSkyContent::AddSharedAssets(SerializedFileWriter& writer, InstanceID gradientSkyShader)
{
    const GameSky::ColourKey& first = GameSky::kColourKeys[0];
    const ColorRGBA sky = FromBytes(GameSky::kDaySky);
    // The controller tints the skybox through _SkyTint (the keys' sky colour, also the fog's) and
    // colours the dome and band through _Color; the gradient's own colours are the tint's shares.
    m_Materials = {MakeContentMaterial("Game Sky", gradientSkyShader,
                                       {{"_HorizonColor", GameSky::kHorizonShare},
                                        {"_MiddleColor", GameSky::kMiddleShare},
                                        {"_ZenithColor", GameSky::kZenithShare},
                                        {kSkyTintProperty, sky}},
                                       {}),
                   MakeContentMaterial("Game Sky Dome", gradientSkyShader, {{kSkyDomeColorProperty, sky}}, {}),
                   MakeContentMaterial("Game Sky Band", gradientSkyShader, {{kSkyBandColorProperty, FromBytes(first.band)}}, {})};
    int64_t pathID = kGameSkyFirstMaterialPathID;
    for (Vexel::Material* material : m_Materials)
    {
        if (material == nullptr)
            return false;
        writer.AddObject(*material, pathID++);
    }
    return true;
}

void GameSkyContent::FillTags(Object& manager) const
{
    if (TagManager* tags = dynamic_pptr_cast<TagManager>(&manager))
        tags->RegisterTag(TagManager::kFirstUserTag, kSunTag);
}

void GameSkyContent::FillRenderSettings(RenderSettings& settings) const
{
    // Fog on from the first frame (the controller sets its colour and density from the world and
    // the keys); the ambient a flat colour the controller sets from the world's sky colour.
    const ColorRGBA sky = FromBytes(GameSky::kDaySky);
    settings.m_Fog = true;
    settings.m_FogMode = RenderSettings::kFogExponentialSquared;
    settings.m_FogColor = sky;
    settings.m_FogDensity = kSkyMinFogDensity;
    settings.m_AmbientMode = RenderSettings::kAmbientFlat;
    if (!m_Materials.empty() && m_Materials[0] != nullptr)
        settings.SetSkyboxMaterial(m_Materials[0]);
}

bool GameSkyContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    static const char* const kWithLight[] = {"Transform", "Light", nullptr};
    // No mesh: the renderers carry the sky's colours and draw nothing of their own.
    static const char* const kWithRenderer[] = {"Transform", "MeshRenderer", nullptr};
    if (m_SkyScript == nullptr || (m_Probes && m_ProbeScript == nullptr) || m_Materials.size() != 3)
        return false;
    // The sky is a prefab the session's start-up copies: it hangs below an inactive root, so
    // nothing of its own runs (and no search finds its sun) until the copy is made.
    GameObject& holder = NewObject(kGameSkyPrefabsObjectName, nullptr, levelObjects, roots, kTransformOnly);
    GameObject& sky = NewObject(kGameSkyObjectName, &holder, levelObjects, roots, kTransformOnly);
    GameObject& sun = NewObject(kGameSunObjectName, &sky, levelObjects, roots, kWithLight);
    sun.SetTag(TagManager::kFirstUserTag);
    // The sky turns about its z axis by the sun's angle: the sun stands far along the sky's +x
    // (so the controller's ray from the camera towards it rises with the angle) and shines along
    // its -x, level at the angle 0 and straight down at 90.
    sun.GetTransform().SetLocalPosition(Vector3f(GameSky::kSunDistance, 0.0f, 0.0f));
    sun.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -90.0f * kPI / 180.0f, 0.0f), kOrderZXY));
    Light* light = sun.QueryComponent<Light>();
    if (light == nullptr)
        return false;
    light->GetWritableLightData().m_Type = kLightDirectional;
    light->SetColor(kGameSunColor);
    light->SetIntensity(GameSky::kSunIntensity);
    // Hard shadow maps from the course's pieces onto the ground and the craft, at the quality
    // levels whose settings allow shadows (GameQualityContent.h).
    light->GetWritableLightData().m_Shadows.m_Type = 1;
    const char* const rendererNames[] = {kSkyRendererName, kSkyBandRendererName};
    for (size_t i = 0; i < 2; ++i)
    {
        GameObject& holder = NewObject(rendererNames[i], &sky, levelObjects, roots, kWithRenderer);
        MeshRenderer* renderer = holder.QueryComponent<MeshRenderer>();
        if (renderer == nullptr)
            return false;
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Materials[i + 1]->GetInstanceID(), 0);
    }
    Object* controller = AddScriptComponent(sky, *m_SkyScript);
    if (controller == nullptr)
        return false;
    holder.SetActive(false);
    m_SkyComponent = controller->GetInstanceID();
    m_SunObject = sun.GetInstanceID();
    if (!m_Probes)
        return true;
    GameObject& probe = NewObject(kSkyProbeObjectName, nullptr, levelObjects, roots, kTransformOnly);
    Object* probeScript = AddScriptComponent(probe, *m_ProbeScript);
    if (probeScript == nullptr)
        return false;
    m_ProbeComponent = probeScript->GetInstanceID();
    return true;
}

void GameSkyContent::SetFields(SerializedFileWriter& writer, InstanceID forwardClip, InstanceID backwardClip) const
{
    if (m_SkyComponent == 0)
        return;
    writer.SetComponentScriptFields(m_SkyComponent, ToScriptFieldData({Value::Float("startAngle", GameSky::kStartAngle),
                                                                       Value::Reference("sunObject", "GameObject", m_SunObject),
                                                                       Value::Float("streakLengthFactor", 1.0f), Value::Float("maxSunScaleFactor", 2.0f),
                                                                       Value::Reference("forwardClip", "AudioClip", forwardClip),
                                                                       Value::Reference("backwardClip", "AudioClip", backwardClip)}));
    if (m_ProbeComponent == 0)
        return;
    std::vector<std::vector<ScriptFieldValue>> keys;
    for (const GameSky::ColourKey& key : GameSky::kColourKeys)
        keys.push_back({Value::Float("angle", key.angle), Value::Color("sky", FromBytes(key.sky)), Value::Color("band", FromBytes(key.band))});
    writer.SetComponentScriptFields(m_ProbeComponent, ToScriptFieldData({Value::Records("keys", "SkyProbeKey", KeyShape(), keys),
                                                                         Value::Float("startAngle", GameSky::kStartAngle),
                                                                         Value::Float("sunSpeed", GameSky::kSunSpeed),
                                                                         Value::Float("fogAmount", GameSky::kFogAmount),
                                                                         Value::Float("sunIntensity", GameSky::kSunIntensity),
                                                                         Value::Int("runKey", GameSky::kRunKey)}));
}

std::vector<ScriptFieldValue> GameSkyContent::SessionFields() const
{
    return {ScriptFieldValue::Reference("skyPrefab", "Component", m_SkyComponent)};
}
