#include "Platform/WidgetKit/KitLayout.h"
#include <algorithm>
#include <cmath>
#include "Platform/WidgetKit/KitPanelMesh.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

ManagedClassRecord KitGrid_Class;
ManagedClassRecord KitTable_Class;
ManagedClassRecord KitScrollView_Class;
ManagedClassRecord KitSpringPanel_Class;

using namespace VexelEngine;

namespace
{
    struct KitSpringPanel_Statics
    {
        ManagedList* list;
    };

    KitSpringPanel_Statics* SpringStatics() { return WidgetKit::StaticsOf<KitSpringPanel_Statics>(KitSpringPanel_Class); }

    // The children to lay out, in child order; a panel's batch objects are not among them.
    ManagedList* LaidOutChildren(Transform_Instance* parent, bool hideInactive)
    {
        ManagedList* children = WidgetKit::NewList(&Transform_Class);
        for (int32_t i = 0, count = Transform_get_childCount(parent, nullptr); i < count; ++i)
        {
            Transform_Instance* child = Transform_GetChild(parent, i, nullptr);
            if (child == nullptr || (hideInactive && GameObject_get_activeSelf(WidgetKit::GameObjectOf(child), nullptr) == 0) ||
                KitPanelMesh_IsBatchObject(WidgetKit::GameObjectOf(child)))
                continue;
            List_Add<ManagedObjectHeader*>(children, child);
        }
        return children;
    }

    Transform_Instance* ChildAt(ManagedList* children, int32_t index)
    {
        return static_cast<Transform_Instance*>(List_get_Item<ManagedObjectHeader*>(children, index));
    }

    void KitGrid_ctor(KitGrid_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->cellWidth = self->cellHeight = 200.0f;
        self->hideInactive = 1;
    }

    void KitTable_ctor(KitTable_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->hideInactive = 1;
    }

    void KitSpringPanel_ctor(KitSpringPanel_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->strength = 10.0f;
    }

    void KitGrid_Start(KitGrid_Instance* self, const MethodRecord*) { KitGrid_Reposition(self, nullptr); }
    void KitTable_Start(KitTable_Instance* self, const MethodRecord*) { KitTable_Reposition(self, nullptr); }

    ManagedClassRecord* const s_Vector3[] = {&Vector3_Class};
    ManagedClassRecord* const s_Begin[] = {&GameObject_Class, &Vector3_Class, &::Single_Class};

    MethodRecord s_GridMethods[] = {
        MakeMethod<&KitGrid_ctor>(".ctor"),
        MakeMethod<&KitGrid_Start>("Start"),
        MakeMethod<&KitGrid_Reposition>("Reposition"),
    };
    MethodRecord s_TableMethods[] = {
        MakeMethod<&KitTable_ctor>(".ctor"),
        MakeMethod<&KitTable_Start>("Start"),
        MakeMethod<&KitTable_Reposition>("Reposition"),
    };
    MethodRecord s_ScrollMethods[] = {
        MakeMethod<&KitScrollView_Start>("Start"),
        MakeMethod<&KitScrollView_ResetPosition>("ResetPosition"),
        WithParameterClasses(MakeMethod<&KitScrollView_MoveRelative>("MoveRelative"), s_Vector3),
        MakeMethod<&KitScrollView_get_panel>("get_panel", 0, &KitPanel_Class),
    };
    MethodRecord s_SpringMethods[] = {
        MakeMethod<&KitSpringPanel_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&KitSpringPanel_Begin>("Begin", kMethodStatic, &KitSpringPanel_Class), s_Begin),
        MakeMethod<&KitSpringPanel_Update>("Update"),
    };
}

void KitGrid_Reposition(KitGrid_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedList* children = LaidOutChildren(WidgetKit::TransformOf(self), self->hideInactive != 0);
    const int32_t count = List_get_Count(children);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t along = self->maxPerLine > 0 ? i % self->maxPerLine : i;
        const int32_t across = self->maxPerLine > 0 ? i / self->maxPerLine : 0;
        // A centred line's children shift back by half of the line's extent.
        const int32_t inLine = self->maxPerLine > 0 ? std::min(self->maxPerLine, count - across * self->maxPerLine) : count;
        const float shift = self->centered != 0 ? 0.5f * float(inLine - 1) : 0.0f;
        Transform_Instance* child = ChildAt(children, i);
        Vector3 position = Transform_get_localPosition(child, nullptr);
        if (self->arrangement == kKitArrangementHorizontal)
        {
            position.x = self->cellWidth * (float(along) - shift);
            position.y = -self->cellHeight * across;
        }
        else
        {
            position.x = self->cellWidth * across;
            position.y = -self->cellHeight * (float(along) - shift);
        }
        Transform_set_localPosition(child, position, nullptr);
    }
}

void KitTable_Reposition(KitTable_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* own = WidgetKit::TransformOf(self);
    ManagedList* children = LaidOutChildren(own, self->hideInactive != 0);
    const int32_t count = List_get_Count(children);
    const int32_t columns = self->columns > 0 ? self->columns : 1;
    const int32_t rows = (count + columns - 1) / columns;
    dynamic_array<Bounds> bounds(kMemTempAlloc);
    dynamic_array<float> widths(kMemTempAlloc), heights(kMemTempAlloc);
    bounds.resize_initialized(size_t(count));
    widths.resize_initialized(size_t(columns), 0.0f);
    heights.resize_initialized(size_t(rows), 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform_Instance* child = ChildAt(children, i);
        bounds[size_t(i)] = KitWidget_CalculateRelativeBounds(nullptr, child, child, nullptr);
        widths[size_t(i % columns)] = std::max(widths[size_t(i % columns)], bounds[size_t(i)].extents.x * 2.0f);
        heights[size_t(i / columns)] = std::max(heights[size_t(i / columns)], bounds[size_t(i)].extents.y * 2.0f);
    }
    // Each cell's top-left corner sits at the running sums of the columns and rows before it.
    for (int32_t i = 0; i < count; ++i)
    {
        float x = 0.0f, y = 0.0f;
        for (int32_t c = 0; c < i % columns; ++c)
            x += widths[size_t(c)] + self->padding.x * 2.0f;
        for (int32_t r = 0; r < i / columns; ++r)
            y -= heights[size_t(r)] + self->padding.y * 2.0f;
        const Bounds& b = bounds[size_t(i)];
        Transform_Instance* child = ChildAt(children, i);
        Vector3 position = Transform_get_localPosition(child, nullptr);
        position.x = x + self->padding.x - (b.center.x - b.extents.x);
        position.y = y - self->padding.y - (b.center.y + b.extents.y);
        Transform_set_localPosition(child, position, nullptr);
    }
}

KitPanel_Instance* KitScrollView_get_panel(KitScrollView_Instance* self, const MethodRecord*)
{
    return WidgetKit::FindComponent<KitPanel_Instance>(WidgetKit::GameObjectOf(self), &KitPanel_Class);
}

void KitScrollView_Start(KitScrollView_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->started != 0)
        return;
    self->started = 1;
    self->startPosition = Transform_get_localPosition(WidgetKit::TransformOf(self), nullptr);
    if (KitPanel_Instance* panel = KitScrollView_get_panel(self, nullptr))
        self->startClipOffset = panel->clipOffset;
}

void KitScrollView_ResetPosition(KitScrollView_Instance* self, const MethodRecord*)
{
    KitScrollView_Start(self, nullptr);
    Transform_set_localPosition(WidgetKit::TransformOf(self), self->startPosition, nullptr);
    if (KitPanel_Instance* panel = KitScrollView_get_panel(self, nullptr))
    {
        panel->clipOffset = self->startClipOffset;
        KitPanel_SetDirty(panel, nullptr);
    }
    if (auto* spring = WidgetKit::FindComponent<KitSpringPanel_Instance>(WidgetKit::GameObjectOf(self), &KitSpringPanel_Class))
        Behaviour_set_enabled(spring, 0, nullptr);
}

void KitScrollView_MoveRelative(KitScrollView_Instance* self, Vector3 offset, const MethodRecord*)
{
    KitScrollView_Start(self, nullptr);
    Transform_Instance* transform = WidgetKit::TransformOf(self);
    Vector3 position = Transform_get_localPosition(transform, nullptr);
    Transform_set_localPosition(transform, Vector3{position.x + offset.x, position.y + offset.y, position.z + offset.z}, nullptr);
    if (KitPanel_Instance* panel = KitScrollView_get_panel(self, nullptr))
    {
        panel->clipOffset.x -= offset.x;
        panel->clipOffset.y -= offset.y;
        KitPanel_SetDirty(panel, nullptr);
    }
}

KitSpringPanel_Instance* KitSpringPanel_Begin(void*, GameObject_Instance* gameObject, Vector3 position, float strength, const MethodRecord*)
{
    NullCheck(gameObject);
    auto* spring = WidgetKit::FindComponent<KitSpringPanel_Instance>(gameObject, &KitSpringPanel_Class);
    if (spring == nullptr)
        spring = static_cast<KitSpringPanel_Instance*>(IsInst(GameObject_AddComponent(gameObject, TypeFromHandle(&KitSpringPanel_Class), nullptr), &KitSpringPanel_Class));
    if (spring == nullptr)
        return nullptr;
    spring->target = position;
    spring->strength = strength;
    Behaviour_set_enabled(spring, 1, nullptr);
    WidgetKit::RegistryAdd(SpringStatics()->list, spring);
    return spring;
}

void KitSpringPanel_Update(KitSpringPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* transform = WidgetKit::TransformOf(self);
    const Vector3 before = Transform_get_localPosition(transform, nullptr);
    // Frame-rate independent easing: the same share of the way is left after the same real time.
    const float keep = std::exp(-self->strength * WidgetKit::RealDeltaTime());
    Vector3 after{self->target.x + (before.x - self->target.x) * keep, self->target.y + (before.y - self->target.y) * keep,
                  self->target.z + (before.z - self->target.z) * keep};
    const float dx = after.x - self->target.x, dy = after.y - self->target.y, dz = after.z - self->target.z;
    const bool arrived = dx * dx + dy * dy + dz * dz < 1e-4f;
    if (arrived)
        after = self->target;
    Transform_set_localPosition(transform, after, nullptr);
    if (KitPanel_Instance* panel = WidgetKit::FindComponent<KitPanel_Instance>(WidgetKit::GameObjectOf(self), &KitPanel_Class))
    {
        panel->clipOffset.x -= after.x - before.x;
        panel->clipOffset.y -= after.y - before.y;
        KitPanel_SetDirty(panel, nullptr);
    }
    if (arrived)
        Behaviour_set_enabled(self, 0, nullptr);
}

ManagedList* KitSpringPanel_GetList()
{
    WidgetKit::RegistryPrune(SpringStatics()->list);
    return SpringStatics()->list;
}

void DefineKitLayoutClasses(ManagedImage* image)
{
    ManagedClassBuilder grid(image, KitGrid_Class, "", "KitGrid", &MonoBehaviour_Class, sizeof(KitGrid_Instance));
    grid.Field("arrangement", offsetof(KitGrid_Instance, arrangement), kTypeI4, &::Int32_Class)
        .Field("maxPerLine", offsetof(KitGrid_Instance, maxPerLine), kTypeI4, &::Int32_Class)
        .Field("cellWidth", offsetof(KitGrid_Instance, cellWidth), kTypeR4, &::Single_Class)
        .Field("cellHeight", offsetof(KitGrid_Instance, cellHeight), kTypeR4, &::Single_Class)
        .Field("hideInactive", offsetof(KitGrid_Instance, hideInactive), kTypeBoolean, &::Boolean_Class)
        .Field("centered", offsetof(KitGrid_Instance, centered), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_GridMethods)
        grid.Method(method);
    ManagedClassBuilder table(image, KitTable_Class, "", "KitTable", &MonoBehaviour_Class, sizeof(KitTable_Instance));
    table.Field("columns", offsetof(KitTable_Instance, columns), kTypeI4, &::Int32_Class)
        .Field("padding", offsetof(KitTable_Instance, padding), kTypeValueType, &Vector2_Class)
        .Field("hideInactive", offsetof(KitTable_Instance, hideInactive), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_TableMethods)
        table.Method(method);
    ManagedClassBuilder scroll(image, KitScrollView_Class, "", "KitScrollView", &MonoBehaviour_Class, sizeof(KitScrollView_Instance));
    scroll.Field("movement", offsetof(KitScrollView_Instance, movement), kTypeI4, &::Int32_Class)
        .Field("started", offsetof(KitScrollView_Instance, started), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("startPosition", offsetof(KitScrollView_Instance, startPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("startClipOffset", offsetof(KitScrollView_Instance, startClipOffset), kTypeValueType, &Vector2_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_ScrollMethods)
        scroll.Method(method);
    ManagedClassBuilder spring(image, KitSpringPanel_Class, "", "KitSpringPanel", &MonoBehaviour_Class, sizeof(KitSpringPanel_Instance));
    spring.Field("target", offsetof(KitSpringPanel_Instance, target), kTypeValueType, &Vector3_Class)
        .Field("strength", offsetof(KitSpringPanel_Instance, strength), kTypeR4, &::Single_Class)
        .StaticField("list", offsetof(KitSpringPanel_Statics, list), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(KitSpringPanel_Statics));
    for (MethodRecord& method : s_SpringMethods)
        spring.Method(method);
}
