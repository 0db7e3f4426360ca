// WorldTextLabel: a pooled world object showing two lines of text (a title and a subtitle) on two
// 3D text meshes. Its texts are its editable data (WorldTextLabelData), edited in the world
// editor's step panel; during a run each refresh writes them and fades both meshes in from
// transparent to the title mesh's own colour over one second. Outside a run a refresh changes
// nothing.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Text/TextClasses.h"

constexpr const char* kWorldTextLabelDefaultTitle = "Title";
constexpr const char* kWorldTextLabelTitleField = "Title";
constexpr const char* kWorldTextLabelSubtitleField = "Subtitle";
constexpr const char* kWorldTextLabelNoMeshesMessage = "WorldTextLabel: a text mesh is missing on the label ";
constexpr float kWorldTextLabelFadeSeconds = 1.0f;
constexpr float kWorldTextLabelFieldWidth = 150.0f;

struct WorldTextLabelData_Instance : ManagedObjectHeader
{
    ManagedString* title;
    ManagedString* subtitle;
};

struct WorldTextLabel_Instance : SpawnedObject_Instance
{
    WorldTextLabelData_Instance* data;  // made on first request when none was given
    VexelEngine::TextMesh_Instance* titleMesh;
    VexelEngine::TextMesh_Instance* subtitleMesh;
};

extern ManagedClassRecord WorldTextLabelData_Class;
extern ManagedClassRecord WorldTextLabel_Class;

void WorldTextLabelData_ctor(WorldTextLabelData_Instance* self, const MethodRecord* method);
// The fade of both meshes from start to end over the duration (a coroutine on the label).
ManagedObjectHeader* WorldTextLabel_FadeIn(WorldTextLabel_Instance* self, VexelEngine::Color start, VexelEngine::Color end, float duration,
                                           const MethodRecord* method);

void DefineWorldTextLabelClasses(ManagedImage* image);
