// StepEditorPanel: the world editor's step-tree editor drawn with the immediate-mode GUI as a row
// of columns (the root event, then each selected child to the right of its parent), the labelled
// rows every step type's DrawFields draws with, the add-step popup, the colour chooser window and
// the cache of half-typed number texts. The class-wide state (one editor at a time) survives from
// one panel to the next.
#pragma once
#include "Game/World/AssetLink.h"
#include "Game/World/ColorData.h"
#include "Game/World/Steps/StepTarget.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/Vector3Data.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Objects/ScriptableObject.h"

// Layout: two columns below this width, else three; an event's column is this wide.
constexpr float kStepPanelThreeColumnWidth = 950.0f;
constexpr float kStepPanelEventColumnWidth = 300.0f;
constexpr int32_t kStepPanelColumnDepths = 5;
// Hidden and never saved.
constexpr int32_t kStepPanelHideFlags = 61;
constexpr int32_t kStepPanelColorWindowId = 3;
constexpr const char* kStepPanelNullTargetNameMessage = "StepEditorPanel: a target had no object name; it is now empty.";

struct StepEditorPanel_Instance : VexelEngine::ScriptableObject_Instance
{
    StepTypes_Instance* steps;             // null draws nothing
    VexelEngine::Vector2 scrollPosition;   // the add-step popup's list
};

struct StepEditorPanel_Statics
{
    ManagedArray* columnScroll;              // Vector2[5], one per column depth
    ManagedList* columns;                    // List<Step>: the nodes of the current column row
    ManagedDictionary* textCache;            // owner -> (row label -> typed text)
    StepEvent_Instance* addStepTarget;       // receives the popup's new step
    ColorData_Instance* chooserColor;        // the colour being edited
    ManagedString* chooserCaption;           // empty: the chooser is closed
    VexelEngine::Color highlight;            // the selected choice's tint (grey)
    VexelEngine::Vector2 listScroll;         // the registry list choosers'
    int32_t chooserRow;
    ManagedBool addStepOpen;
};

extern ManagedClassRecord StepEditorPanel_Class;

StepEditorPanel_Statics* StepEditorPanelStatics();

void StepEditorPanel_OnEnable(StepEditorPanel_Instance* self, const MethodRecord* method);
void StepEditorPanel_Draw(StepEditorPanel_Instance* self, float width, float height, const MethodRecord* method);
void StepEditorPanel_OpenAddStep(void*, StepEvent_Instance* event, const MethodRecord* method);
ManagedBool StepEditorPanel_IsAddStepOpen(void*, const MethodRecord* method);
ManagedBool StepEditorPanel_IsColorChooserOpen(void*, const MethodRecord* method);
void StepEditorPanel_DrawColorChooser(void*, float width, float height, const MethodRecord* method);
// True while the step is the root of the column row being drawn (the root has no title, name or
// condition rows).
bool StepEditorPanel_IsRoot(Step_Instance* step);

// The rows. Each lays out one labelled row and answers whether the value changed.
void StepEditorPanel_SectionLabel(void*, ManagedString* text, const MethodRecord* method);
ManagedBool StepEditorPanel_TextField(void*, ManagedString* label, ManagedString** value, float minWidth, const MethodRecord* method);
ManagedBool StepEditorPanel_ToggleField(void*, ManagedString* label, ManagedBool* value, const MethodRecord* method);
// The typed text of (owner, label) is kept: a text that does not parse leaves the value 0 and the
// row red until it is fixed.
ManagedBool StepEditorPanel_FloatField(void*, ManagedString* label, float* value, ManagedObjectHeader* owner, const MethodRecord* method);
// A parsable text updates the value and drops the kept text; one that does not parse keeps the
// text, shows the row red and leaves the value 0. The ranged form clamps after the parse.
ManagedBool StepEditorPanel_IntField(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* owner, const MethodRecord* method);
ManagedBool StepEditorPanel_IntField_Range(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* owner, int32_t min, int32_t max,
                                           const MethodRecord* method);
// x, y and z kept per record and axis; when any does not parse all three are 0 and the row red.
ManagedBool StepEditorPanel_VectorField(void*, ManagedString* label, Vector3Data_Instance* value, const MethodRecord* method);
// One button per member of the enumeration type, in value order from 0.
ManagedBool StepEditorPanel_EnumField(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* enumType, const MethodRecord* method);
ManagedBool StepEditorPanel_ColorField(void*, ManagedString* label, ColorData_Instance* value, int32_t row, const MethodRecord* method);
ManagedBool StepEditorPanel_AssetLinkField(void*, ManagedString* label, AssetLink_Instance* link, int32_t row, const MethodRecord* method);
ManagedBool StepEditorPanel_TargetField(void*, ManagedString* label, StepTarget_Instance* target, const MethodRecord* method);
ManagedBool StepEditorPanel_SoundField(void*, ManagedString* label, ManagedString** value, const MethodRecord* method);
ManagedBool StepEditorPanel_MusicField(void*, ManagedString* label, ManagedString** value, const MethodRecord* method);

// The control name of a number row: the label followed by the owner's hash code.
ManagedString* StepEditorPanel_ControlName(ManagedString* label, ManagedObjectHeader* owner);

void DefineStepEditorPanelClass(ManagedImage* image);

// The width of the step types' longer text rows.
constexpr float kStepRowWideText = 150.0f;

// The rows with literal labels, for the step types' DrawFields. A missing member record (a world
// file may leave one out) draws no row.
namespace StepRows
{
    inline void Heading(const char* text) { StepEditorPanel_SectionLabel(nullptr, Game::Text(text), nullptr); }
    inline bool Text(const char* label, ManagedString*& value, float minWidth)
    {
        return StepEditorPanel_TextField(nullptr, Game::Text(label), &value, minWidth, nullptr) != 0;
    }
    inline bool Toggle(const char* label, ManagedBool& value) { return StepEditorPanel_ToggleField(nullptr, Game::Text(label), &value, nullptr) != 0; }
    inline bool Float(const char* label, float& value, ManagedObjectHeader* owner)
    {
        return StepEditorPanel_FloatField(nullptr, Game::Text(label), &value, owner, nullptr) != 0;
    }
    inline bool Int(const char* label, int32_t& value, ManagedObjectHeader* owner)
    {
        return StepEditorPanel_IntField(nullptr, Game::Text(label), &value, owner, nullptr) != 0;
    }
    inline bool Vector(const char* label, Vector3Data_Instance* value)
    {
        return value != nullptr && StepEditorPanel_VectorField(nullptr, Game::Text(label), value, nullptr) != 0;
    }
    inline bool Choice(const char* label, int32_t& value, ManagedClassRecord& enumClass)
    {
        return StepEditorPanel_EnumField(nullptr, Game::Text(label), &value, TypeFromHandle(&enumClass), nullptr) != 0;
    }
    inline bool Colour(const char* label, ColorData_Instance* value, int32_t row)
    {
        return value != nullptr && StepEditorPanel_ColorField(nullptr, Game::Text(label), value, row, nullptr) != 0;
    }
    inline bool Asset(const char* label, AssetLink_Instance* link, int32_t row)
    {
        return link != nullptr && StepEditorPanel_AssetLinkField(nullptr, Game::Text(label), link, row, nullptr) != 0;
    }
    inline bool Target(const char* label, StepTarget_Instance* target)
    {
        return target != nullptr && StepEditorPanel_TargetField(nullptr, Game::Text(label), target, nullptr) != 0;
    }
    inline bool Sound(const char* label, ManagedString*& value) { return StepEditorPanel_SoundField(nullptr, Game::Text(label), &value, nullptr) != 0; }
}

// The base rows every step type draws first: for any node but the root its title and name, then
// one row per condition (key, comparison, value, remove) and, but for the root, an add button.
void Step_DrawBaseFields(Step_Instance* step);
