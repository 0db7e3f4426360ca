// The drawn elements of the kit and the panels that gather them: KitWidget (colour, alpha, size
// with a minimum, depth), UILabel (text in a bitmap font), KitSprite (atlas sprite name), KitTextureWidget (texture
// and uv rectangle) and KitPanel (alpha over its widgets, rebuilt only when something changed).
#pragma once
#include "Platform/WidgetKit/KitCommon.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector4.h"

struct KitPanel_Instance;
struct KitAtlas_Instance;

// The smallest width and height a widget takes.
constexpr int32_t kKitWidgetMinimumSize = 2;

struct KitWidget_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Color color;
    int32_t width;
    int32_t height;
    int32_t depth;
    KitPanel_Instance* panel;  // the nearest panel on the object or above, found on first use
};

struct KitBitmapFont_Instance;

// How a label's text meets its size: free (the text's block centred on the label, whatever its
// size), shrunk (scaled down to fit the label's width and height when it is larger) or wrapped
// (broken at spaces into lines no wider than the label, each centred, then shrunk when the lines
// are taller than the label or a word alone is wider).
enum KitLabelOverflow
{
    kKitLabelFree = 0,
    kKitLabelShrink = 1,
    kKitLabelWrap = 2
};

struct UILabel_Instance : KitWidget_Instance
{
    ManagedString* text;
    KitBitmapFont_Instance* font;  // its glyphs, one quad each, centred on the label
    int32_t overflow;              // KitLabelOverflow
};

struct KitSprite_Instance : KitWidget_Instance
{
    KitAtlas_Instance* atlas;
    ManagedString* spriteName;
};

struct KitTextureWidget_Instance : KitWidget_Instance
{
    ManagedObjectHeader* mainTexture;  // VexelEngine.Texture
    VexelEngine::Rect uvRect;
};

struct KitPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    float alpha;
    ManagedBool changed;
    int32_t rebuildCount;
    VexelEngine::Vector4 baseClipRegion;  // centre x, y and size of the clip region in local space
    VexelEngine::Vector2 clipOffset;      // how far the content scrolled the clip region
    ManagedArray* vertices;               // Vector3[], panel space, every batch in draw order (KitPanelGeometry)
    ManagedArray* colors;                 // Color32[]
    ManagedArray* uvs;                    // Vector2[]
    int32_t vertexCount;                  // the used part of the arrays
    ManagedArray* batchEnds;              // int[]: where each batch's vertices end in the arrays
    ManagedArray* batchTextures;          // Texture[]: the texture each batch draws, null for the material's own
    int32_t batchCount;                   // the used part of those two
    ManagedObjectHeader* material;        // VexelEngine.Material the batches draw with (KitPanelMesh)
    ManagedList* batches;                 // List<KitPanelBatch>: the batch objects below the panel, in draw order
    int32_t uploadCount;                  // uploads to the batches' meshes since the panel was made
    int32_t depth;                        // panels draw (and take touches) in its order, then their widgets in theirs
};

struct KitPanel_Statics
{
    ManagedList* list;  // every panel that was ever touched, pruned of destroyed ones
};

extern ManagedClassRecord KitWidget_Class;
extern ManagedClassRecord UILabel_Class;
extern ManagedClassRecord KitSprite_Class;
extern ManagedClassRecord KitTextureWidget_Class;
extern ManagedClassRecord KitPanel_Class;

// Widgets. Every change that shows marks the widget's panel changed.
void KitWidget_MarkAsChanged(KitWidget_Instance* self, const MethodRecord* method);
KitPanel_Instance* KitWidget_get_panel(KitWidget_Instance* self, const MethodRecord* method);
VexelEngine::Color KitWidget_get_color(KitWidget_Instance* self, const MethodRecord* method);
void KitWidget_set_color(KitWidget_Instance* self, VexelEngine::Color value, const MethodRecord* method);
float KitWidget_get_alpha(KitWidget_Instance* self, const MethodRecord* method);
void KitWidget_set_alpha(KitWidget_Instance* self, float value, const MethodRecord* method);
// The alpha drawn: its own, times that of every widget above it up to its panel, times the panel's.
float KitWidget_get_finalAlpha(KitWidget_Instance* self, const MethodRecord* method);
int32_t KitWidget_get_width(KitWidget_Instance* self, const MethodRecord* method);
void KitWidget_set_width(KitWidget_Instance* self, int32_t value, const MethodRecord* method);
int32_t KitWidget_get_height(KitWidget_Instance* self, const MethodRecord* method);
void KitWidget_set_height(KitWidget_Instance* self, int32_t value, const MethodRecord* method);
int32_t KitWidget_get_depth(KitWidget_Instance* self, const MethodRecord* method);
void KitWidget_set_depth(KitWidget_Instance* self, int32_t value, const MethodRecord* method);
// The bounds of every active widget of the content's hierarchy, in the space of relativeTo.
VexelEngine::Bounds KitWidget_CalculateRelativeBounds(void*, VexelEngine::Transform_Instance* relativeTo, VexelEngine::Transform_Instance* content,
                                                      const MethodRecord* method);

ManagedString* UILabel_get_text(UILabel_Instance* self, const MethodRecord* method);
// An equal text changes nothing.
void UILabel_set_text(UILabel_Instance* self, ManagedString* value, const MethodRecord* method);
KitBitmapFont_Instance* UILabel_get_font(UILabel_Instance* self, const MethodRecord* method);
void UILabel_set_font(UILabel_Instance* self, KitBitmapFont_Instance* value, const MethodRecord* method);
int32_t UILabel_get_overflow(UILabel_Instance* self, const MethodRecord* method);
void UILabel_set_overflow(UILabel_Instance* self, int32_t value, const MethodRecord* method);
ManagedString* KitSprite_get_spriteName(KitSprite_Instance* self, const MethodRecord* method);
// An empty or null name clears the sprite.
void KitSprite_set_spriteName(KitSprite_Instance* self, ManagedString* value, const MethodRecord* method);
ManagedObjectHeader* KitTextureWidget_get_mainTexture(KitTextureWidget_Instance* self, const MethodRecord* method);
void KitTextureWidget_set_mainTexture(KitTextureWidget_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
VexelEngine::Rect KitTextureWidget_get_uvRect(KitTextureWidget_Instance* self, const MethodRecord* method);
void KitTextureWidget_set_uvRect(KitTextureWidget_Instance* self, VexelEngine::Rect value, const MethodRecord* method);

// Panels.
int32_t KitPanel_get_depth(KitPanel_Instance* self, const MethodRecord* method);
// A change rebuilds the panel, whose batches then sort at the new depth.
void KitPanel_set_depth(KitPanel_Instance* self, int32_t value, const MethodRecord* method);
float KitPanel_get_alpha(KitPanel_Instance* self, const MethodRecord* method);
// Clamped to 0..1; a change marks the panel changed (its widgets fade with it).
void KitPanel_set_alpha(KitPanel_Instance* self, float value, const MethodRecord* method);
void KitPanel_SetDirty(KitPanel_Instance* self, const MethodRecord* method);
// Rebuilds the panel's geometry now, hands each changed batch to its mesh and clears the changed flag.
void KitPanel_Rebuild(KitPanel_Instance* self, const MethodRecord* method);
// End of frame: a changed panel rebuilds, an unchanged one does nothing.
void KitPanel_LateUpdate(KitPanel_Instance* self, const MethodRecord* method);
// Every live panel rebuilds now.
void KitPanel_Refresh(void*, const MethodRecord* method);
// The offset that brings bounds (min, max, in the panel's space) inside its clip region; content
// larger than the region is aligned to its left and top edges.
VexelEngine::Vector3 KitPanel_CalculateConstrainOffset(KitPanel_Instance* self, VexelEngine::Vector2 min, VexelEngine::Vector2 max, const MethodRecord* method);
// The live panels (registry list of KitPanel).
ManagedList* KitPanel_GetList();

void DefineKitWidgetClasses(ManagedImage* image);
