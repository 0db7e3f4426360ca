#include "Tools/ContentBuilder/GamePickupContent.h"
#include <iterator>
#include "Game/GameImage.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/PickupSpawner.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ParticleContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    using Value = ScriptFieldValue;

    const char* const kPickupTransformOnly[] = {"Transform", nullptr};
    const char* const kPickupTriggerParts[] = {"Transform", "SphereCollider", nullptr};
    const char* const kPickupVisualParts[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    const char* const kPickupEffectParts[] = {"Transform", "ParticleSystem", nullptr};
    const char* const kPickupEffectRootParts[] = {"Transform", nullptr};

    GameObject& NewPickupObject(const char* name, GameObject& parent, std::vector<GameObject*>& objects, const char* const* components)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
        gameObject.GetTransform().SetParent(parent.GetTransformPtr());
        objects.push_back(&gameObject);
        return gameObject;
    }
}

GamePickupContent::~GamePickupContent()
{
    for (Object* asset : {m_PickupScript, m_SpawnerScript, static_cast<Object*>(m_EffectMaterial)})
        if (asset != nullptr)
            Object::DeleteObject(asset);
    for (Vexel::Material* material : m_Materials)
        if (material != nullptr)
            Object::DeleteObject(material);
}

bool GamePickupContent::MakeAssets(const std::string& assetsFile, InstanceID unlitColorShader)
{
    m_PickupScript = MakeScript("", "Pickup", kGameAssembly);
    m_SpawnerScript = MakeScript("", "PickupSpawner", kGameAssembly);
    m_EffectMaterial = MakeParticleMaterial(m_Identifiers);
    if (m_PickupScript == nullptr || m_SpawnerScript == nullptr || m_EffectMaterial == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_EffectMaterial->GetInstanceID(), assetsFile, GamePickups::kPickupEffectMaterialPathID);
    m_Identifiers.SetObjectLocation(m_PickupScript->GetInstanceID(), assetsFile, GamePickups::kPickupScriptPathID);
    m_Identifiers.SetObjectLocation(m_SpawnerScript->GetInstanceID(), assetsFile, GamePickups::kPickupSpawnerScriptPathID);
    // The coin's material keeps the name the pickups always had; each other kind's is named after it.
    for (size_t i = 0; i < std::size(GamePickups::kPickupKinds); ++i)
    {
        const GamePickups::PickupKind& kind = GamePickups::kPickupKinds[i];
        const std::string name = i == 0 ? std::string(GamePickups::kPickupMaterialName) : std::string(kind.name) + GamePickups::kPickupMaterialName;
        Vexel::Material* material =
            MakeContentMaterial(name.c_str(), unlitColorShader, {{"_Color", ColorRGBA(kind.colour[0], kind.colour[1], kind.colour[2], 1.0f)}}, {});
        if (material == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(material->GetInstanceID(), assetsFile, GamePickups::kPickupMaterialPathID + int64_t(i));
        m_Materials.push_back(material);
    }
    return true;
}

void GamePickupContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_Materials.empty())
        return;
    writer.AddObject(*m_PickupScript, GamePickups::kPickupScriptPathID);
    writer.AddObject(*m_SpawnerScript, GamePickups::kPickupSpawnerScriptPathID);
    writer.AddObject(*m_EffectMaterial, GamePickups::kPickupEffectMaterialPathID);
    for (Object* asset : {m_PickupScript, m_SpawnerScript, static_cast<Object*>(m_EffectMaterial)})
        preload.m_Assets.push_back(PPtr<Object>(asset));
    for (size_t i = 0; i < m_Materials.size(); ++i)
    {
        writer.AddObject(*m_Materials[i], GamePickups::kPickupMaterialPathID + int64_t(i));
        preload.m_Assets.push_back(PPtr<Object>(m_Materials[i]));
    }
}

bool GamePickupContent::AddPrefabs(GameObject& holder, InstanceID cubeMesh, Object& spawnedObjectScript, std::vector<GameObject*>& levelObjects)
{
    if (m_Materials.size() != std::size(GamePickups::kPickupKinds))
        return false;
    // The collect effect: an object the popup pools copy, shown for their popup time, whose particle
    // system each collection restarts; its SpawnedObject is the handle the pools keep. The system
    // stands on a child at kEffectHeight: the effect is placed at the pickup's foot, on the ground.
    GameObject& effect = NewPickupObject("PickupEffect", holder, levelObjects, kPickupEffectRootParts);
    if (AddScriptComponent(effect, spawnedObjectScript) == nullptr)
        return false;
    GameObject& burst = NewPickupObject("PickupEffectBurst", effect, levelObjects, kPickupEffectParts);
    burst.GetTransform().SetLocalPosition(Vector3f(0.0f, GamePickups::kEffectHeight, 0.0f));
    ParticleSystem* system = burst.QueryComponent<ParticleSystem>();
    if (system == nullptr || SetUpParticleRenderer(burst, m_EffectMaterial->GetInstanceID()) == nullptr)
        return false;
    {
        ParticleSystemSettings& settings = system->GetSettings();
        settings.looping = false;
        settings.lengthInSec = GamePickups::kEffectLength;
        settings.playOnAwake = false;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = GamePickups::kEffectLength;
        initial.startLifetime.BuildFastCurves();
        initial.startSpeed.scalar = 0.0f;
        initial.startSpeed.BuildFastCurves();
        initial.startSize.scalar = GamePickups::kEffectSize;
        initial.startSize.BuildFastCurves();
        // Unturned: the square stands upright on screen.
        initial.startRotation.scalar = 0.0f;
        initial.startRotation.BuildFastCurves();
        initial.startColor.minMaxState = kMinMaxGradientColor;
        const float* coin = GamePickups::kPickupKinds[0].colour;
        initial.startColor.maxColor = ColorRGBA32(ColorRGBA(coin[0], coin[1], coin[2], 1.0f));
        system->GetShapeModule().enabled = false;
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.rate.BuildFastCurves();
        emission.burstTime[0] = 0.0f;
        emission.burstMinCount[0] = emission.burstMaxCount[0] = 1;
        emission.m_BurstCount = 1;
    }
    m_Effect = effect.GetInstanceID();
    m_Prefabs.clear();
    m_Components.clear();
    for (size_t i = 0; i < std::size(GamePickups::kPickupKinds); ++i)
    {
        const GamePickups::PickupKind& kind = GamePickups::kPickupKinds[i];
        GameObject& pickup = NewPickupObject(kind.name, holder, levelObjects, kPickupTriggerParts);
        SphereCollider* trigger = pickup.QueryComponent<SphereCollider>();
        if (trigger == nullptr)
            return false;
        trigger->SetRadius(GamePickups::kPickupTriggerRadius);
        trigger->SetIsTrigger(true);
        Object* component = AddScriptComponent(pickup, *m_PickupScript);
        GameObject& block = NewPickupObject("PickupBlock", pickup, levelObjects, kPickupVisualParts);
        MeshFilter* filter = block.QueryComponent<MeshFilter>();
        MeshRenderer* renderer = block.QueryComponent<MeshRenderer>();
        if (component == nullptr || filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(cubeMesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Materials[i]->GetInstanceID(), 0);
        block.GetTransform().SetLocalScale(Vector3f(kind.size[0], kind.size[1], kind.size[2]));
        block.GetTransform().SetLocalPosition(Vector3f(0.0f, GamePickups::kPickupHeight, 0.0f));
        m_Prefabs.push_back(pickup.GetInstanceID());
        m_Components.push_back(component->GetInstanceID());
    }
    GameObject& spawner = NewPickupObject(GamePickups::kPickupSpawnerPrefabName, holder, levelObjects, kPickupTransformOnly);
    if (AddScriptComponent(spawner, *m_SpawnerScript) == nullptr)
        return false;
    m_SpawnerPrefab = spawner.GetInstanceID();
    return true;
}

std::vector<ScriptFieldValue> GamePickupContent::ControllerFields() const
{
    const std::vector<ScriptFieldValue> shape = {Value::Reference("prefab", "GameObject", 0), Value::Float("weight", 0.0f), Value::Int("firstRegion", 0),
                                                 Value::Int("lastRegion", 0), Value::Int("item", 0), Value::Float("spacing", 0.0f)};
    std::vector<std::vector<ScriptFieldValue>> definitions;
    for (size_t i = 0; i < m_Prefabs.size(); ++i)
    {
        const GamePickups::PickupKind& kind = GamePickups::kPickupKinds[i];
        definitions.push_back({Value::Reference("prefab", "GameObject", m_Prefabs[i]), Value::Float("weight", kind.weight),
                               Value::Int("firstRegion", kind.firstRegion), Value::Int("lastRegion", kind.lastRegion), Value::Int("item", kind.item),
                               Value::Float("spacing", kind.spacing)});
    }
    return {Value::Records("pickupDefinitions", "PickupDefinition", shape, definitions), Value::References("popupPrefabs", "GameObject", m_Prefabs)};
}

void GamePickupContent::SetFields(SerializedFileWriter& writer) const
{
    for (size_t i = 0; i < m_Components.size(); ++i)
        writer.SetComponentScriptFields(m_Components[i], ToScriptFieldData({Value::Int("kind", GamePickups::kPickupKinds[i].kind),
                                                                            Value::Reference("collectEffect", "GameObject", m_Effect),
                                                                            Value::Float("radiusScale", kPickupRadiusScale)}));
}
