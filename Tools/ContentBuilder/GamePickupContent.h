// The "game" data's pickups: five pickup prefabs (the coin and four more kinds), each a trigger
// sphere with its Pickup and a block of its kind's colour and shape to see (a flat gold coin, a long
// cyan boost, a green jump, a blue shield, a tall violet warp), the collect effect they share (a
// particle system that Pickup_Collect restarts), the
// pickup spawner prefab the step registry lists under kPickupSpawnerPrefabName (a world object
// whose primitive names it places a spawner), and the world controller's five PickupDefinitions.
// The prefabs wait below the course's inactive prefab root. Part of the course content.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
struct ScriptFieldValue;
namespace Vexel
{
class Material;
}

namespace GamePickups
{
    // Path ids among the global managers' assets.
    enum : int64_t
    {
        kPickupScriptPathID = 90,
        kPickupSpawnerScriptPathID = 91,
        kPickupMaterialPathID = 92,  // the coin's; the other kinds' follow
        kPickupEffectMaterialPathID = 97,  // past the five kinds' materials
    };
    // The registry's name of the spawner prefab: a world object with this primitive id is a spawner.
    constexpr const char* kPickupSpawnerPrefabName = "PickupSpawner";
    constexpr const char* kPickupMaterialName = "PickupMaterial";
    // The authored trigger radius (the pickup's own radius scale replaces it at its start) and the
    // block that shows where the pickup is.
    constexpr float kPickupTriggerRadius = 1.0f;
    constexpr float kPickupHeight = 5.0f;
    // The collect effect's particle system: not looping, kEffectLength long, one burst of one
    // particle at its start that stays where it is, kEffectSize across, in the coin's colour,
    // gone inside the popup's time (0.75 s); drawn as a View billboard of the particle material.
    constexpr float kEffectLength = 0.7f;
    constexpr float kEffectSize = 4.0f;
    // The effect's particle above the pickup's foot: clear of the coin's block (its top at
    // kPickupHeight + 3) by a unit, so that it stands out against the sky over the coins on the
    // line behind it, and well off the ground it would cut in half.
    constexpr float kEffectHeight = kPickupHeight + 3.0f + 1.0f + kEffectSize * 0.5f;

    struct PickupKind
    {
        const char* name;
        int32_t kind;
        float weight;
        int32_t firstRegion;
        int32_t lastRegion;
        int32_t item;
        float spacing;
        float colour[3];
        float size[3];
    };
    // The coin is the common one, free of spacing; the boost (kind 0) waits for the sun to climb;
    // the jump, the warp and the shield come later and further apart (a warp also waits 20 s for
    // the last one).
    constexpr PickupKind kPickupKinds[] = {
        {"Coin", 2, 6.0f, 0, -1, 0, 0.0f, {1.0f, 0.85f, 0.1f}, {1.5f, 6.0f, 6.0f}},
        {"Boost", 0, 1.0f, 0, -1, 0, 200.0f, {0.1f, 0.9f, 1.0f}, {9.0f, 2.5f, 2.5f}},
        {"Jump", 1, 1.0f, 1, -1, 0, 300.0f, {0.3f, 1.0f, 0.3f}, {4.0f, 6.0f, 4.0f}},
        {"Shield", 5, 1.0f, 2, -1, 0, 400.0f, {0.2f, 0.4f, 1.0f}, {5.0f, 5.0f, 5.0f}},
        {"Warp", 4, 0.5f, 1, -1, 0, 600.0f, {0.75f, 0.3f, 1.0f}, {2.5f, 9.0f, 2.5f}},
    };
    constexpr int32_t kPickupKindCount = int32_t(sizeof(kPickupKinds) / sizeof(kPickupKinds[0]));
    static_assert(kPickupMaterialPathID + kPickupKindCount <= kPickupEffectMaterialPathID, "the kinds' materials run into the effect's");
}

class GamePickupContent
{
public:
    explicit GamePickupContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~GamePickupContent();
    GamePickupContent(const GamePickupContent&) = delete;
    GamePickupContent& operator=(const GamePickupContent&) = delete;

    bool MakeAssets(const std::string& assetsFile, InstanceID unlitColorShader);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The prefabs below the holder; the spawner prefab's id for the registry.
    bool AddPrefabs(GameObject& holder, InstanceID cubeMesh, Object& spawnedObjectScript, std::vector<GameObject*>& levelObjects);
    InstanceID SpawnerPrefab() const { return m_SpawnerPrefab; }
    Object* SpawnerScript() const { return m_SpawnerScript; }
    // The world controller's field values: its pickup definitions and the prefabs its popup pools read.
    std::vector<ScriptFieldValue> ControllerFields() const;
    // The pickups' own field values.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_PickupScript = nullptr;
    Object* m_SpawnerScript = nullptr;
    std::vector<Vexel::Material*> m_Materials;  // in kPickupKinds order
    Vexel::Material* m_EffectMaterial = nullptr;
    InstanceID m_SpawnerPrefab = 0;
    InstanceID m_Effect = 0;
    std::vector<InstanceID> m_Prefabs;     // in kPickupKinds order
    std::vector<InstanceID> m_Components;  // their Pickups
};
