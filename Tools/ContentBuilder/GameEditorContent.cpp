#include "Tools/ContentBuilder/GameEditorContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/VexelPlayer/EditorProbe.h"
#include "Game/Core/GameSession.h"
#include "Game/GameImage.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    using Value = ScriptFieldValue;

    const char* const kEditorTransformOnly[] = {"Transform", nullptr};
    const char* const kEditorDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};

    GameObject& NewEditorObject(const char* name, GameObject* parent, std::vector<GameObject*>& objects, const char* const* components)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        objects.push_back(&gameObject);
        return gameObject;
    }

    bool DrawEditorPiece(GameObject& gameObject, InstanceID mesh, const Vexel::Material& material)
    {
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
        if (filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material.GetInstanceID(), 0);
        return true;
    }
}

Mesh* GameEditor::MakeBoardMesh(float side)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetDefaultValues();
    mesh->SetName(kEditorBoardPrefabName);
    const Vector3f positions[4] = {{0, 0, 0}, {side, 0, 0}, {0, 0, side}, {side, 0, side}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Clockwise seen from above, as the cube's faces wind toward their normals.
    const uint32_t triangles[6] = {0, 2, 1, 1, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUVs(0, &uvs[0].x, 2, 4);
    mesh->SetTriangles(triangles, 6, 0);
    mesh->RecalculateBounds();
    return mesh;
}

GameEditorContent::~GameEditorContent()
{
    for (Object* asset : {m_EditorScript, m_ProbeScript, static_cast<Object*>(m_BoardMesh), static_cast<Object*>(m_BoardMaterial),
                          static_cast<Object*>(m_MarkerMaterial), static_cast<Object*>(m_FallbackMaterial)})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

bool GameEditorContent::MakeAssets(const std::string& assetsFile, InstanceID unlitColorShader)
{
    m_EditorScript = MakeScript("", "WorldEditor", kGameAssembly);
    if (m_Probes)
        m_ProbeScript = MakeScript("Driven", "EditorProbe", kDrivenScriptAssembly);
    m_BoardMesh = GameEditor::MakeBoardMesh(GameEditor::kBoardSide);
    m_BoardMaterial = MakeContentMaterial("Editor Board", unlitColorShader, {{"_Color", GameEditor::kBoardColor}}, {});
    m_MarkerMaterial = MakeContentMaterial("Editor Marker", unlitColorShader, {{"_Color", GameEditor::kMarkerColor}}, {});
    m_FallbackMaterial = MakeContentMaterial("Editor Fallback", unlitColorShader, {{"_Color", GameEditor::kFallbackColor}}, {});
    if (m_EditorScript == nullptr || (m_Probes && m_ProbeScript == nullptr) || m_BoardMesh == nullptr || m_BoardMaterial == nullptr ||
        m_MarkerMaterial == nullptr || m_FallbackMaterial == nullptr)
        return false;
    if (m_ProbeScript != nullptr)
        m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, GameEditor::kEditorProbeScriptPathID);
    m_Identifiers.SetObjectLocation(m_EditorScript->GetInstanceID(), assetsFile, GameEditor::kWorldEditorScriptPathID);
    m_Identifiers.SetObjectLocation(m_BoardMesh->GetInstanceID(), assetsFile, GameEditor::kBoardMeshPathID);
    m_Identifiers.SetObjectLocation(m_BoardMaterial->GetInstanceID(), assetsFile, GameEditor::kBoardMaterialPathID);
    m_Identifiers.SetObjectLocation(m_MarkerMaterial->GetInstanceID(), assetsFile, GameEditor::kMarkerMaterialPathID);
    m_Identifiers.SetObjectLocation(m_FallbackMaterial->GetInstanceID(), assetsFile, GameEditor::kFallbackMaterialPathID);
    return true;
}

void GameEditorContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_EditorScript == nullptr || m_FallbackMaterial == nullptr)
        return;
    writer.AddObject(*m_EditorScript, GameEditor::kWorldEditorScriptPathID);
    writer.AddObject(*m_BoardMesh, GameEditor::kBoardMeshPathID);
    writer.AddObject(*m_BoardMaterial, GameEditor::kBoardMaterialPathID);
    writer.AddObject(*m_MarkerMaterial, GameEditor::kMarkerMaterialPathID);
    writer.AddObject(*m_FallbackMaterial, GameEditor::kFallbackMaterialPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_EditorScript));
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, GameEditor::kEditorProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

bool GameEditorContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (m_EditorScript == nullptr || m_BoardMesh == nullptr)
        return false;
    const InstanceID cube = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    // The prefabs hang below an inactive root: nothing of theirs runs or draws until a copy is made.
    GameObject& holder = NewEditorObject(GameEditor::kEditorPrefabsObjectName, nullptr, levelObjects, kEditorTransformOnly);
    roots.push_back(&holder);
    holder.SetActive(false);

    GameObject& editor = NewEditorObject(GameEditor::kEditorPrefabName, &holder, levelObjects, kEditorTransformOnly);
    Object* editorComponent = AddScriptComponent(editor, *m_EditorScript);
    if (editorComponent == nullptr)
        return false;
    m_EditorComponent = editorComponent->GetInstanceID();

    GameObject& board = NewEditorObject(GameEditor::kEditorBoardPrefabName, &holder, levelObjects, kEditorDrawn);
    if (!DrawEditorPiece(board, m_BoardMesh->GetInstanceID(), *m_BoardMaterial))
        return false;
    board.SetLayer(kWorldLayer2);
    m_Board = board.GetInstanceID();

    // The rig: the pivot (its name holds the text the world picture keeps) carries the camera; the
    // light is a prop the world picture removes.
    static const char* const kWithCamera[] = {"Transform", "Camera", nullptr};
    static const char* const kWithLight[] = {"Transform", "Light", nullptr};
    GameObject& rig = NewEditorObject(GameEditor::kCameraRigPrefabName, &holder, levelObjects, kEditorTransformOnly);
    GameObject& pivot = NewEditorObject(kEditorRigPivotName, &rig, levelObjects, kEditorTransformOnly);
    GameObject& cameraObject = NewEditorObject(kEditorRigCameraName, &pivot, levelObjects, kWithCamera);
    GameObject& light = NewEditorObject(GameEditor::kEditorRigLightName, &rig, levelObjects, kWithLight);
    Camera* camera = cameraObject.QueryComponent<Camera>();
    Light* lamp = light.QueryComponent<Light>();
    if (camera == nullptr || lamp == nullptr)
        return false;
    camera->SetFar(GameEditor::kRigCameraFar);
    camera->SetClearFlags(2);  // a solid colour
    camera->SetBackgroundColor(GameEditor::kRigBackground);
    lamp->GetWritableLightData().m_Type = kLightDirectional;
    m_Rig = rig.GetInstanceID();

    GameObject& fallback = NewEditorObject(GameEditor::kEditorFallbackName, &holder, levelObjects, kEditorDrawn);
    if (!DrawEditorPiece(fallback, cube, *m_FallbackMaterial))
        return false;
    fallback.SetLayer(kWorldLayer);
    fallback.GetTransform().SetLocalScale(Vector3f(GameEditor::kFallbackEdge, GameEditor::kFallbackEdge, GameEditor::kFallbackEdge));
    fallback.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.5f * GameEditor::kFallbackEdge, 0.0f));
    m_Fallback = fallback.GetInstanceID();

    // The marker's tile covers one cell from the marker's origin: the editor hangs the marker half
    // a cell back from the cell's centre.
    GameObject& marker = NewEditorObject(GameEditor::kEditorMarkerName, &holder, levelObjects, kEditorTransformOnly);
    GameObject& tile = NewEditorObject(GameEditor::kEditorMarkerTileName, &marker, levelObjects, kEditorDrawn);
    if (!DrawEditorPiece(tile, cube, *m_MarkerMaterial))
        return false;
    const float half = 0.5f * GameEditor::kMarkerSide;
    tile.GetTransform().SetLocalScale(Vector3f(GameEditor::kMarkerSide, GameEditor::kMarkerThickness, GameEditor::kMarkerSide));
    tile.GetTransform().SetLocalPosition(Vector3f(half, 0.5f * GameEditor::kMarkerThickness, half));
    m_Marker = marker.GetInstanceID();

    if (!m_Probes)
        return true;
    GameObject& probe = NewEditorObject(kEditorProbeObjectName, nullptr, levelObjects, kEditorTransformOnly);
    roots.push_back(&probe);
    return AddScriptComponent(probe, *m_ProbeScript) != nullptr;
}

void GameEditorContent::SetFields(SerializedFileWriter& writer) const
{
    if (m_EditorComponent == 0)
        return;
    writer.SetComponentScriptFields(m_EditorComponent, ToScriptFieldData({Value::Reference("companionPrefab", "Component", 0),
                                                                          Value::Bool("cameraControl", true)}));
}

std::vector<ScriptFieldValue> GameEditorContent::SessionFields() const
{
    // In the session's field order.
    return {Value::Reference("worldEditorPrefab", "Component", m_EditorComponent), Value::Reference("editorBoardPrefab", "GameObject", m_Board),
            Value::Reference("markerPrefab", "GameObject", m_Marker), Value::Reference("editorFallbackObject", "GameObject", m_Fallback),
            Value::Reference("cameraRigPrefab", "GameObject", m_Rig)};
}
