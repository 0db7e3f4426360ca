// ObjectDefinitionWindow: the world editor's window for one object definition: a live preview of
// the definition rendered by the camera rig into a 480 x 360 render texture (turned by dragging,
// zoomed by the scroll axis), the definition's rows and its list of child parts. The world editor
// opens it, draws it each GUI pass, hands it its pickers' choices and closes it.
#pragma once
#include "Game/World/ChildPlacement.h"
#include "Game/World/WorldObjectDef.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

struct WorldEditor_Instance;

constexpr int32_t kObjectWindowPreviewWidth = 480;
constexpr int32_t kObjectWindowPreviewHeight = 360;
constexpr int32_t kObjectWindowPreviewDepth = 16;
constexpr int32_t kObjectWindowPreviewFormat = 7;  // the default render-texture format
// The camera comes no nearer than this local z.
constexpr float kObjectWindowNearestZ = -0.1f;
constexpr float kObjectWindowZoomFactor = 5.0f;
constexpr const char* kObjectWindowNoPrimitiveMessage = "ObjectDefinitionWindow: the primitive is not in the library; the first one is used: ";
constexpr const char* kObjectWindowNoChildEntryMessage = "ObjectDefinitionWindow: the child's part is not in the library; the first one is used.";
constexpr const char* kObjectWindowPresetMessage = "ObjectDefinitionWindow: no material preset ";
constexpr const char* kObjectWindowNoChildMessage = "ObjectDefinitionWindow: a part was picked with no child selected.";
constexpr const char* kObjectWindowDefaultPartId = "Cube";

struct ObjectDefinitionWindow_Instance : VexelEngine::MonoBehaviour_Instance
{
    WorldEditor_Instance* editor;
    WorldObjectDef_Instance* definition;
    VexelEngine::Object_Instance* previewTexture;  // RenderTexture
    VexelEngine::GameObject_Instance* previewInstance;
    VexelEngine::GameObject_Instance* previewRig;
    VexelEngine::Component_Instance* previewCamera;  // Camera
    ChildPlacement_Instance* selectedChild;
    int32_t selectedChildIndex;  // -1 none
    int32_t selectedChildEntry;  // -1 none
    int32_t primitiveIndex;      // -1 none
    int32_t windowId;
    VexelEngine::Rect previewRect;
    VexelEngine::Vector2 lastMouse;  // zero while the button is up
    VexelEngine::Vector2 childScroll;
    ManagedBool focused;
    ManagedBool addPending;
};

struct ObjectDefinitionWindow_Statics
{
    ManagedList* previewCameras;  // List<Camera>: the cameras rendering a window's preview
};

extern ManagedClassRecord ObjectDefinitionWindow_Class;

ObjectDefinitionWindow_Statics* ObjectDefinitionWindowStatics();

void ObjectDefinitionWindow_ctor(ObjectDefinitionWindow_Instance* self, const MethodRecord* method);
void ObjectDefinitionWindow_Open(ObjectDefinitionWindow_Instance* self, WorldEditor_Instance* editor, WorldObjectDef_Instance* definition,
                                 int32_t windowId, const MethodRecord* method);
void ObjectDefinitionWindow_Draw(ObjectDefinitionWindow_Instance* self, VexelEngine::Rect rect, const MethodRecord* method);
void ObjectDefinitionWindow_DrawContents(ObjectDefinitionWindow_Instance* self, int32_t windowId, const MethodRecord* method);
// Releases the preview and destroys the window; with notify the editor forgets it, and in the
// object mode opens its object picker again.
void ObjectDefinitionWindow_Close(ObjectDefinitionWindow_Instance* self, ManagedBool notify, const MethodRecord* method);
void ObjectDefinitionWindow_RebuildPreview(ObjectDefinitionWindow_Instance* self, const MethodRecord* method);
// A negative index is the last entry, one past the end the first.
void ObjectDefinitionWindow_SelectPrimitive(ObjectDefinitionWindow_Instance* self, int32_t index, const MethodRecord* method);
void ObjectDefinitionWindow_OnPrimitivePicked(ObjectDefinitionWindow_Instance* self, int32_t index, const MethodRecord* method);
void ObjectDefinitionWindow_OnMaterialPresetPicked(ObjectDefinitionWindow_Instance* self, int32_t index, const MethodRecord* method);
void ObjectDefinitionWindow_OnPartPicked(ObjectDefinitionWindow_Instance* self, int32_t index, const MethodRecord* method);
void ObjectDefinitionWindow_CancelAddChild(ObjectDefinitionWindow_Instance* self, const MethodRecord* method);
void ObjectDefinitionWindow_CenterPreview(ObjectDefinitionWindow_Instance* self, const MethodRecord* method);
int32_t ObjectDefinitionWindow_FindPrimitive(ObjectDefinitionWindow_Instance* self, ManagedString* id, const MethodRecord* method);
int32_t ObjectDefinitionWindow_FindLibraryEntry(ObjectDefinitionWindow_Instance* self, ManagedString* id, const MethodRecord* method);
void ObjectDefinitionWindow_SelectChild(ObjectDefinitionWindow_Instance* self, int32_t position, const MethodRecord* method);
void ObjectDefinitionWindow_SelectChildEntry(ObjectDefinitionWindow_Instance* self, int32_t index, const MethodRecord* method);
// Removes the child at the position; the child now there is selected (none past the end).
void ObjectDefinitionWindow_RemoveChild(ObjectDefinitionWindow_Instance* self, int32_t position, const MethodRecord* method);
// The scroll axis's value over the preview: the camera's local z moves by value x 5, no nearer
// than -0.1.
void ObjectDefinitionWindow_Zoom(ObjectDefinitionWindow_Instance* self, float axis, const MethodRecord* method);

void DefineObjectDefinitionWindowClass(ManagedImage* image);
