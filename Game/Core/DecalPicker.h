// DecalPicker: a menu page's list of the progression's decal items for one of the craft's two
// decal slots (the craft's two projectors). Locked decals show a placeholder; a click on an
// unlocked one projects its texture and stores it as the slot's selection in the player's record,
// and a second click on the chosen one clears the slot back to the default texture. The slot-B
// picker shows only once item 22 is unlocked. The craft calls the static texture operation when
// it is reset, so both projectors show the stored choices.
#pragma once
#include "Game/GameScript.h"

struct UiListBuilder_Instance;

// The projector materials' texture property, the rows' keys (the list's bindings name them), the
// locked row's text and the log line of a picker without a list.
constexpr const char* kDecalTextureProperty = "_DecalTex";
constexpr const char* kDecalRowSelectedKey = "selected";
constexpr const char* kDecalRowTextKey = "text";
constexpr const char* kDecalRowIconKey = "icon";
constexpr const char* kDecalLockedText = "Locked";
constexpr const char* kDecalNoListMessage = "DecalPicker: no list to fill";

struct DecalPicker_Instance : VexelEngine::MonoBehaviour_Instance
{
    UiListBuilder_Instance* listRoot;      // the list's builder, on the rows' parent
    VexelEngine::Behaviour_Instance* projectorA;  // Projector
    VexelEngine::Behaviour_Instance* projectorB;
    VexelEngine::Object_Instance* materialA;  // the projectors' materials, taken at initialisation
    VexelEngine::Object_Instance* materialB;
    ManagedBool secondSlot;                    // edits slot B
    VexelEngine::Object_Instance* lockedIcon;      // Texture
    VexelEngine::Object_Instance* defaultTexture;  // Texture
    ManagedList* decalItems;                   // List<int>, item values, built once
    ManagedBool initialised;
    ManagedList* rowItems;  // List<int>: the item value of each row, by row number
};

extern ManagedClassRecord DecalPicker_Class;

// Once: the materials, the stored choices applied, the decal items listed. Every time: the
// picker's object shown (slot B: only with item 22 unlocked). Nothing after the first step
// without a session.
void DecalPicker_Init(DecalPicker_Instance* self, const MethodRecord* method);
void DecalPicker_OnEnable(DecalPicker_Instance* self, const MethodRecord* method);
void DecalPicker_Populate(DecalPicker_Instance* self, const MethodRecord* method);
void DecalPicker_SelectList(DecalPicker_Instance* self, const MethodRecord* method);
void DecalPicker_set_SecondSlot(DecalPicker_Instance* self, ManagedBool value, const MethodRecord* method);
// Sets the material's decal texture; a missing material is left alone.
void DecalPicker_ApplyTexture(void*, VexelEngine::Object_Instance* material, VexelEngine::Object_Instance* texture, const MethodRecord* method);
// The texture of a selection: the default for -1, else the item definition's texture (null
// without one, or without a session).
VexelEngine::Object_Instance* DecalPicker_GetSelectionTexture(DecalPicker_Instance* self, int32_t selection, const MethodRecord* method);
void DecalPicker_OnRowClicked(DecalPicker_Instance* self, VexelEngine::GameObject_Instance* row, const MethodRecord* method);

void DefineDecalPickerClass(ManagedImage* image);
