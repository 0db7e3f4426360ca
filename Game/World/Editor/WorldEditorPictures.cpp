// The world editor's off-screen pictures: object thumbnails for the palettes, the live craft preview
// of mode 1 and the world picture written beside the world file. Each puts a copy of the session's
// camera rig far from everything else and renders its one camera into a render texture.
#include <cmath>
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

namespace
{
    using Editor = WorldEditor_Instance;

    const Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

    Transform_Instance* TransformOfObject(GameObject_Instance* object) { return WidgetKit::TransformOf(object); }

    // The class constant, after the class's static constructor.
    int32_t ThumbnailSize()
    {
        StaticConstructorGuard(&WorldEditor_Class);
        return WorldEditorStatics()->thumbnailSize;
    }

    // A created render texture of the size with the pictures' 16-bit depth and the default colour format.
    Object_Instance* NewTarget(int32_t width, int32_t height)
    {
        auto* target = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
        RenderTexture_ctor_Depth(target, width, height, kEditorTargetDepth, nullptr);
        RenderTexture_Create(target, nullptr);
        return target;
    }

    // Discards and releases the target, and destroys its engine object: a thumbnail is made for every
    // palette entry, and a released texture kept alive would pile up.
    void DropTarget(Object_Instance* target)
    {
        if (!WidgetKit::Alive(target))
            return;
        RenderTexture_DiscardContents(target, nullptr);
        RenderTexture_Release(target, nullptr);
        Object_DestroyImmediate(nullptr, target, nullptr);
    }

    // The pixels of the whole active target read into a new texture of its size (32-bit, mipmaps).
    Object_Instance* ReadTarget(Object_Instance* target, int32_t width, int32_t height)
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
        Texture2D_ctor(texture, width, height, nullptr);
        RenderTexture_set_active(nullptr, target, nullptr);
        Texture2D_ReadPixels(texture, Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0, nullptr);
        Texture2D_Apply_Default(texture, nullptr);
        return texture;
    }

    // The camera renders once into the target at the target's aspect.
    void RenderInto(Camera_Instance* camera, Object_Instance* target, int32_t width, int32_t height)
    {
        Camera_set_targetTexture(camera, target, nullptr);
        Camera_set_aspect(camera, float(width) / float(height), nullptr);
        Camera_Render(camera, nullptr);
    }

    void DestroyRig(GameObject_Instance* rig)
    {
        if (!WidgetKit::Alive(rig))
            return;
        GameObject_SetActive(rig, 0, nullptr);
        Object_DestroyImmediate(nullptr, rig, nullptr);
    }

    // The camera child of a rig by its path, or null.
    Transform_Instance* RigCameraChild(GameObject_Instance* rig)
    {
        if (!WidgetKit::Alive(rig))
            return nullptr;
        return Transform_Find(TransformOfObject(rig), Game::Text(kEditorRigCameraPath), nullptr);
    }

    Camera_Instance* CameraOf(Transform_Instance* child)
    {
        if (!WidgetKit::Alive(child))
            return nullptr;
        return WidgetKit::FindComponent<Camera_Instance>(Component_get_gameObject(child, nullptr), &Camera_Class);
    }

    // Effect renderers (lines and sprites: trails, glows, halos) have bounds that say nothing of the
    // object's shape; the framing leaves them out.
    bool FramesObject(Renderer_Instance* renderer)
    {
        return IsInst(renderer, &LineRenderer_Class) == nullptr && IsInst(renderer, &SpriteRenderer_Class) == nullptr &&
               Renderer_get_enabled(renderer, nullptr) != 0;
    }

    // The preview camera lets go of its target before the target goes (wherever it hangs: on the
    // rig's pivot or on the craft's mount).
    void DetachPreviewCamera(Editor* self)
    {
        if (!WidgetKit::Alive(self->previewRig))
            return;
        auto* camera = static_cast<Camera_Instance*>(
            IsInst(GameObject_GetComponentInChildren(self->previewRig, TypeFromHandle(&Camera_Class), 0, nullptr), &Camera_Class));
        if (camera != nullptr)
            Camera_set_targetTexture(camera, nullptr, nullptr);
    }

    bool IsOfficialFolder(ManagedString* folder)
    {
        return folder != nullptr && String_Contains(folder, Game::Text(kEditorOfficialFolderMarker), nullptr) != 0;
    }

    // The preview craft's camera mount posed from the world's craft settings; null without a craft,
    // a mount or settings.
    Transform_Instance* PoseMount(Editor* self)
    {
        if (!WidgetKit::Alive(self->previewCraft) || self->world == nullptr || self->world->craft == nullptr)
            return nullptr;
        CraftSettings_Instance* settings = self->world->craft;
        auto* craft = WidgetKit::FindComponent<PlayerCraft_Instance>(self->previewCraft, &PlayerCraft_Class);
        Transform_Instance* mount = Transform_Find(TransformOfObject(self->previewCraft), Game::Text(kCraftCameraMountName), nullptr);
        if (craft == nullptr || mount == nullptr || settings->cameraOffset == nullptr || settings->cameraAngles == nullptr)
            return nullptr;
        const Vector3Data_Instance* angles = settings->cameraAngles;
        PlayerCraft_SetCameraMount(craft, Vector3Data_ToVector3(settings->cameraOffset, nullptr),
                                   Quaternion_Euler(nullptr, angles->x, angles->y, angles->z, nullptr), nullptr);
        return mount;
    }
}

void WorldEditor_SpawnCameraRig(void*, Vector3 position, GameObject_Instance** rig, Component_Instance** camera, const MethodRecord*)
{
    NullCheck(rig);
    NullCheck(camera);
    *rig = nullptr;
    *camera = nullptr;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    GameObject_Instance* prefab = session != nullptr ? session->cameraRigPrefab : nullptr;
    if (!WidgetKit::Alive(prefab))
    {
        Game::LogError(kEditorNoRigPrefabMessage);
        return;
    }
    *rig = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, prefab, position, Transform_get_rotation(TransformOfObject(prefab), nullptr), nullptr), &GameObject_Class);
    Camera_Instance* found = CameraOf(RigCameraChild(*rig));
    if (found == nullptr)
    {
        Game::LogError(kEditorNoRigCameraMessage);
        return;
    }
    *camera = found;
}

void WorldEditor_FrameObject(void*, GameObject_Instance* object, Component_Instance* camera, float factor, const MethodRecord*)
{
    NullCheck(object);
    NullCheck(camera);
    Bounds bounds{Transform_get_position(TransformOfObject(object), nullptr), Vector3{0.0f, 0.0f, 0.0f}};
    ManagedArray* renderers = GameObject_GetComponentsInChildren(object, TypeFromHandle(&Renderer_Class), 0, nullptr);
    const int32_t count = renderers != nullptr ? renderers->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* renderer = renderers->At<Renderer_Instance*>(uint32_t(i));
        if (renderer != nullptr && FramesObject(renderer))
            Bounds_Encapsulate_Bounds(&bounds, Renderer_get_bounds(renderer, nullptr), nullptr);
    }
    const float r = Vector3_Magnitude(nullptr, bounds.extents, nullptr);
    // The whole vertical field of view, as the framing rule reads it.
    const float s = std::sin(Camera_get_fieldOfView(static_cast<Camera_Instance*>(camera), nullptr) * kEditorDegreesToRadians);
    Transform_Instance* own = WidgetKit::TransformOf(camera);
    Transform_Instance* pivot = Transform_get_parent(own, nullptr);
    if (pivot != nullptr)
        Transform_set_position(pivot, bounds.center, nullptr);
    Transform_set_localPosition(own, Vector3{0.0f, 0.0f, -(r * factor / s)}, nullptr);
}

void WorldEditor_CreateThumbnailTarget(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t size = ThumbnailSize();
    self->thumbnailTarget = NewTarget(size, size);
    RenderTexture_set_active(nullptr, self->thumbnailTarget, nullptr);
}

void WorldEditor_ReleaseThumbnailTarget(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->thumbnailTarget == nullptr)
        return;
    RenderTexture_set_active(nullptr, nullptr, nullptr);
    DropTarget(self->thumbnailTarget);
    self->thumbnailTarget = nullptr;
}

Object_Instance* WorldEditor_RenderThumbnail(Editor* self, GameObject_Instance* object, Vector3 offset, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_CreateThumbnailTarget(self, nullptr);
    const int32_t size = ThumbnailSize();
    GameObject_Instance* rig = nullptr;
    Component_Instance* camera = nullptr;
    WorldEditor_SpawnCameraRig(nullptr, kEditorThumbnailRigPosition, &rig, &camera, nullptr);
    if (camera == nullptr || !WidgetKit::Alive(object))
    {
        DestroyRig(rig);
        WorldEditor_ReleaseThumbnailTarget(self, nullptr);
        return nullptr;
    }
    Transform_Instance* rigTransform = TransformOfObject(rig);
    const Quaternion rotation =
        Quaternion_op_Multiply(nullptr, Transform_get_rotation(rigTransform, nullptr), Transform_get_rotation(TransformOfObject(object), nullptr), nullptr);
    auto* copy = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, object, Transform_get_position(rigTransform, nullptr), rotation, nullptr), &GameObject_Class);
    NullCheck(copy);
    Transform_set_parent(TransformOfObject(copy), rigTransform, nullptr);
    Transform_set_localPosition(TransformOfObject(copy), offset, nullptr);
    WorldEditor_ActivateObject(nullptr, copy, nullptr);
    auto* lens = static_cast<Camera_Instance*>(camera);
    Camera_set_targetTexture(lens, self->thumbnailTarget, nullptr);
    Camera_set_aspect(lens, float(size) / float(size), nullptr);
    WorldEditor_FrameObject(nullptr, copy, camera, kEditorThumbnailFraming, nullptr);
    Camera_Render(lens, nullptr);
    Object_Instance* texture = ReadTarget(self->thumbnailTarget, size, size);
    Camera_set_targetTexture(lens, nullptr, nullptr);
    DestroyRig(rig);
    WorldEditor_ReleaseThumbnailTarget(self, nullptr);
    return texture;
}

void WorldEditor_SetupCraftPreview(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    self->previewTarget = NewTarget(kEditorPreviewWidth, kEditorPreviewHeight);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    GameObject_Instance* prefab = session != nullptr ? session->cameraRigPrefab : nullptr;
    if (!WidgetKit::Alive(prefab))
    {
        Game::LogError(kEditorNoRigPrefabMessage);
        return;
    }
    self->previewRig = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, prefab, nullptr), &GameObject_Class);
    Transform_Instance* child = RigCameraChild(self->previewRig);
    Camera_Instance* camera = CameraOf(child);
    if (camera != nullptr)
    {
        Camera_set_targetTexture(camera, self->previewTarget, nullptr);
        if (Camera_Instance* main = Camera_get_main(nullptr, nullptr); WidgetKit::Alive(main))
        {
            Camera_set_fieldOfView(camera, Camera_get_fieldOfView(main, nullptr), nullptr);
            Camera_set_aspect(camera, Camera_get_aspect(main, nullptr), nullptr);
        }
    }
    else
        Game::LogError(kEditorNoRigCameraMessage);
    ManagedArray* crafts = session->craftPrefabs;
    GameObject_Instance* craftPrefab = crafts != nullptr && crafts->GetLength() > 0 ? crafts->At<GameObject_Instance*>(0) : nullptr;
    if (!WidgetKit::Alive(craftPrefab))
        return;
    Transform_Instance* rigTransform = TransformOfObject(self->previewRig);
    const Quaternion rotation =
        Quaternion_op_Multiply(nullptr, Transform_get_rotation(rigTransform, nullptr), Transform_get_rotation(TransformOfObject(craftPrefab), nullptr), nullptr);
    self->previewCraft = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, craftPrefab, Transform_get_position(rigTransform, nullptr), rotation, nullptr), &GameObject_Class);
    if (self->previewCraft == nullptr)
        return;
    Transform_set_parent(TransformOfObject(self->previewCraft), rigTransform, nullptr);
    // The camera hangs from the posed mount: the preview shows the craft as a run's chase view does.
    Transform_Instance* mount = PoseMount(self);
    if (mount != nullptr && camera != nullptr)
    {
        Transform_set_parent(child, mount, nullptr);
        Transform_set_localPosition(child, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        Transform_set_localRotation(child, kIdentity, nullptr);
    }
}

void WorldEditor_PoseCraftPreview(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    PoseMount(self);
}

void WorldEditor_SetCraftScale(Editor* self, float scale, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->previewCraft))
        if (auto* craft = WidgetKit::FindComponent<PlayerCraft_Instance>(self->previewCraft, &PlayerCraft_Class))
            PlayerCraft_ApplyModelScale(craft, scale, nullptr);
    if (self->world != nullptr && self->world->craft != nullptr)
        self->world->craft->player_scale = scale;
}

void WorldEditor_ReleaseCraftPreview(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    DetachPreviewCamera(self);
    for (GameObject_Instance* object : {self->previewRig, self->previewCraft})
        if (WidgetKit::Alive(object))
            Object_Destroy(nullptr, object, nullptr);
    self->previewRig = nullptr;
    self->previewCraft = nullptr;
    if (self->previewTarget == nullptr)
        return;
    DropTarget(self->previewTarget);
    self->previewTarget = nullptr;
    RenderTexture_set_active(nullptr, nullptr, nullptr);
}

void WorldEditor_ReleasePreviewTarget(Editor* self, const MethodRecord*)
{
    NullCheck(self);
    DetachPreviewCamera(self);
    if (WidgetKit::Alive(self->previewRig))
    {
        RenderTexture_set_active(nullptr, nullptr, nullptr);
        Object_Destroy(nullptr, self->previewRig, nullptr);
    }
    self->previewRig = nullptr;
    self->previewCraft = nullptr;
    if (self->previewTarget != nullptr)
        DropTarget(self->previewTarget);
    self->previewTarget = nullptr;
}

void WorldEditor_RenderWorldPicture(Editor* self, ManagedString* name, ManagedString* folder, const MethodRecord*)
{
    NullCheck(self);
    // The official worlds get no picture: nothing is rendered for them.
    if (IsOfficialFolder(folder))
        return;
    Object_Instance* target = NewTarget(kEditorPictureWidth, kEditorPictureHeight);
    RenderTexture_set_active(nullptr, target, nullptr);
    GameObject_Instance* rig = nullptr;
    Component_Instance* camera = nullptr;
    WorldEditor_SpawnCameraRig(nullptr, kEditorPictureRigPosition, &rig, &camera, nullptr);
    if (camera == nullptr)
    {
        DestroyRig(rig);
        RenderTexture_set_active(nullptr, nullptr, nullptr);
        DropTarget(target);
        return;
    }
    Transform_Instance* rigTransform = TransformOfObject(rig);
    Transform_set_rotation(rigTransform, Quaternion_Euler_Vector(nullptr, kEditorPictureRigAngles, nullptr), nullptr);
    Transform_Instance* lensTransform = WidgetKit::TransformOf(camera);
    Object_set_name(Component_get_gameObject(camera, nullptr), Game::Text(kEditorPictureCameraName), nullptr);
    Transform_set_localRotation(lensTransform, kIdentity, nullptr);
    if (Transform_Instance* pivot = Transform_get_parent(lensTransform, nullptr))
        Transform_set_localRotation(pivot, kIdentity, nullptr);
    // The rig's props go; the pivot with the camera stays. From the last child, as each goes at once.
    for (int32_t i = Transform_get_childCount(rigTransform, nullptr) - 1; i >= 0; --i)
    {
        Transform_Instance* child = Transform_GetChild(rigTransform, i, nullptr);
        if (String_Contains(Object_get_name(child, nullptr), Game::Text(kEditorRigKeepText), nullptr) == 0)
            Object_DestroyImmediate(nullptr, Component_get_gameObject(child, nullptr), nullptr);
    }
    auto* lens = static_cast<Camera_Instance*>(camera);
    RenderInto(lens, target, kEditorPictureWidth, kEditorPictureHeight);
    Object_Instance* picture = ReadTarget(target, kEditorPictureWidth, kEditorPictureHeight);
    if (WorldFiles_WriteThumbnail(nullptr, Texture2D_EncodeToPNG(picture, nullptr), name, folder, nullptr) == 0)
        Game::LogError(kEditorPictureFailedMessage + Game::Utf8(folder) + "/" + Game::Utf8(name));
    // The world's square thumbnail: the same view at the thumbnail size.
    const int32_t size = ThumbnailSize();
    Object_Instance* square = NewTarget(size, size);
    RenderInto(lens, square, size, size);
    Object_Instance* thumbnail = ReadTarget(square, size, size);
    ManagedString* thumbnailName = String_Concat(nullptr, name, Game::Text(kEditorWorldThumbnailSuffix), nullptr);
    if (WorldFiles_WriteThumbnail(nullptr, Texture2D_EncodeToPNG(thumbnail, nullptr), thumbnailName, folder, nullptr) == 0)
        Game::LogError(kEditorPictureFailedMessage + Game::Utf8(folder) + "/" + Game::Utf8(thumbnailName));
    Camera_set_targetTexture(lens, nullptr, nullptr);
    DestroyRig(rig);
    RenderTexture_set_active(nullptr, nullptr, nullptr);
    DropTarget(target);
    DropTarget(square);
    for (Object_Instance* texture : {picture, thumbnail})
        Object_DestroyImmediate(nullptr, texture, nullptr);
}

void WorldEditor_RotatePivot(void*, GameObject_Instance* object, float yaw, float pitch, const MethodRecord*)
{
    NullCheck(object);
    Transform_Instance* pivot = Transform_get_parent(TransformOfObject(object), nullptr);
    NullCheck(pivot);
    Transform_Rotate_Space(pivot, Vector3{0.0f, yaw, 0.0f}, Space_Global, nullptr);
    Transform_Rotate_Space(pivot, Vector3{pitch, 0.0f, 0.0f}, Space_Self, nullptr);
}
