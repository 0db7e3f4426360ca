// The "effects-motion" player data and its still twin "effects-motion-still": the "effects-fog"
// data's scene (EffectsFogSceneContent::AddScene: the camera, the floor, three boxes, the linear fog
// settings) without its effects, with the game's "CameraMotionBlurEffect" (its defaults: tile
// reconstruction) on the camera and a small "Moving Box" in front of it. In "effects-motion" the
// box carries "Driven.MotionBoxMover" (Tools/VexelPlayer/MotionBoxMover.h), which sets it to
// MovingBoxAt of the frame count each frame; in the twin it stays at its start. The scripts sit at
// path ids 2 on of the global managers' assets; the materials at path ids 2 on of
// "sharedassets0.assets", the moving box's last. The description is plain data, so that the player
// tests compute where the box's motion shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/EffectsFogSceneContent.h"

namespace EffectsMotionScene
{
    constexpr const char* kMovingBoxName = "Moving Box";
    constexpr const char* kMovingBoxMaterialName = "Moving Box Material";
    inline const Vector3f kMovingBoxSize(0.8f, 0.8f, 0.8f);
    inline const ColorRGBA kMovingBoxColor(0.95f, 0.85f, 0.1f, 1.0f);
    // At the camera's height, in front of the near box, left of the middle, moving to the right.
    inline const Vector3f kMovingBoxStart(-1.0f, 2.0f, 5.0f);
    constexpr float kMovingBoxStep = 0.04f;  // along x, each frame
    inline Vector3f MovingBoxAt(int32_t frame) { return kMovingBoxStart + Vector3f(kMovingBoxStep * float(frame), 0.0f, 0.0f); }
}

class EffectsMotionSceneContent
{
public:
    EffectsMotionSceneContent(ContentIdentifiers& identifiers, bool moving) : m_Identifiers(identifiers), m_Moving(moving), m_Scene(identifiers) {}
    ~EffectsMotionSceneContent();
    EffectsMotionSceneContent(const EffectsMotionSceneContent&) = delete;
    EffectsMotionSceneContent& operator=(const EffectsMotionSceneContent&) = delete;

    // The effect's script asset (and the mover's), placed from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The fog scene's materials, then the moving box's, from the path id on.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader);
    bool AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Moving;
    EffectsFogSceneContent m_Scene;
    Object* m_Blur = nullptr;
    Object* m_Mover = nullptr;
    Vexel::Material* m_BoxMaterial = nullptr;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
