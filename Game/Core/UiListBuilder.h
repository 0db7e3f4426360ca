// UiListBuilder: the component on a menu list's container that turns a list of items (small maps
// from keys to values) into rows copied from one template row: each row's labels, sprites,
// textures and active states filled from its item through the bindings, its click callback
// hooked, the rows laid out by the container's grid or table (fitted into a total width when one
// is set), controller navigation chained through them, and the selection kept on the same row
// index. Rows are named by the name format filled with their index ("{0}": the screens read a
// row's index back from its name). Main thread only.
#pragma once
#include "Game/GameScript.h"

// A text value starting with this prefix and longer than it is an image address, downloaded into
// the bound texture widget.
constexpr const char* kListImagePrefix = "https";
// The item key that carries the row's click callback (the kit's click message name).
constexpr const char* kListClickKey = WidgetKit::kClickMessage;
constexpr const char* kListDefaultNameFormat = "{0}";

// What one item key fills: the target inside the template and its path below it (made once).
struct ListBinding_Instance : ManagedObjectHeader
{
    ManagedString* key;
    VexelEngine::GameObject_Instance* target;
    ManagedString* path;
};

// One row's values by key.
struct ListItem_Instance : ManagedObjectHeader
{
    ManagedDictionary* values;  // Dictionary<string, object>
};

struct UiListBuilder_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* rowTemplate;
    ManagedArray* bindings;  // ListBinding[]
    float cellWidth;         // 0: the grid's own, taken at the first populate
    int32_t templateWidth;   // 0: the template widget's, taken at the first populate
    float totalWidth;        // 0: no fitting
    float spacing;
    ManagedList* items;      // List<ListItem>
    ManagedString* nameFormat;
};

extern ManagedClassRecord ListBinding_Class;
extern ManagedClassRecord ListItem_Class;
extern ManagedClassRecord UiListBuilder_Class;

void ListBinding_ctor(ListBinding_Instance* self, const MethodRecord* method);
void ListItem_ctor(ListItem_Instance* self, const MethodRecord* method);
// Sets (or replaces) the value of a key.
void ListItem_Set(ListItem_Instance* self, ManagedString* key, ManagedObjectHeader* value, const MethodRecord* method);

void UiListBuilder_ctor(UiListBuilder_Instance* self, const MethodRecord* method);
// Rebuilds the rows from the items (List<ListItem>; null counts as empty).
void UiListBuilder_Populate(UiListBuilder_Instance* self, ManagedList* items, const MethodRecord* method);
// Destroys every child of the container at once, last first, then detaches any left.
void UiListBuilder_ClearChildren(void*, VexelEngine::GameObject_Instance* container, const MethodRecord* method);
void UiListBuilder_ClearIfReady(UiListBuilder_Instance* self, const MethodRecord* method);
// Detaches and hides an active template and records each binding's path below it; an inactive
// template is left as it is.
void UiListBuilder_PrepareTemplate(void*, VexelEngine::GameObject_Instance* rowTemplate, ManagedArray* bindings, const MethodRecord* method);
void UiListBuilder_PrepareOwnTemplate(UiListBuilder_Instance* self, const MethodRecord* method);
void UiListBuilder_ApplyBindings(void*, ListItem_Instance* item, ManagedArray* bindings, VexelEngine::GameObject_Instance* row,
                                 const MethodRecord* method);
void UiListBuilder_ApplyValue(void*, VexelEngine::GameObject_Instance* target, ManagedObjectHeader* value, const MethodRecord* method);
// The download of an image address into the target's texture widget (a routine).
ManagedObjectHeader* UiListBuilder_LoadImage(void*, VexelEngine::GameObject_Instance* target, ManagedString* address, const MethodRecord* method);
// Adds the item's click callback to the row's listener; a value of another type raises
// InvalidCastException.
void UiListBuilder_HookClick(void*, ListItem_Instance* item, VexelEngine::GameObject_Instance* row, const MethodRecord* method);
void UiListBuilder_WireNavigation(UiListBuilder_Instance* self, const MethodRecord* method);
// The index a row of the default name format holds in its name; -1 for a missing row or any other
// name.
int32_t UiListBuilder_RowNumber(VexelEngine::GameObject_Instance* row);
// The kit's select notice: selected, the first row takes the selection when it is navigable and
// active.
void UiListBuilder_OnSelect(UiListBuilder_Instance* self, ManagedBool selected, const MethodRecord* method);

void DefineUiListBuilderClasses(ManagedImage* image);
