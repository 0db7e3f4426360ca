// The "game" data's world editor content, waiting on level0's inactive root kEditorPrefabsObjectName:
// the editor prefab (kEditorPrefabName with WorldEditor, camera control on, no companion), the board
// prefab (kEditorBoardPrefabName: one 960 x 960 quad from its origin along +x and +z, facing up, on
// the board layer, no collider: the editor adds a mesh collider of it), the camera rig prefab
// (kCameraRigPrefabName: the pivot kEditorRigPivotName carrying the camera kEditorRigCameraName, and
// a light as the rig's prop), the fallback object (kEditorFallbackName: a magenta cube on the world
// layer) and the white cell marker (kEditorMarkerName: a thin white tile covering one cell from the
// marker's origin). The session names them (SessionFields). The script, the board mesh and the
// three materials sit among the global managers' assets; with the probes (the "game" fixture) so
// does the script of the player's editor probe (Tools/VexelPlayer/EditorProbe.h), which level0 then
// holds on its object kEditorProbeObjectName.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ContentIdentifiers;
class GameObject;
class Mesh;
class Object;
class PreloadData;
class SerializedFileWriter;
struct ScriptFieldValue;
namespace Vexel
{
class Material;
}

namespace GameEditor
{
    // Path ids among the global managers' assets.
    enum : int64_t
    {
        kWorldEditorScriptPathID = 130,
        kBoardMeshPathID = 131,
        kBoardMaterialPathID = 132,
        kMarkerMaterialPathID = 133,
        kFallbackMaterialPathID = 134,
        kEditorProbeScriptPathID = 135,
    };
    constexpr const char* kEditorPrefabsObjectName = "EditorPrefabs";
    constexpr const char* kEditorPrefabName = "WorldEditor";
    constexpr const char* kEditorBoardPrefabName = "EditorBoard";
    constexpr const char* kCameraRigPrefabName = "EditorCameraRig";
    constexpr const char* kEditorRigLightName = "RigLight";
    constexpr const char* kEditorFallbackName = "EditorFallback";
    constexpr const char* kEditorMarkerName = "EditorMarker";
    constexpr const char* kEditorMarkerTileName = "MarkerTile";
    // The board's side (the pattern width) and its colour; the marker and the fallback object.
    constexpr float kBoardSide = 960.0f;
    const ColorRGBA kBoardColor(0.18f, 0.32f, 0.22f, 1.0f);
    const ColorRGBA kMarkerColor(1.0f, 1.0f, 1.0f, 1.0f);
    const ColorRGBA kFallbackColor(1.0f, 0.0f, 1.0f, 1.0f);
    constexpr float kMarkerSide = 15.0f;
    constexpr float kMarkerThickness = 0.5f;
    constexpr float kFallbackEdge = 8.0f;
    // The rig camera sees the whole board from the world picture's place; thumbnails get this
    // background.
    constexpr float kRigCameraFar = 4000.0f;
    const ColorRGBA kRigBackground(0.12f, 0.14f, 0.2f, 1.0f);

    // The board quad: four corners from (0, 0, 0) to (side, 0, side), normals up, two triangles
    // facing +y. The caller deletes it.
    Mesh* MakeBoardMesh(float side);
}

class GameEditorContent
{
public:
    // probes: the editor probe too.
    GameEditorContent(ContentIdentifiers& identifiers, bool probes) : m_Identifiers(identifiers), m_Probes(probes) {}
    ~GameEditorContent();
    GameEditorContent(const GameEditorContent&) = delete;
    GameEditorContent& operator=(const GameEditorContent&) = delete;

    // The script, the board mesh and the materials over the unlit colour shader, at their ids.
    bool MakeAssets(const std::string& assetsFile, InstanceID unlitColorShader);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The prefabs below their inactive root on level0.
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The editor's inspector fields.
    void SetFields(SerializedFileWriter& writer) const;
    // The session's field values of the editor: its prefab, board, fallback object, rig and marker.
    std::vector<ScriptFieldValue> SessionFields() const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_EditorScript = nullptr;
    Object* m_ProbeScript = nullptr;  // Driven.EditorProbe, on its own level0 object
    Mesh* m_BoardMesh = nullptr;
    Vexel::Material* m_BoardMaterial = nullptr;
    Vexel::Material* m_MarkerMaterial = nullptr;
    Vexel::Material* m_FallbackMaterial = nullptr;
    InstanceID m_EditorComponent = 0;
    InstanceID m_Board = 0;
    InstanceID m_Rig = 0;
    InstanceID m_Fallback = 0;
    InstanceID m_Marker = 0;
};
