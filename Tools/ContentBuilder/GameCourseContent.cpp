#include "Tools/ContentBuilder/GameCourseContent.h"
#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/PlanarShadow.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Camera/Projector.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/GameImage.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tools/ContentBuilder/ParticleContent.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/WorldShapes.h"
#include "Game/World/SideRayScanner.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/LifetimeContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/PlanarShadowShaderContent.h"
#include "Tools/ContentBuilder/SceneSettingsContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShadowShaderContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    using Value = ScriptFieldValue;

    const char* const kTransformOnly[] = {"Transform", nullptr};
    const char* const kSolid[] = {"Transform", "MeshFilter", "MeshRenderer", "BoxCollider", nullptr};

    // The scenes' paths name the worlds, as a run loads a world's scene by its id.
    std::string WorldScenePath(const char* worldId) { return std::string("Assets/Scenes/") + worldId + ".vexel"; }

    GameObject& NewObject(const char* name, GameObject* parent, std::vector<GameObject*>& objects, const char* const* components)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        objects.push_back(&gameObject);
        return gameObject;
    }

    // A cube of this size on the world layer, in the material, with its box collider.
    bool MakeSolid(GameObject& gameObject, InstanceID cubeMesh, const Vexel::Material& material, const float (&size)[3])
    {
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
        if (filter == nullptr || renderer == nullptr || gameObject.QueryComponent<BoxCollider>() == nullptr)
            return false;
        filter->SetSharedMesh(cubeMesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material.GetInstanceID(), 0);
        gameObject.GetTransform().SetLocalScale(Vector3f(size[0], size[1], size[2]));
        gameObject.SetLayer(kWorldLayer);
        return true;
    }

    // The beacon's system on top of its pillar (the unit cube's top face), its +z turned up.
    bool AddBeaconSparks(GameObject& beacon, std::vector<GameObject*>& levelObjects)
    {
        static const char* const kSystem[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& sparks = NewObject(GameCourse::kBeaconSparksName, &beacon, levelObjects, kSystem);
        sparks.SetLayer(kWorldLayer);
        sparks.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.5f, 0.0f));
        sparks.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(-90.0f * kPI / 180.0f, 0.0f, 0.0f), kOrderZXY));
        ParticleSystem* system = sparks.QueryComponent<ParticleSystem>();
        if (system == nullptr)
            return false;
        // Simulated, not drawn: the run's frames show the beacon alone.
        DropParticleRenderer(sparks);
        system->GetSettings().randomSeed = GameCourse::kBeaconSparksSeed;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = GameCourse::kBeaconSparksLifetime;
        initial.startLifetime.BuildFastCurves();
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = GameCourse::kBeaconSparksRate;
        emission.rate.BuildFastCurves();
        return true;
    }

    std::string Lower(std::string text)
    {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // A template of a built-in world's scene as the builder leaves it: the definition's id, the
    // size of its solid (all 0 for an empty group), whether it is the obstacle's material or the
    // surface's, and whether an event makes it dynamic.
    struct SceneTemplate
    {
        const char* id;
        float size[3];
        bool obstacle;
        bool dynamic;
    };

    // Built-in world entry's templates in definition order: every generated world's, and with
    // laneWall main world 1's wall after them, and its roof after the wall (BuiltInWorldDocuments
    // adds their definitions there).
    std::vector<SceneTemplate> SceneTemplates(int32_t entry, LaneWall::Mode laneWall)
    {
        std::vector<SceneTemplate> templates;
        const float edge = GameCourse::kObstacleEdge;
        for (const BuiltInDefinition& d : kBuiltInWorldDefinitions)
        {
            SceneTemplate t{d.id, {0.0f, 0.0f, 0.0f}, true, d.eventName[0] != '\0'};
            const std::string primitive = d.primitive;
            if (primitive == "Cylinder")
                t = SceneTemplate{d.id, {GameCourse::kPillarSize[0], GameCourse::kPillarSize[1], GameCourse::kPillarSize[2]}, false, t.dynamic};
            else if (primitive != WorldXml::kEmptyGroupPrimitive)
                t = SceneTemplate{d.id, {edge, edge, edge}, true, t.dynamic};
            templates.push_back(t);
        }
        if (laneWall && entry == LaneWall::kEntry)
        {
            // The obstacle cube under the wall definition's scale, dynamic by its event.
            const CourseWorld::Definition& wall = CraftWorld::kDefinitions[CraftWorld::kWall];
            templates.push_back(SceneTemplate{wall.id, {edge * wall.scale[0], edge * wall.scale[1], edge * wall.scale[2]}, true, wall.eventName[0] != '\0'});
            const CourseWorld::Definition& roof = LaneWall::kRoof;
            if (laneWall == LaneWall::kRoofedWall)
                templates.push_back(SceneTemplate{roof.id, {edge * roof.scale[0], edge * roof.scale[1], edge * roof.scale[2]}, true, false});
        }
        return templates;
    }
}

namespace
{
    // The templates of a generated world's scene as the builder leaves them: the prefab's shape,
    // named after the definition, tagged and parked at (-1000, 0, index * 1000), with a kinematic
    // body where there is a collider and a SpawnedObject of the builder's analysis: a solid alone
    // is static and mergeable at a tenth of its cost, the gate's event makes it dynamic at 0.2.
    bool GeneratedTemplates(int32_t entry, LaneWall::Mode laneWall, InstanceID cube, Object& pieceScript, const Vexel::Material& obstacle, const Vexel::Material& surface,
                            std::vector<GameObject*>& objects, std::vector<InstanceID>& templates, std::vector<GameCourse::ComponentFields>& fields)
    {
        int32_t definition = 0;
        bool built = true;
        for (const SceneTemplate& d : SceneTemplates(entry, laneWall))
        {
            const bool solid = d.size[0] > 0.0f;
            const bool dynamic = d.dynamic;
            static const char* const kSolidBody[] = {"Transform", "MeshFilter", "MeshRenderer", "BoxCollider", "Rigidbody", nullptr};
            GameObject& t = NewObject((std::string(d.id) + kTemplateNameSuffix).c_str(), nullptr, objects, solid ? kSolidBody : kTransformOnly);
            if (solid)
            {
                built = built && MakeSolid(t, cube, d.obstacle ? obstacle : surface, d.size);
                if (Rigidbody* body = t.QueryComponent<Rigidbody>())
                    body->SetIsKinematic(true);
            }
            t.SetLayer(kWorldLayer);
            t.SetTag(GameCourse::kTemplateTagValue);
            t.GetTransform().SetLocalPosition(Vector3f(kTemplateParkX, 0.0f, float(definition) * kTemplateParkStep));
            Object* piece = AddScriptComponent(t, pieceScript);
            built = built && piece != nullptr;
            const float cost = (solid ? 1.0f : 0.0f) + (dynamic ? 0.2f : 0.0f);
            if (piece != nullptr)
                fields.push_back({piece->GetInstanceID(),
                                  {Value::Int("poolIndex", definition), Value::Bool("isDynamic", dynamic),
                                   Value::Float("spawnCost", dynamic ? cost : cost * 0.1f), Value::Bool("isMergeable", !dynamic)}});
            templates.push_back(t.GetInstanceID());
            ++definition;
        }
        return built;
    }
}

const Vexel::Material* GameCourseContent::WorldMaterial(const std::string& name) const
{
    for (const Vexel::Material* material : m_WorldMaterials)
        if (material->GetName() == name)
            return material;
    return m_Surface;
}

bool GameCourseContent::DesignedTemplates(int32_t entry, std::vector<GameObject*>& objects, std::vector<InstanceID>& templates,
                                          std::vector<ShapeFields>& fields) const
{
    // Each definition's template as the builder leaves it: its prefab's shape under the
    // definition's scale in its material, named, tagged and parked at (-1000, 0, index * 1000),
    // with a kinematic body where it collides and its piece holding the builder's analysis (an
    // event, a chance-gated object or a spawner makes it dynamic; a plain solid is mergeable at a
    // tenth of its cost).
    const WorldDesign::World design = WorldDesign::BuiltInWorld(entry);
    int32_t index = 0;
    for (const WorldDesign::Definition& definition : design.definitions)
    {
        const WorldShapes::Shape* shape = WorldShapes::Find(definition.prefab);
        if (shape == nullptr)
            return false;
        const Vexel::Material* material = definition.material >= 0 ? WorldMaterial(WorldDesign::MaterialName(entry, definition.material)) : m_Surface;
        GameObject* t = MakeShape(*shape, std::string(definition.id) + kTemplateNameSuffix, nullptr, objects, true, *material);
        if (t == nullptr)
            return false;
        Object* piece = AddShapeBehaviour(*shape, *t, true, fields);
        if (piece == nullptr)
            return false;
        Transform& transform = t->GetTransform();
        const Vector3f prefabScale = transform.GetLocalScale();
        transform.SetLocalScale(Vector3f(prefabScale.x * definition.scale[0], prefabScale.y * definition.scale[1], prefabScale.z * definition.scale[2]));
        transform.SetLocalPosition(Vector3f(kTemplateParkX, 0.0f, float(index) * kTemplateParkStep));
        t->SetLayer(kWorldLayer);
        t->SetTag(GameCourse::kTemplateTagValue);
        using B = WorldShapes::Behaviour;
        const bool dynamic = definition.eventName[0] != '\0' || shape->behaviour == B::kChance || shape->behaviour == B::kSpawner;
        const bool solid = !shape->parts.empty();
        const float cost = (solid ? 1.0f : 0.0f) + (dynamic ? 0.2f : 0.0f);
        fields.push_back({piece->GetInstanceID(),
                          {Value::Int("poolIndex", index), Value::Bool("isDynamic", dynamic), Value::Float("spawnCost", dynamic ? cost : cost * 0.1f),
                           Value::Bool("isMergeable", !dynamic && shape->behaviour == B::kPiece)}});
        templates.push_back(t->GetInstanceID());
        ++index;
    }
    return true;
}

int32_t GameCourse::BuiltInWorldSceneIndex(int32_t entry)
{
    if (entry < 1 || entry > 10 || entry == WorldXml::kSharedStepWorldEntry)
        return -1;
    return entry < WorldXml::kSharedStepWorldEntry ? entry : entry - 1;
}

GameObject* GameCourseContent::MakeShape(const WorldShapes::Shape& shape, const std::string& name, GameObject* parent, std::vector<GameObject*>& objects,
                                         bool withBody, const Vexel::Material& material) const
{
    static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    static const char* const kSolidBody[] = {"Transform", "MeshFilter", "MeshRenderer", "BoxCollider", "Rigidbody", nullptr};
    static const char* const kWithBody[] = {"Transform", "Rigidbody", nullptr};
    const InstanceID cube = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    auto tilt = [](GameObject& object, float degrees) {
        if (degrees != 0.0f)
            object.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, degrees * kPI / 180.0f), kOrderZXY));
    };
    const bool trigger = shape.triggerSize[0] > 0.0f;
    // One part and no trigger: the root is that solid box.
    if (WorldShapes::RootIsThePart(shape))
    {
        const WorldShapes::Part& part = shape.parts[0];
        GameObject& root = NewObject(name.c_str(), parent, objects, withBody ? kSolidBody : kSolid);
        if (!MakeSolid(root, cube, material, part.size))
            return nullptr;
        tilt(root, part.tiltZ);
        if (Rigidbody* body = root.QueryComponent<Rigidbody>())
            body->SetIsKinematic(true);
        return &root;
    }
    const bool collides = trigger || std::any_of(shape.parts.begin(), shape.parts.end(), [](const WorldShapes::Part& p) { return p.collides; });
    GameObject& root = NewObject(name.c_str(), parent, objects, withBody && collides ? kWithBody : kTransformOnly);
    root.SetLayer(kWorldLayer);
    if (Rigidbody* body = root.QueryComponent<Rigidbody>())
        body->SetIsKinematic(true);
    if (trigger)
    {
        auto* box = static_cast<BoxCollider*>(AddComponentByName(root, "BoxCollider", nullptr));
        if (box == nullptr)
            return nullptr;
        box->SetSize(Vector3f(shape.triggerSize[0], shape.triggerSize[1], shape.triggerSize[2]));
        box->SetCenter(Vector3f(shape.triggerCentre[0], shape.triggerCentre[1], shape.triggerCentre[2]));
        box->SetIsTrigger(true);
    }
    for (const WorldShapes::Part& part : shape.parts)
    {
        GameObject& piece = NewObject(part.name, &root, objects, part.collides ? kSolid : kDrawn);
        if (part.collides)
        {
            if (!MakeSolid(piece, cube, material, part.size))
                return nullptr;
        }
        else
        {
            MeshFilter* filter = piece.QueryComponent<MeshFilter>();
            MeshRenderer* renderer = piece.QueryComponent<MeshRenderer>();
            if (filter == nullptr || renderer == nullptr)
                return nullptr;
            filter->SetSharedMesh(cube);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material.GetInstanceID(), 0);
            piece.GetTransform().SetLocalScale(Vector3f(part.size[0], part.size[1], part.size[2]));
            piece.SetLayer(kWorldLayer);
        }
        piece.GetTransform().SetLocalPosition(Vector3f(part.position[0], part.position[1], part.position[2]));
        tilt(piece, part.tiltZ);
    }
    return &root;
}

Object* GameCourseContent::AddShapeBehaviour(const WorldShapes::Shape& shape, GameObject& root, bool asTemplate, std::vector<ShapeFields>& fields) const
{
    using B = WorldShapes::Behaviour;
    Object* script = nullptr;
    switch (shape.behaviour)
    {
        case B::kGoal: script = m_GoalScript; break;
        case B::kChance: script = m_ChanceScript; break;
        case B::kSpawner: script = m_Pickups.SpawnerScript(); break;
        case B::kPiece:
        case B::kScanner: script = asTemplate ? m_SpawnedObjectScript : nullptr; break;
    }
    // A plain prefab gets its piece from the builder; a template holds it already.
    Object* piece = script != nullptr ? AddScriptComponent(root, *script) : static_cast<Object*>(&root);
    if (piece == nullptr)
        return nullptr;
    if (shape.behaviour == B::kScanner)
    {
        Object* scanner = AddScriptComponent(root, *m_ScannerScript);
        if (scanner == nullptr)
            return nullptr;
        // Short rays a little off the forward axis: a field piece two columns ahead of the beacon.
        fields.push_back({scanner->GetInstanceID(), {Value::Float("rayLength", 80.0f), Value::Float("rayAngle", 20.0f), Value::Float("minSpacing", 5.0f)}});
    }
    if (shape.behaviour == B::kChance)
    {
        // The first part is the visual, the last the extra part with its collider.
        Transform& transform = root.GetTransform();
        if (transform.GetChildrenCount() < 2)
            return nullptr;
        GameObject& visual = transform.GetChild(0).GetGameObject();
        GameObject& extra = transform.GetChild(transform.GetChildrenCount() - 1).GetGameObject();
        BoxCollider* extraCollider = extra.QueryComponent<BoxCollider>();
        if (extraCollider == nullptr)
            return nullptr;
        fields.push_back({piece->GetInstanceID(),
                          {Value::Reference("visual", "GameObject", visual.GetInstanceID()), Value::Reference("extraVisual", "GameObject", extra.GetInstanceID()),
                           Value::Float("chance", GameCourse::kChanceCrateChance), Value::Float("minDistanceGap", GameCourse::kChanceCrateGap),
                           Value::Int("minRegion", 0), Value::Reference("extraCollider", "Collider", extraCollider->GetInstanceID())}});
    }
    return piece;
}

GameCourseContent::~GameCourseContent()
{
    for (Object* asset : {m_SpawnedObjectScript, m_RegistryScript, m_ControllerScript, m_ProbeScript, m_CraftScript, m_PrebuiltScript, m_ShakeScript, m_GoalScript,
                          m_ChanceScript, m_ScannerScript, m_CourseWorld, m_CraftWorld, m_StepWorld, static_cast<Object*>(m_Surface),
                          static_cast<Object*>(m_Obstacle), static_cast<Object*>(m_CraftShadowMaterial), m_CraftShadowPlate, m_PlanarShadowScript,
                          static_cast<Object*>(m_GroundMaterial), static_cast<Object*>(m_LaneMaterial)})
        if (asset != nullptr)
            Object::DeleteObject(asset);
    for (Vexel::Material* material : m_WorldMaterials)
        if (material != nullptr)
            Object::DeleteObject(material);
    for (Vexel::Material* material : m_CraftMaterials)
        if (material != nullptr)
            Object::DeleteObject(material);
}

bool GameCourseContent::MakeCraftAssets(const std::string& assetsFile)
{
    // The craft's materials: lit by the sun like the world around it, but the engine's glow.
    const InstanceID lit = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kLitColorShaderPathID);
    const InstanceID unlit = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID);
    int64_t pathID = GameCourse::kCraftFirstMaterialPathID;
    for (const GameCourse::CraftMaterialLook& look : GameCourse::kCraftMaterials)
    {
        Vexel::Material* material = MakeContentMaterial(look.name, look.lit ? lit : unlit, {{"_Color", look.colour}}, {});
        m_CraftMaterials.push_back(material);
        if (material == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(material->GetInstanceID(), assetsFile, pathID++);
    }
    // The shadow's material and the plate it flattens: each rectangle facing up, wound as the
    // built-in cube's top face, so that the plate's flattened copy faces the camera above it.
    m_CraftShadowMaterial = MakeContentMaterial("Craft Shadow", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kPlanarShadowShaderPathID),
                                                {{"_Color", GameCourse::kCraftShadowColour}}, {});
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
    for (const GameCourse::ShadowRectangle& r : GameCourse::kCraftShadowPlate)
    {
        const uint32_t first = uint32_t(positions.size());
        for (const auto& corner : {Vector2f(r.x0, r.z0), Vector2f(r.x1, r.z0), Vector2f(r.x1, r.z1), Vector2f(r.x0, r.z1)})
        {
            positions.push_back(Vector3f(corner.x, 0.0f, corner.y));
            normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            uvs.push_back(Vector2f(0.0f, 0.0f));
        }
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    m_CraftShadowPlate = MakeContentMesh("Craft Shadow Plate", positions, normals, uvs, triangles);
    m_PlanarShadowScript = MakeScript("", "PlanarShadow", kGameAssembly);
    if (m_CraftShadowMaterial == nullptr || m_CraftShadowPlate == nullptr || m_PlanarShadowScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_CraftShadowMaterial->GetInstanceID(), assetsFile, GameCourse::kCraftShadowMaterialPathID);
    m_Identifiers.SetObjectLocation(m_CraftShadowPlate->GetInstanceID(), assetsFile, GameCourse::kCraftShadowPlatePathID);
    m_Identifiers.SetObjectLocation(m_PlanarShadowScript->GetInstanceID(), assetsFile, GameCourse::kPlanarShadowScriptPathID);
    return true;
}

bool GameCourseContent::MakeAssets(const std::string& assetsFile, InstanceID worldShader)
{
    m_SpawnedObjectScript = MakeScript("", "SpawnedObject", kGameAssembly);
    m_RegistryScript = MakeScript("", "StepRegistry", kGameAssembly);
    m_ControllerScript = MakeScript("", "WorldController", kGameAssembly);
    m_CraftScript = MakeScript("", "PlayerCraft", kGameAssembly);
    m_PrebuiltScript = MakeScript("", "PrebuiltWorld", kGameAssembly);
    m_ShakeScript = MakeScript("", "CameraShake", kGameAssembly);
    m_GoalScript = MakeScript("", "GoalTrigger", kGameAssembly);
    m_ChanceScript = MakeScript("", "ChanceWorldObject", kGameAssembly);
    m_ScannerScript = MakeScript("", "SideRayScanner", kGameAssembly);
    m_Surface = MakeContentMaterial(WorldXml::kDefaultMaterialName, worldShader, {{"_Color", GameCourse::kSurfaceColor}}, {});
    m_Obstacle = MakeContentMaterial(GameCourse::kObstacleMaterialName, worldShader, {{"_Color", GameCourse::kObstacleColor}}, {});
    if (m_SpawnedObjectScript == nullptr || m_RegistryScript == nullptr || m_ControllerScript == nullptr || m_CraftScript == nullptr ||
        m_PrebuiltScript == nullptr || m_ShakeScript == nullptr || m_GoalScript == nullptr || m_ChanceScript == nullptr || m_ScannerScript == nullptr ||
        m_Surface == nullptr || m_Obstacle == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_GoalScript->GetInstanceID(), assetsFile, GameCourse::kGoalTriggerScriptPathID);
    m_Identifiers.SetObjectLocation(m_ChanceScript->GetInstanceID(), assetsFile, GameCourse::kChanceObjectScriptPathID);
    m_Identifiers.SetObjectLocation(m_ScannerScript->GetInstanceID(), assetsFile, GameCourse::kSideRayScannerScriptPathID);
    // The built-in worlds' palettes: one material of each colour, named as the worlds name them.
    int64_t materialPathID = GameCourse::kFirstWorldMaterialPathID;
    for (const WorldDesign::NamedColour& colour : WorldDesign::AllMaterials())
    {
        const ColorRGBA rgba(float(colour.colour.r) / 255.0f, float(colour.colour.g) / 255.0f, float(colour.colour.b) / 255.0f, 1.0f);
        Vexel::Material* material = MakeContentMaterial(colour.name.c_str(), worldShader, {{"_Color", rgba}}, {});
        if (material == nullptr)
            return false;
        m_WorldMaterials.push_back(material);
        m_Identifiers.SetObjectLocation(material->GetInstanceID(), assetsFile, materialPathID++);
    }
    m_Identifiers.SetObjectLocation(m_SpawnedObjectScript->GetInstanceID(), assetsFile, GameCourse::kSpawnedObjectScriptPathID);
    m_Identifiers.SetObjectLocation(m_RegistryScript->GetInstanceID(), assetsFile, GameCourse::kStepRegistryScriptPathID);
    m_Identifiers.SetObjectLocation(m_ControllerScript->GetInstanceID(), assetsFile, GameCourse::kWorldControllerScriptPathID);
    m_Identifiers.SetObjectLocation(m_CraftScript->GetInstanceID(), assetsFile, GameCourse::kPlayerCraftScriptPathID);
    m_Identifiers.SetObjectLocation(m_PrebuiltScript->GetInstanceID(), assetsFile, GameCourse::kPrebuiltWorldScriptPathID);
    m_Identifiers.SetObjectLocation(m_ShakeScript->GetInstanceID(), assetsFile, GameCourse::kCameraShakeScriptPathID);
    m_Identifiers.SetObjectLocation(m_Surface->GetInstanceID(), assetsFile, GameCourse::kSurfaceMaterialPathID);
    m_Identifiers.SetObjectLocation(m_Obstacle->GetInstanceID(), assetsFile, GameCourse::kObstacleMaterialPathID);
    if (!MakeCraftAssets(assetsFile))
        return false;
    m_GroundMaterial = MakeContentMaterial("Ground", worldShader, {{"_Color", GameCourse::kGroundColour}}, {});
    m_LaneMaterial = MakeContentMaterial("Lane", worldShader, {{"_Color", GameCourse::kLaneColour}}, {});
    if (m_GroundMaterial == nullptr || m_LaneMaterial == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_GroundMaterial->GetInstanceID(), assetsFile, GameCourse::kGroundMaterialPathID);
    m_Identifiers.SetObjectLocation(m_LaneMaterial->GetInstanceID(), assetsFile, GameCourse::kLaneMaterialPathID);
    if (m_Probes)
    {
        // The test worlds the probes play, each kept like a built-in world under its name.
        m_ProbeScript = MakeScript("Driven", "CourseProbe", kDrivenScriptAssembly, -100);
        if (m_ProbeScript == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, GameCourse::kCourseProbeScriptPathID);
        const struct
        {
            Object*& asset;
            const char* name;
            std::string xml;
            int64_t pathID;
        } worlds[] = {{m_CourseWorld, CourseWorld::kCourseWorldName, CourseWorldDocument(), GameCourse::kCourseWorldPathID},
                      {m_CraftWorld, CraftWorld::kCraftWorldName, CraftWorldDocument(), GameCourse::kCraftWorldPathID},
                      {m_StepWorld, StepWorld::kStepWorldName, StepWorldDocument(), GameCourse::kStepWorldPathID}};
        for (const auto& world : worlds)
        {
            auto* text = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
            world.asset = text;
            if (text == nullptr || world.xml.empty())
                return false;
            text->SetDefaultValues();
            text->SetName((std::string(kBuiltInWorldPrefix) + world.name).c_str());
            text->AssignScript(EngineString(world.xml.c_str(), world.xml.size()));
            m_Identifiers.SetObjectLocation(text->GetInstanceID(), assetsFile, world.pathID);
        }
    }
    // The pickups glow in their kinds' full colours (unlit, as the craft's engine): a coin reads
    // against the lit, fogged world from far ahead.
    return m_Pickups.MakeAssets(assetsFile, m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID));
}

void GameCourseContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_Obstacle == nullptr)
        return;
    writer.AddObject(*m_SpawnedObjectScript, GameCourse::kSpawnedObjectScriptPathID);
    writer.AddObject(*m_RegistryScript, GameCourse::kStepRegistryScriptPathID);
    writer.AddObject(*m_ControllerScript, GameCourse::kWorldControllerScriptPathID);
    writer.AddObject(*m_CraftScript, GameCourse::kPlayerCraftScriptPathID);
    writer.AddObject(*m_PrebuiltScript, GameCourse::kPrebuiltWorldScriptPathID);
    writer.AddObject(*m_ShakeScript, GameCourse::kCameraShakeScriptPathID);
    writer.AddObject(*m_Surface, GameCourse::kSurfaceMaterialPathID);
    writer.AddObject(*m_Obstacle, GameCourse::kObstacleMaterialPathID);
    writer.AddObject(*m_GoalScript, GameCourse::kGoalTriggerScriptPathID);
    writer.AddObject(*m_ChanceScript, GameCourse::kChanceObjectScriptPathID);
    writer.AddObject(*m_ScannerScript, GameCourse::kSideRayScannerScriptPathID);
    for (Object* asset : {m_SpawnedObjectScript, m_RegistryScript, m_ControllerScript, m_CraftScript, m_PrebuiltScript, m_ShakeScript, m_GoalScript, m_ChanceScript,
                          m_ScannerScript, static_cast<Object*>(m_Surface), static_cast<Object*>(m_Obstacle)})
        preload.m_Assets.push_back(PPtr<Object>(asset));
    int64_t materialPathID = GameCourse::kFirstWorldMaterialPathID;
    for (Vexel::Material* material : m_WorldMaterials)
    {
        writer.AddObject(*material, materialPathID++);
        preload.m_Assets.push_back(PPtr<Object>(material));
    }
    int64_t craftPathID = GameCourse::kCraftFirstMaterialPathID;
    for (Vexel::Material* material : m_CraftMaterials)
    {
        writer.AddObject(*material, craftPathID++);
        preload.m_Assets.push_back(PPtr<Object>(material));
    }
    writer.AddObject(*m_CraftShadowMaterial, GameCourse::kCraftShadowMaterialPathID);
    writer.AddObject(*m_CraftShadowPlate, GameCourse::kCraftShadowPlatePathID);
    writer.AddObject(*m_PlanarShadowScript, GameCourse::kPlanarShadowScriptPathID);
    writer.AddObject(*m_GroundMaterial, GameCourse::kGroundMaterialPathID);
    writer.AddObject(*m_LaneMaterial, GameCourse::kLaneMaterialPathID);
    for (Object* asset : {static_cast<Object*>(m_CraftShadowMaterial), m_CraftShadowPlate, m_PlanarShadowScript, static_cast<Object*>(m_GroundMaterial),
                          static_cast<Object*>(m_LaneMaterial)})
        preload.m_Assets.push_back(PPtr<Object>(asset));
    if (m_ProbeScript != nullptr && m_CourseWorld != nullptr && m_CraftWorld != nullptr && m_StepWorld != nullptr)
    {
        writer.AddObject(*m_ProbeScript, GameCourse::kCourseProbeScriptPathID);
        preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
        writer.AddObject(*m_CourseWorld, GameCourse::kCourseWorldPathID);
        writer.AddObject(*m_CraftWorld, GameCourse::kCraftWorldPathID);
        writer.AddObject(*m_StepWorld, GameCourse::kStepWorldPathID);
    }
    m_Pickups.AddAssets(writer, preload);
}

void GameCourseContent::FillTags(Object& manager) const
{
    TagManager* tags = dynamic_pptr_cast<TagManager>(&manager);
    if (tags == nullptr)
        return;
    // The obstacle's, then the builder's and the controller's texts, each name once (the controller
    // names the builder's), so the template tag is the second.
    // The world layer's name, which the beacons' side rays look for.
    if (tags->LayerFromName(kSideRayLayerName) < 0)
        tags->RegisterLayer(kWorldLayer, kSideRayLayerName);
    int32_t next = GameCourse::kFirstCourseTagValue;
    for (const char* name : {GameCourse::kObstacleTag, kTemplateTag, kMergedAwayTag, kEditorOnlyTag, kWorldTemplateTag, kWorldMergedAwayTag, kPickupTag,
                             kPickupParkedTag})
        if (tags->StringToTag(name) < 0)
            tags->RegisterTag(next++, name);
}

void GameCourseContent::FillResources(Object& resourceManager) const
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&resourceManager);
    if (resources == nullptr || !m_Probes || m_CourseWorld == nullptr || m_CraftWorld == nullptr || m_StepWorld == nullptr)
        return;
    // The table holds its paths in lower case, as lookups compare them.
    for (const Object* world : {m_CourseWorld, m_CraftWorld, m_StepWorld})
        resources->AddResource(Lower(world->GetName()).c_str(), world->GetInstanceID());
}

std::vector<std::string> GameCourseContent::ScenePaths()
{
    std::vector<std::string> paths;
    for (int32_t entry = 1; entry <= WorldXml::kBuiltInWorldCount; ++entry)
        if (GameCourse::BuiltInWorldSceneIndex(entry) > 0)
            paths.push_back(WorldScenePath(WorldXml::kBuiltInWorldIds[entry - 1]));
    return paths;
}

bool GameCourseContent::AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (m_Obstacle == nullptr)
        return false;
    const InstanceID cube = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    // The prefabs hang below an inactive root: nothing of theirs runs or draws until a copy is made.
    GameObject& holder = NewObject(GameCourse::kWorldPrefabsObjectName, nullptr, levelObjects, kTransformOnly);
    roots.push_back(&holder);
    holder.SetActive(false);

    // Every world-object prefab from its shape; the spawner's is the pickups' own (below).
    m_Prefabs.clear();
    std::vector<std::pair<std::string, GameObject*>> prefabs;
    for (const WorldShapes::Shape& shape : WorldShapes::All())
    {
        if (shape.behaviour == WorldShapes::Behaviour::kSpawner)
            continue;
        GameObject* made = MakeShape(shape, shape.prefab, &holder, levelObjects, false, shape.prefab == std::string("Obstacle") ? *m_Obstacle : *m_Surface);
        if (made == nullptr || !AddShapeBehaviour(shape, *made, false, m_ShapeFields))
            return false;
        if (shape.prefab == std::string("Obstacle"))
            made->SetTag(GameCourse::kObstacleTagValue);
        if (shape.prefab == std::string(GameCourse::kBeaconPrefabName) && !AddBeaconSparks(*made, levelObjects))
            return false;
        prefabs.push_back({shape.prefab, made});
    }

    // The hit sphere: the unit icosphere drawn in the surface colour, nothing to collide with (the
    // step tests the craft's path itself); its scale of 1 makes the step's radius its size.
    static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& sphere = NewObject(kHitSpherePrefabName, &holder, levelObjects, kDrawn);
    MeshFilter* sphereFilter = sphere.QueryComponent<MeshFilter>();
    MeshRenderer* sphereRenderer = sphere.QueryComponent<MeshRenderer>();
    if (sphereFilter == nullptr || sphereRenderer == nullptr)
        return false;
    sphereFilter->SetSharedMesh(m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinIcosphereMeshPathID));
    sphereRenderer->SetMaterialCount(1);
    sphereRenderer->SetMaterial(m_Surface->GetInstanceID(), 0);

    prefabs.push_back({kHitSpherePrefabName, &sphere});
    // The registry lists the test worlds' prefabs first, in the order the editor's palette has
    // always shown them, then the spawner, then every other shape under its own name.
    for (const GameCourse::PrefabName& name : GameCourse::kPrefabNames)
        for (const auto& prefab : prefabs)
            if (prefab.first == name.prefab)
                m_Prefabs.push_back({name.name, prefab.second->GetInstanceID()});
    if (!m_Pickups.AddPrefabs(holder, cube, *m_SpawnedObjectScript, levelObjects))
        return false;
    m_Prefabs.push_back({GamePickups::kPickupSpawnerPrefabName, m_Pickups.SpawnerPrefab()});
    for (const auto& prefab : prefabs)
        if (std::none_of(std::begin(GameCourse::kPrefabNames), std::end(GameCourse::kPrefabNames),
                         [&](const GameCourse::PrefabName& name) { return prefab.first == name.prefab; }))
            m_Prefabs.push_back({prefab.first, prefab.second->GetInstanceID()});

    // The world controller prefab and what its scene values name.
    static const char* const kWithSound[] = {"Transform", "AudioSource", nullptr};
    GameObject& controller = NewObject(GameCourse::kWorldControllerPrefabName, &holder, levelObjects, kTransformOnly);
    GameObject& ambient = NewObject("AmbientBlock", &holder, levelObjects, kSolid);
    GameObject& sound = NewObject("WorldSound", &holder, levelObjects, kWithSound);
    // The pool's emitters play only when a sound is placed, not as they are made.
    if (AudioSource* source = sound.QueryComponent<AudioSource>())
        source->m_PlayOnAwake = false;
    GameObject& base = NewObject("AlternateBase", &holder, levelObjects, kSolid);
    if (!MakeSolid(ambient, cube, *m_Surface, GameCourse::kAmbientSize) || !MakeSolid(base, cube, *m_Surface, GameCourse::kAlternateBaseSize))
        return false;
    base.GetTransform().SetLocalPosition(Vector3f(0.0f, -0.5f * GameCourse::kAlternateBaseSize[1], 0.0f));
    Object* controllerComponent = AddScriptComponent(controller, *m_ControllerScript);
    Object* ambientPiece = AddScriptComponent(ambient, *m_SpawnedObjectScript);
    if (controllerComponent == nullptr || ambientPiece == nullptr)
        return false;
    m_ControllerComponent = controllerComponent->GetInstanceID();
    m_ControllerPrefab = controller.GetInstanceID();
    m_AmbientPrefab = ambient.GetInstanceID();
    m_SoundPrefab = sound.GetInstanceID();
    m_AlternateBase = base.GetInstanceID();

    if (!MakeCraftPrefab(holder, levelObjects, cube))
        return false;
    // The craft's start point: above the origin at its hover height, turned to fly along +x as the
    // course runs.
    GameObject& start = NewObject(GameCourse::kCraftStartObjectName, nullptr, levelObjects, kTransformOnly);
    roots.push_back(&start);
    start.GetTransform().SetLocalPosition(Vector3f(0.0f, GameCourse::kCraftStartHeight, 0.0f));
    start.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 90.0f * kPI / 180.0f, 0.0f), kOrderZXY));
    m_CraftStart = start.GetTransform().GetInstanceID();
    m_Camera = camera.GetInstanceID();

    // The score popups' label: a text mesh drawn through the object's renderer (one empty material
    // slot, which the text mesh fills with its font's material).
    static const char* const kWithRenderer[] = {"Transform", "MeshRenderer", nullptr};
    GameObject& label = NewObject(GameCourse::kScorePopupLabelName, &holder, levelObjects, kWithRenderer);
    MeshRenderer* labelRenderer = label.QueryComponent<MeshRenderer>();
    if (labelRenderer == nullptr)
        return false;
    labelRenderer->SetMaterialCount(1);
    auto* labelText = static_cast<TextMesh*>(AddComponentByName(label, "TextMesh", nullptr));
    // The new component lays its text out at once; the builder runs no text module, so the layout
    // is freed here.
    FlushTextMeshGenerators();
    if (labelText == nullptr)
        return false;
    labelText->m_Text = EngineString(GameCourse::kScorePopupLabelText);

    // The session's world title: a root text mesh well behind the start, out of every view the
    // runs show; the run start names the world on it.
    GameObject& title = NewObject(GameCourse::kWorldTitleObjectName, nullptr, levelObjects, kWithRenderer);
    roots.push_back(&title);
    title.GetTransform().SetLocalPosition(Vector3f(GameCourse::kWorldTitleOffset, 0.0f, 0.0f));
    MeshRenderer* titleRenderer = title.QueryComponent<MeshRenderer>();
    if (titleRenderer == nullptr)
        return false;
    titleRenderer->SetMaterialCount(1);
    auto* titleText = static_cast<TextMesh*>(AddComponentByName(title, "TextMesh", nullptr));
    FlushTextMeshGenerators();
    if (titleText == nullptr)
        return false;
    m_WorldTitle = titleText->GetInstanceID();

    // The session's ground-level objects (GameCourse::kGroundObjectName's note): drawn, with no
    // collider and on the default layer, so that neither the craft's nor the sun's rays meet them.
    static const char* const kGroundDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    // The ground's root stands at y = 0 (where the craft keeps it), its slab below it.
    GameObject& ground = NewObject(GameCourse::kGroundObjectName, nullptr, levelObjects, kTransformOnly);
    GameObject& slab = NewObject(GameCourse::kGroundSlabObjectName, &ground, levelObjects, kGroundDrawn);
    GameObject& lane = NewObject(GameCourse::kLaneStripObjectName, nullptr, levelObjects, kGroundDrawn);
    GameObject& plane = NewObject(GameCourse::kGroundPlaneObjectName, nullptr, levelObjects, kTransformOnly);
    const std::pair<GameObject*, std::pair<const float*, const Vexel::Material*>> slabs[] = {
        {&slab, {GameCourse::kGroundSize, m_GroundMaterial}}, {&lane, {GameCourse::kLaneStripSize, m_LaneMaterial}}};
    roots.push_back(&ground);
    roots.push_back(&lane);
    for (const auto& [object, look] : slabs)
    {
        MeshFilter* filter = object->QueryComponent<MeshFilter>();
        MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
        if (filter == nullptr || renderer == nullptr || look.second == nullptr)
            return false;
        filter->SetSharedMesh(cube);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(look.second->GetInstanceID(), 0);
        renderer->m_CastShadows = kShadowCastingOff;
        object->GetTransform().SetLocalScale(Vector3f(look.first[0], look.first[1], look.first[2]));
    }
    roots.push_back(&plane);
    slab.GetTransform().SetLocalPosition(Vector3f(0.0f, -0.5f * GameCourse::kGroundSize[1], 0.0f));
    lane.GetTransform().SetLocalPosition(Vector3f(GameCourse::kLaneStripStart + 0.5f * GameCourse::kLaneStripSize[0],
                                                  GameCourse::kLaneStripLift - 0.5f * GameCourse::kLaneStripSize[1], 0.0f));
    m_GroundObject = ground.GetInstanceID();
    m_LaneStripObject = lane.GetInstanceID();
    m_GroundPlaneObject = plane.GetInstanceID();

    // The main camera shakes through its view: the shake component registers itself on it.
    if (AddScriptComponent(camera, *m_ShakeScript) == nullptr)
        return false;

    if (m_Probes && !AddProbes(levelObjects, roots))
        return false;

    GameObject& registry = NewObject(GameCourse::kStepRegistryObjectName, nullptr, levelObjects, kTransformOnly);
    roots.push_back(&registry);
    Object* component = AddScriptComponent(registry, *m_RegistryScript);
    if (component == nullptr)
        return false;
    m_RegistryComponent = component->GetInstanceID();
    return true;
}

bool GameCourseContent::AddProbes(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (m_ProbeScript == nullptr)
        return false;
    const std::pair<const char*, InstanceID*> probes[] = {
        {kCourseProbeObjectName, &m_ProbeComponent}, {kCraftProbeObjectName, &m_CraftProbeComponent}, {kStepProbeObjectName, &m_StepProbeComponent}};
    for (const auto& [name, component] : probes)
    {
        GameObject& probe = NewObject(name, nullptr, levelObjects, kTransformOnly);
        roots.push_back(&probe);
        Object* script = AddScriptComponent(probe, *m_ProbeScript);
        if (script == nullptr)
            return false;
        *component = script->GetInstanceID();
    }
    return true;
}

bool GameCourseContent::MakeCraftPrefab(GameObject& holder, std::vector<GameObject*>& levelObjects, InstanceID cubeMesh)
{
    // The craft: its controller with the class defaults (an added one is reset to the renderer-less
    // size), its engine's audio source, the model (GameCourse::kCraftParts: the run hides the model
    // by switching it off, and the set-up scales the model, not its parts), two bank glows on the
    // model, off until the craft banks, the decal projectors, the planar shadow's plate and the
    // camera mount the camera hangs from.
    static const char* const kCraftRoot[] = {"Transform", "AudioSource", nullptr};
    static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& craft = NewObject("Craft", &holder, levelObjects, kCraftRoot);
    auto* controller = static_cast<CharacterController*>(AddComponentByName(craft, "CharacterController", nullptr));
    if (controller == nullptr)
        return false;
    controller->SetDefaultValues();
    if (AudioSource* engine = craft.QueryComponent<AudioSource>())
        engine->m_PlayOnAwake = false;
    GameObject& model = NewObject(kCraftModelChildName, &craft, levelObjects, kTransformOnly);
    // The model's parts, each a box of the cube in its own material (GameCourse::kCraftParts); the
    // parts take the pieces' shadows but cast none: the planar shadow below darkens the ground.
    std::vector<MeshRenderer*> parts;
    for (const GameCourse::CraftPart& part : GameCourse::kCraftParts)
    {
        GameObject& piece = NewObject(part.name, &model, levelObjects, kDrawn);
        MeshFilter* filter = piece.QueryComponent<MeshFilter>();
        MeshRenderer* renderer = piece.QueryComponent<MeshRenderer>();
        if (filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(cubeMesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_CraftMaterials[size_t(part.material)]->GetInstanceID(), 0);
        renderer->m_CastShadows = kShadowCastingOff;
        piece.GetTransform().SetLocalScale(Vector3f(part.size[0], part.size[1], part.size[2]));
        piece.GetTransform().SetLocalPosition(Vector3f(part.centre[0], part.centre[1], part.centre[2]));
        parts.push_back(renderer);
    }
    // The roll receiver is a pivot the roll turns.
    GameObject& rollPivot = NewObject("RollPivot", &model, levelObjects, kTransformOnly);
    GameObject& mount = NewObject(kCraftCameraMountName, &craft, levelObjects, kTransformOnly);
    GameObject& glowLeft = NewObject("BankGlowLeft", &model, levelObjects, kTransformOnly);
    GameObject& glowRight = NewObject("BankGlowRight", &model, levelObjects, kTransformOnly);
    glowLeft.SetActive(false);
    glowRight.SetActive(false);
    mount.GetTransform().SetLocalPosition(Vector3f(GameCourse::kCraftCameraMount[0], GameCourse::kCraftCameraMount[1], GameCourse::kCraftCameraMount[2]));
    // The decal projectors of slots A and B above the left and the right wing, looking down on it,
    // each with its slot's material over the built-in "Projector/Decal" (GameLoadoutContent.h),
    // which the loadout's decal pickers and the craft's run start give the chosen texture.
    for (int slot = 0; slot < 2; ++slot)
    {
        GameObject& decal = NewObject(GameLoadout::kDecalProjectorNames[slot], &model, levelObjects, kTransformOnly);
        auto* projector = static_cast<Projector*>(AddComponentByName(decal, "Projector", nullptr));
        if (projector == nullptr)
            return false;
        decal.GetTransform().SetLocalPosition(Vector3f(GameCourse::kCraftDecalX * (slot == 0 ? -1.0f : 1.0f), GameCourse::kCraftDecalHeight,
                                                       GameCourse::kCraftParts[2].centre[2]));
        decal.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(90.0f * kPI / 180.0f, 0.0f, 0.0f), kOrderZXY));
        projector->m_Orthographic = true;
        projector->m_OrthographicSize = GameCourse::kCraftDecalHalfSize * GameCourse::kCraftModelScale;
        projector->m_AspectRatio = 1.0f;
        projector->m_NearClipPlane = 0.1f;
        projector->m_FarClipPlane = GameCourse::kCraftDecalFar * GameCourse::kCraftModelScale;
        projector->SetMaterialID(m_Identifiers.GetOrAssignInstanceID("sharedassets0.assets", GameLoadout::kDecalMaterialPathID + slot));
        m_DecalProjectors[slot] = projector->GetInstanceID();
    }
    // The planar shadow's source: the plate of the model's outline on the craft itself (not the
    // model, whose scale the flattened copy would not take), its renderer off.
    static const char* const kShape[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& shape = NewObject(GameCourse::kCraftShadowShapeName, &craft, levelObjects, kShape);
    MeshRenderer* shapeRenderer = shape.QueryComponent<MeshRenderer>();
    if (shapeRenderer == nullptr || shape.QueryComponent<MeshFilter>() == nullptr)
        return false;
    shape.QueryComponent<MeshFilter>()->SetSharedMesh(m_CraftShadowPlate->GetInstanceID());
    shapeRenderer->SetMaterialCount(1);
    shapeRenderer->SetMaterial(m_CraftShadowMaterial->GetInstanceID(), 0);
    shapeRenderer->m_CastShadows = kShadowCastingOff;
    shapeRenderer->m_ReceiveShadows = 0;
    shapeRenderer->SetEnabled(false);
    m_CraftShadowShape = shapeRenderer->GetInstanceID();
    Object* craftComponent = AddScriptComponent(craft, *m_CraftScript);
    // After the craft's own component, so that its frame update flattens the craft where this
    // frame's flight left it.
    Object* planarShadow = craftComponent != nullptr ? AddScriptComponent(craft, *m_PlanarShadowScript) : nullptr;
    if (craftComponent == nullptr || planarShadow == nullptr)
        return false;
    m_CraftPlanarShadow = planarShadow->GetInstanceID();
    m_CraftPrefab = craft.GetInstanceID();
    m_CraftComponent = craftComponent->GetInstanceID();
    m_CraftModel = model.GetTransform().GetInstanceID();
    m_CraftMount = mount.GetTransform().GetInstanceID();
    m_CraftEngine = craft.QueryComponent<AudioSource>()->GetInstanceID();
    m_CraftRenderers.clear();
    for (MeshRenderer* part : parts)
        m_CraftRenderers.push_back(part->GetInstanceID());
    m_CraftBankGlows = {glowLeft.GetInstanceID(), glowRight.GetInstanceID()};
    m_CraftGauge = parts[GameCourse::kCraftGaugePart]->GetInstanceID();
    m_CraftRollPivot = rollPivot.GetTransform().GetInstanceID();
    return true;
}

std::vector<ScriptFieldValue> GameCourseContent::SessionFields() const
{
    // The craft's start point is also the start-up's start marker, and the main camera its camera root.
    return {Value::References("craftPrefabs", "GameObject", {m_CraftPrefab}), Value::Reference("craftStartPoint", "Transform", m_CraftStart),
            Value::Reference("startMarker", "Transform", m_CraftStart), Value::Reference("cameraRoot", "GameObject", m_Camera),
            Value::Reference("worldControllerPrefab", "Component", m_ControllerComponent), Value::Reference("worldTitleText", "TextMesh", m_WorldTitle),
            Value::Reference("baseObject", "GameObject", m_GroundObject), Value::Reference("secondObject", "GameObject", m_LaneStripObject),
            Value::Reference("groundPlaneObject", "GameObject", m_GroundPlaneObject), Value::Reference("stepRegistry", "StepRegistry", m_RegistryComponent)};
}

void GameCourseContent::SetFields(SerializedFileWriter& writer, InstanceID stepSoundClip, const std::vector<InstanceID>& worldThemes) const
{
    if (m_RegistryComponent == 0 || m_ControllerComponent == 0)
        return;
    // One speed step at the world's full speed; no item, shield or effect prefab yet.
    const std::vector<ScriptFieldValue> step = {Value::Float("speedFactor", 1.0f)};
    writer.SetComponentScriptFields(
        m_CraftComponent,
        ToScriptFieldData({Value::Float("forwardAcceleration", GameCourse::kCraftForwardAcceleration), Value::Float("speedCap", GameCourse::kCraftSpeedCap),
                           Value::Float("distanceScoreFactor", GameCourse::kCraftDistanceScoreFactor),
                           Value::Reference("model", "Transform", m_CraftModel), Value::Reference("cameraAnchor", "Transform", m_CraftMount),
                           Value::Reference("bodyRenderer", "Renderer", m_CraftRenderers[GameCourse::kCraftHullPart]),
                           Value::Reference("engineSource", "AudioSource", m_CraftEngine),
                           Value::Reference("powerGauge", "Renderer", m_CraftGauge), Value::Reference("rollRenderer", "Renderer", m_CraftGauge),
                           Value::Reference("rollReceiver", "Component", m_CraftRollPivot),
                           Value::References("rendererGroupA", "Renderer", m_CraftRenderers),
                           Value::References("rendererGroupB", "Renderer",
                                             {m_CraftRenderers[GameCourse::kCraftHullPart], m_CraftRenderers[GameCourse::kCraftNosePart]}),
                           Value::Reference("itemProjectorA", "Projector", m_DecalProjectors[0]),
                           Value::Reference("itemProjectorB", "Projector", m_DecalProjectors[1]),
                           Value::Reference("defaultItemTexture", "Texture",
                                            m_Identifiers.GetOrAssignInstanceID("sharedassets0.assets", GameLoadout::kDefaultDecalPathID)),
                           Value::References("bankEffectsA", "GameObject", m_CraftBankGlows),
                           Value::References("bankEffectsB", "GameObject", m_CraftBankGlows),
                           Value::Records("speedSteps", "SpeedStep", step, {step}), Value::Bool("invulnerable", false)}));
    // The craft's planar shadow: the plate's copy every frame; the craft's set-up gives it the sun,
    // the ground plane and the camera.
    writer.SetComponentScriptFields(m_CraftPlanarShadow, ToScriptFieldData({Value::Reference("sourceRenderer", "Renderer", m_CraftShadowShape),
                                                                            Value::Reference("shadowMaterial", "Material", m_CraftShadowMaterial->GetInstanceID()),
                                                                            Value::Bool("everyFrame", true)}));
    // The pickup prefabs feed the popup pools with their collect effect.
    std::vector<ScriptFieldValue> controllerFields = {Value::Float("spawnAhead", GameCourse::kSpawnAhead),
                                                      Value::Reference("alternateBasePrefab", "GameObject", m_AlternateBase),
                                                      Value::References("ambientPrefabs", "GameObject", {m_AmbientPrefab}),
                                                      Value::Reference("fadeMaterial", "Material", m_Surface->GetInstanceID()),
                                                      Value::Reference("normalMaterial", "Material", m_Surface->GetInstanceID()),
                                                      Value::Reference("soundPrefab", "GameObject", m_SoundPrefab),
                                                      Value::Float("introSeconds", GameCourse::kIntroSeconds),
                                                      Value::Float("stageSeconds", GameCourse::kStageSeconds)};
    for (ScriptFieldValue& value : m_Pickups.ControllerFields())
        controllerFields.push_back(std::move(value));
    writer.SetComponentScriptFields(m_ControllerComponent, ToScriptFieldData(controllerFields));
    for (const ShapeFields& shape : m_ShapeFields)
        writer.SetComponentScriptFields(shape.component, ToScriptFieldData(shape.values));
    m_Pickups.SetFields(writer);
    const std::vector<ScriptFieldValue> entry = {Value::String("name", ""), Value::Reference("asset", "Object", 0)};
    const std::vector<ScriptFieldValue> materialEntry = {Value::String("name", ""), Value::Reference("asset", "Object", 0),
                                                         Value::String("textureProperty", "")};
    // The probes' keys and worlds: the course, the craft run and the step world.
    struct ProbeFields
    {
        InstanceID component;
        int32_t runKey;
        const char* worldName;
        int32_t viewFrame;
        bool craftRun, stepWorld;
        int32_t watchKey;
    };
    const ProbeFields probes[] = {{m_ProbeComponent, CourseRun::kRunKey, CourseWorld::kCourseWorldName, CourseRun::kViewFrame, false, false, CourseRun::kWatchKey},
                                  {m_CraftProbeComponent, CourseRun::kCraftRunKey, CraftWorld::kCraftWorldName, 0, true, false, 0},
                                  {m_StepProbeComponent, CourseRun::kStepRunKey, StepWorld::kStepWorldName, 0, true, true, 0}};
    for (const ProbeFields& probe : probes)
        if (probe.component != 0)
            writer.SetComponentScriptFields(probe.component, ToScriptFieldData({Value::Int("runKey", probe.runKey), Value::String("worldName", probe.worldName),
                                                                                Value::Int("viewFrame", probe.viewFrame), Value::Bool("craftRun", probe.craftRun),
                                                                                Value::Bool("stepWorld", probe.stepWorld), Value::Int("watchKey", probe.watchKey)}));
    std::vector<std::vector<ScriptFieldValue>> prefabs;
    for (const Registered& prefab : m_Prefabs)
        prefabs.push_back({Value::String("name", prefab.name), Value::Reference("asset", "Object", prefab.prefab)});
    std::vector<std::vector<ScriptFieldValue>> materials;
    std::vector<const Vexel::Material*> listed = {m_Surface, m_Obstacle};
    listed.insert(listed.end(), m_WorldMaterials.begin(), m_WorldMaterials.end());
    for (const Vexel::Material* material : listed)
        materials.push_back({Value::String("name", material->GetName()), Value::Reference("asset", "Object", material->GetInstanceID()),
                             Value::String("textureProperty", "_MainTex")});
    std::vector<std::vector<ScriptFieldValue>> sounds;
    if (stepSoundClip != 0)
        sounds.push_back({Value::String("name", StepWorld::kStepSoundName), Value::Reference("asset", "Object", stepSoundClip)});
    std::vector<std::vector<ScriptFieldValue>> music;
    for (size_t i = 0; i < worldThemes.size() && i < std::size(WorldDesign::kMusicNames); ++i)
        music.push_back({Value::String("name", WorldDesign::kMusicNames[i]), Value::Reference("asset", "Object", worldThemes[i])});
    writer.SetComponentScriptFields(m_RegistryComponent, ToScriptFieldData({Value::Records("prefabs", "RegistryEntry", entry, prefabs),
                                                                            Value::Records("sounds", "RegistryEntry", entry, sounds),
                                                                            Value::Records("music", "RegistryEntry", entry, music),
                                                                            Value::Records("materials", "MaterialRegistryEntry", materialEntry, materials)}));
}

bool GameCourseContent::WriteWorldScenes(const std::string& folder) const
{
    if (m_SpawnedObjectScript == nullptr)
        return false;
    const InstanceID cube = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    for (int32_t entry = 1; entry <= WorldXml::kBuiltInWorldCount; ++entry)
    {
        const int32_t index = GameCourse::BuiltInWorldSceneIndex(entry);
        if (index <= 0)
            continue;
        std::vector<GameObject*> objects;
        std::vector<ShapeFields> fields;
        std::vector<InstanceID> templates;
        bool built = m_LaneWall && entry == LaneWall::kEntry ? GeneratedTemplates(entry, m_LaneWall, cube, *m_SpawnedObjectScript, *m_Obstacle, *m_Surface, objects,
                                                                                   templates, fields)
                                                             : DesignedTemplates(entry, objects, templates, fields);
        GameObject& holder = NewObject(GameCourse::kPrebuiltWorldObjectName, nullptr, objects, kTransformOnly);
        Object* prebuilt = AddScriptComponent(holder, *m_PrebuiltScript);
        built = built && prebuilt != nullptr;
        if (prebuilt != nullptr)
            fields.push_back({prebuilt->GetInstanceID(), {Value::References("templates", "GameObject", templates)}});
        RenderSettings* settings = built ? MakeSceneRenderSettings() : nullptr;
        LightmapSettings* lightmaps = built ? MakeSceneLightmapSettings() : nullptr;
        bool written = settings != nullptr && lightmaps != nullptr;
        const std::string name = "level" + std::to_string(index);
        if (written)
        {
            SerializedFileWriter writer(m_Identifiers, name.c_str(), true);
            writer.SetSceneFile(true);
            for (const ShapeFields& f : fields)
                writer.SetComponentScriptFields(f.component, ToScriptFieldData(f.values));
            int64_t pathID = 1;
            AddSceneObjects(writer, objects, pathID);
            writer.AddObject(*settings, pathID++);
            writer.AddObject(*lightmaps, pathID++);
            written = writer.WriteToFile(JoinPath(folder, name).c_str());
        }
        for (Object* object : {static_cast<Object*>(settings), static_cast<Object*>(lightmaps)})
            if (object != nullptr)
                Object::DeleteObject(object);
        // The roots take their parts with them.
        std::vector<GameObject*> roots;
        for (GameObject* object : objects)
            if (object->GetTransform().GetParent() == nullptr)
                roots.push_back(object);
        for (GameObject* object : roots)
            DestroyObjectHighLevel(object);
        if (!written)
        {
            std::fprintf(stderr, "vexel_content_builder: could not write %s\n", name.c_str());
            return false;
        }
    }
    return true;
}
