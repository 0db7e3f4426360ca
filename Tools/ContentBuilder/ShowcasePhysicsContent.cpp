#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    void SingleKey(AnimationCurve& curve, float value)
    {
        curve.GetKeys().clear();
        Keyframe key(0.0f, value);
        key.inSlope = key.outSlope = 0.0f;
        curve.GetKeys().push_back(key);
        curve.InvalidateCache();
    }

    // A looping play-on-awake source of the clip.
    AudioSource* AddLoopingSource(GameObject& gameObject, Object& clip, float volume)
    {
        AudioSource* source = static_cast<AudioSource*>(AddComponentByName(gameObject, "AudioSource", nullptr));
        if (source == nullptr)
            return nullptr;
        source->m_AudioClip = static_cast<AudioClip*>(&clip);
        source->m_Volume = volume;
        source->m_Loop = true;
        source->m_PlayOnAwake = true;
        return source;
    }
}

ShowcasePhysicsContent::~ShowcasePhysicsContent()
{
    for (Object* script : m_Scripts)
        Object::DeleteObject(script);
    for (Mesh* mesh : {m_Floor, m_Slab})
        if (mesh != nullptr)
            Object::DeleteObject(mesh);
}

bool ShowcasePhysicsContent::MakeScripts()
{
    for (const char* className : ShowcasePhysics::kScriptClasses)
    {
        Object* script = MakeScript("Driven", className, kDrivenScriptAssembly);
        if (script == nullptr)
            return false;
        m_Scripts.push_back(script);
    }
    return true;
}

void ShowcasePhysicsContent::AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t firstPathID) const
{
    for (Object* script : m_Scripts)
    {
        preload.m_Assets.push_back(PPtr<Object>(script));
        writer.AddObject(*script, firstPathID++);
    }
}

bool ShowcasePhysicsContent::AddAssets(SerializedFileWriter& writer, const std::string& folder, ContentIdentifiers& identifiers, Vexel::Material& material)
{
    m_CubeMesh = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    m_Material = &material;
    if (!m_Audio.WriteResource(folder) || m_Audio.GetClipCount() < 2)
        return false;
    int64_t pathID = ShowcasePhysics::kFirstAssetPathID;
    m_Audio.AddClips(writer, pathID);
    pathID += int64_t(m_Audio.GetClipCount());
    m_Floor = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (m_Floor == nullptr)
        return false;
    m_Floor->SetDefaultValues();
    m_Floor->SetName(ShowcasePhysics::kFloorName);
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> triangles;
    PhysicsTestScene::FloorGrid(ShowcasePhysics::kFloorSize, ShowcasePhysics::kFloorCells, vertices, triangles);
    m_Floor->SetVertices(vertices.data(), uint32_t(vertices.size()));
    m_Floor->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    m_Floor->RecalculateBounds();
    writer.AddObject(*m_Floor, pathID++);

    // The slab: a closed box.
    if ((m_Slab = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking))) == nullptr)
        return false;
    m_Slab->SetDefaultValues();
    m_Slab->SetName(ShowcasePhysics::kSlabMeshName);
    const Vector3f& lo = ShowcasePhysics::kSlabLow;
    const Vector3f& hi = ShowcasePhysics::kSlabHigh;
    vertices.clear();
    for (int i = 0; i < 8; ++i)
        vertices.push_back(Vector3f((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    m_Slab->SetVertices(vertices.data(), uint32_t(vertices.size()));
    m_Slab->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    m_Slab->RecalculateBounds();
    writer.AddObject(*m_Slab, pathID++);
    return true;
}

GameObject& ShowcasePhysicsContent::NewRoot(const char* name, const Vector3f& position, const char* const* components)
{
    GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
    gameObject.GetTransform().SetPosition(ShowcasePhysics::kCorner + position);
    m_Roots->push_back(&gameObject);
    m_LevelObjects->push_back(&gameObject);
    return gameObject;
}

bool ShowcasePhysicsContent::AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace ShowcasePhysics;
    if (m_Scripts.size() != kScriptCount || m_Floor == nullptr)
        return false;
    m_LevelObjects = &levelObjects;
    m_Roots = &roots;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    static const char* const kShown[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    auto show = [&](GameObject& gameObject)
    {
        gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(m_CubeMesh);
        MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
    };

    // The floor: its mesh collider takes the mesh of the filter beside it.
    static const char* const kFloor[] = {"Transform", "MeshFilter", nullptr};
    GameObject& floor = NewRoot(kFloorName, Vector3f(0, 0, 0), kFloor);
    floor.QueryComponent<MeshFilter>()->SetSharedMesh(m_Floor->GetInstanceID());
    MeshCollider* floorCollider = static_cast<MeshCollider*>(AddComponentByName(floor, "MeshCollider", nullptr));
    if (floorCollider == nullptr || floorCollider->GetSharedMesh() != m_Floor->GetInstanceID())
        return false;

    GameObject& craft = NewRoot(kCraftName, kCraftStart, kTransformOnly);
    if (AddComponentByName(craft, "CharacterController", nullptr) == nullptr || AddScriptComponent(craft, *m_Scripts[kCraftDriverScript]) == nullptr)
        return false;
    GameObject& pickup = NewRoot(kPickupName, kPickupCentre, kTransformOnly);
    BoxCollider* pickupBox = static_cast<BoxCollider*>(AddComponentByName(pickup, "BoxCollider", nullptr));
    if (pickupBox == nullptr || AddScriptComponent(pickup, *m_Scripts[kPickupLoggerScript]) == nullptr)
        return false;
    pickupBox->SetSize(Vector3f(kPickupSize, kPickupSize, kPickupSize));
    pickupBox->SetIsTrigger(true);

    GameObject& crate = NewRoot(kCrateName, kCrateStart, kShown);
    show(crate);
    BoxCollider* crateBox = static_cast<BoxCollider*>(AddComponentByName(crate, "BoxCollider", nullptr));
    if (crateBox == nullptr || AddComponentByName(crate, "Rigidbody", nullptr) == nullptr ||
        AddScriptComponent(crate, *m_Scripts[kCrateLoggerScript]) == nullptr)
        return false;
    crateBox->SetSize(Vector3f(kCrateSize, kCrateSize, kCrateSize));

    GameObject& ray = NewRoot(kRayName, kRayStart, kTransformOnly);
    if (AddScriptComponent(ray, *m_Scripts[kFloorRayScript]) == nullptr)
        return false;

    // The cubes the fitter adds colliders to at run time, away from everything else.
    GameObject& fit = NewRoot(kFitCubeName, Vector3f(-8, 4, 8), kShown);
    fit.GetTransform().SetLocalScale(kFitScale);
    show(fit);
    for (const char* name : {kFitSlabName, kFitSlab2DName})
    {
        GameObject& slab = NewRoot(name, Vector3f(name == kFitSlabName ? 8.0f : -8.0f, 4, 12), kShown);
        show(slab);
        slab.QueryComponent<MeshFilter>()->SetSharedMesh(m_Slab->GetInstanceID());
    }
    NewRoot(kBareName, Vector3f(0, 4, 10), kTransformOnly);
    if (AddScriptComponent(fit, *m_Scripts[kColliderFitterScript]) == nullptr)
        return false;

    // The sound: the listener rides the main camera; the buzzer starts where its mover puts it.
    if (AddComponentByName(camera, "AudioListener", nullptr) == nullptr)
        return false;
    GameObject& music = CreateGameObjectWithHideFlags(kMusicName, true, 0, kTransformOnly);
    m_Roots->push_back(&music);
    m_LevelObjects->push_back(&music);
    AudioSource* musicSource = AddLoopingSource(music, *m_Audio.GetClip(1), kMusicVolume);
    if (musicSource == nullptr)
        return false;
    SingleKey(musicSource->m_PanLevelCustomCurve, 0.0f);
    Behaviour* bypassed = static_cast<Behaviour*>(AddScriptComponent(music, *m_Scripts[kHalfFilterScript]));
    if (bypassed == nullptr)
        return false;
    bypassed->SetEnabled(false);
    GameObject& changer = CreateGameObjectWithHideFlags(kRateChangerName, true, 0, kTransformOnly);
    m_Roots->push_back(&changer);
    m_LevelObjects->push_back(&changer);
    if (AddScriptComponent(changer, *m_Scripts[kRateChangerScript]) == nullptr)
        return false;
    GameObject& buzzer = CreateGameObjectWithHideFlags(kBuzzerName, true, 0, kTransformOnly);
    m_Roots->push_back(&buzzer);
    m_LevelObjects->push_back(&buzzer);
    const Vector3f listener = camera.GetTransform().GetPosition();
    buzzer.GetTransform().SetPosition(listener + Vector3f(0, 0, BuzzerDistanceAt(0)));
    // The filter's script first: the source's wet group takes it when the source awakes.
    if (AddScriptComponent(buzzer, *m_Scripts[kHalfFilterScript]) == nullptr || AddScriptComponent(buzzer, *m_Scripts[kBuzzerMoverScript]) == nullptr)
        return false;
    AudioSource* buzzerSource = AddLoopingSource(buzzer, *m_Audio.GetClip(0), kBuzzerVolume);
    if (buzzerSource == nullptr)
        return false;
    SingleKey(buzzerSource->m_PanLevelCustomCurve, 1.0f);
    buzzerSource->m_RolloffMode = AudioSource::kRolloffLinear;
    buzzerSource->m_MinDistance = kBuzzerMinDistance;
    buzzerSource->m_MaxDistance = kBuzzerMaxDistance;
    buzzerSource->m_DopplerLevel = 0.0f;
    return true;
}
