#include "ScriptApi/IMGUI/LayoutEntry.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/Logging/Debug.h"

namespace VexelEngine
{
    ManagedClassRecord LayoutOption_Class;
    ManagedClassRecord LayoutEntry_Class;
    ManagedClassRecord LayoutGroup_Class;
    ManagedClassRecord ScrollLayoutGroup_Class;
    ManagedClassRecord WordWrapLayoutEntry_Class;

    namespace
    {
        ManagedClassRecord* s_ChildListClass = nullptr;  // List<LayoutEntry>, made when the classes are defined

        LayoutEntry_Statics* EntryStatics()
        {
            StaticConstructorGuard(&LayoutEntry_Class);
            return static_cast<LayoutEntry_Statics*>(LayoutEntry_Class.staticFields);
        }

        void LayoutEntry_cctor(void*, const MethodRecord*)
        {
            auto* statics = static_cast<LayoutEntry_Statics*>(LayoutEntry_Class.staticFields);
            statics->placeholderRect = Rect{0, 0, 1, 1};
            statics->debugIndent = 0;
        }

        GUIStyle_Instance* NoneStyle() { return GUIStyle_get_none(nullptr, nullptr); }
        bool IsSpace(const LayoutEntry_Instance* entry) { return entry->m_Style == GUILayoutUtility_SpaceStyleObject(); }

        // One axis of an entry or a group: h selects width (left, right) over height (top, bottom).
        float& MinOf(LayoutEntry_Instance* e, bool h) { return h ? e->minWidth : e->minHeight; }
        float& MaxOf(LayoutEntry_Instance* e, bool h) { return h ? e->maxWidth : e->maxHeight; }
        int32_t& StretchOf(LayoutEntry_Instance* e, bool h) { return h ? e->stretchWidth : e->stretchHeight; }
        int32_t Lead(RectOffset_Instance* o, bool h) { return h ? RectOffset_get_left(o, nullptr) : RectOffset_get_top(o, nullptr); }
        int32_t Trail(RectOffset_Instance* o, bool h) { return h ? RectOffset_get_right(o, nullptr) : RectOffset_get_bottom(o, nullptr); }
        float StyleFixed(GUIStyle_Instance* s, bool h) { return h ? GUIStyle_get_fixedWidth(s, nullptr) : GUIStyle_get_fixedHeight(s, nullptr); }
        bool StyleStretches(GUIStyle_Instance* s, bool h)
        {
            return (h ? VEXEL_ICALL(GUIStyle_get_stretchWidth)(s) : VEXEL_ICALL(GUIStyle_get_stretchHeight)(s)) != 0;
        }
        float& ChildrenMinOf(LayoutGroup_Instance* g, bool h) { return h ? g->childrenMinWidth : g->childrenMinHeight; }
        float& ChildrenMaxOf(LayoutGroup_Instance* g, bool h) { return h ? g->childrenMaxWidth : g->childrenMaxHeight; }
        int32_t& ChildStretchOf(LayoutGroup_Instance* g, bool h) { return h ? g->childStretchX : g->childStretchY; }
        bool AbsorbsMargins(LayoutGroup_Instance* g, bool h) { return (h ? g->absorbMarginsX : g->absorbMarginsY) != 0; }

        void Measure(LayoutEntry_Instance* e, bool h) { h ? LayoutEntry_MeasureWidth(e) : LayoutEntry_MeasureHeight(e); }
        void Arrange(LayoutEntry_Instance* e, bool h, float position, float size)
        {
            h ? LayoutEntry_ArrangeHorizontally(e, position, size) : LayoutEntry_ArrangeVertically(e, position, size);
        }

        int32_t ChildCount(LayoutGroup_Instance* g) { return List_get_Count(g->children); }
        LayoutEntry_Instance* Child(LayoutGroup_Instance* g, int32_t i)
        {
            auto* child = static_cast<LayoutEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(g->children, i));
            NullCheck(child);
            return child;
        }

        // Below the minimum gives the minimum, otherwise at most the maximum.
        float ClampSize(float value, float minimum, float maximum) { return value < minimum ? minimum : std::min(value, maximum); }
        // To the nearest whole number, halves to the even neighbour, in double precision.
        float RoundHalfEven(float value) { return float(std::nearbyint(double(value))); }

        float OptionFloat(LayoutOption_Instance* option)
        {
            ManagedObjectHeader* value = option->value;
            NullCheck(value);
            if (value->klass != &::Single_Class)
                RaiseInvalidCast(value->klass, &::Single_Class);
            return *static_cast<float*>(UnboxValue(value));
        }
        int32_t OptionInt(LayoutOption_Instance* option)
        {
            ManagedObjectHeader* value = option->value;
            NullCheck(value);
            if (value->klass != &::Int32_Class)
                RaiseInvalidCast(value->klass, &::Int32_Class);
            return *static_cast<int32_t*>(UnboxValue(value));
        }
        LayoutOption_Instance* OptionAt(ManagedArray* options, int32_t i)
        {
            auto* option = static_cast<LayoutOption_Instance*>(ArrayElement<ManagedObjectHeader*>(options, i));
            NullCheck(option);
            return option;
        }

        int32_t CurrentRawType() { return Event_get_rawType(Event_get_current(nullptr, nullptr), nullptr); }

        // ---- the group's measuring and arranging, for either axis ----
        void GroupMeasure(LayoutGroup_Instance* g, bool h)
        {
            GUIStyle_Instance* style = g->m_Style;
            RectOffset_Instance* padding = GUIStyle_get_padding(style, nullptr);
            const int32_t count = ChildCount(g);
            if (count == 0)
            {
                MinOf(g, h) = MaxOf(g, h) = float(Lead(padding, h) + Trail(padding, h));
                return;
            }
            float& childrenMin = ChildrenMinOf(g, h);
            float& childrenMax = ChildrenMaxOf(g, h);
            int32_t& childStretch = ChildStretchOf(g, h);
            childrenMin = childrenMax = 0;
            childStretch = 0;
            int32_t lead = 0, trail = 0;
            const bool along = h != (g->vertical != 0);
            if (!along)
            {
                bool first = true;
                for (int32_t i = 0; i < count; ++i)
                {
                    LayoutEntry_Instance* child = Child(g, i);
                    Measure(child, h);
                    RectOffset_Instance* m = LayoutEntry_Margin(child);
                    if (!IsSpace(child))
                    {
                        const int32_t ml = Lead(m, h), mt = Trail(m, h);
                        lead = first ? ml : std::min(ml, lead);
                        trail = first ? mt : std::min(mt, trail);
                        first = false;
                        // Widths across a column count the children's margins; heights across a row do not.
                        const float margins = h ? float(ml + mt) : 0.0f;
                        childrenMin = std::max(MinOf(child, h) + margins, childrenMin);
                        childrenMax = std::max(MaxOf(child, h) + margins, childrenMax);
                    }
                    childStretch += StretchOf(child, h);
                }
                if (h)
                {
                    childrenMin -= float(lead + trail);
                    childrenMax -= float(lead + trail);
                }
            }
            else
            {
                int32_t last = 0;
                bool first = true;
                for (int32_t i = 0; i < count; ++i)
                {
                    LayoutEntry_Instance* child = Child(g, i);
                    Measure(child, h);
                    if (IsSpace(child))
                    {
                        childrenMin += MinOf(child, h);
                        childrenMax += MaxOf(child, h);
                        childStretch += StretchOf(child, h);
                        continue;
                    }
                    RectOffset_Instance* m = LayoutEntry_Margin(child);
                    // Neighbouring margins collapse to the larger one.
                    const float gap = first ? 0.0f : float(std::max(last, Lead(m, h)));
                    childrenMin += MinOf(child, h) + g->spacing + gap;
                    childrenMax += MaxOf(child, h) + g->spacing + gap;
                    last = Trail(m, h);
                    first = false;
                    childStretch += StretchOf(child, h);
                }
                childrenMin -= g->spacing;
                childrenMax -= g->spacing;
                lead = Lead(LayoutEntry_Margin(Child(g, 0)), h);
                trail = last;
            }

            float leadPadding = 0, trailPadding = 0;
            if (style != NoneStyle() || AbsorbsMargins(g, h))
            {
                leadPadding = float(std::max(Lead(padding, h), lead));
                trailPadding = float(std::max(Trail(padding, h), trail));
            }
            else if (h)
            {
                RectOffset_set_left(g->margin, lead, nullptr);
                RectOffset_set_right(g->margin, trail, nullptr);
            }
            else
            {
                RectOffset_set_top(g->margin, lead, nullptr);
                RectOffset_set_bottom(g->margin, trail, nullptr);
            }
            float& minimum = MinOf(g, h);
            float& maximum = MaxOf(g, h);
            minimum = std::max(minimum, childrenMin + leadPadding + trailPadding);
            if (maximum == 0)
            {
                StretchOf(g, h) += childStretch + (StyleStretches(style, h) ? 1 : 0);
                maximum = childrenMax + leadPadding + trailPadding;
            }
            else
                StretchOf(g, h) = 0;
            maximum = std::max(maximum, minimum);
            const float fixedSize = StyleFixed(style, h);
            if (fixedSize != 0)
            {
                minimum = maximum = fixedSize;
                StretchOf(g, h) = 0;
            }
        }

        void GroupArrange(LayoutGroup_Instance* g, bool h, float position, float size)
        {
            if (h)
            {
                g->rect.x = position;
                g->rect.width = size;
            }
            else
            {
                g->rect.y = position;
                g->rect.height = size;
            }
            const int32_t count = ChildCount(g);
            if (count == 0)
                return;
            GUIStyle_Instance* style = g->m_Style;
            RectOffset_Instance* padding = GUIStyle_get_padding(style, nullptr);
            float origin = g->localOrigin != 0 ? 0.0f : position;
            const bool along = h != (g->vertical != 0);
            if (!along)
            {
                // Across the group every child gets the whole size less its margins (or the padding).
                const bool empty = style == NoneStyle();
                const float ox = empty ? origin - float(Lead(g->margin, h)) : origin;
                const float os = empty ? size + float(Lead(g->margin, h) + Trail(g->margin, h)) : size;
                for (int32_t i = 0; i < count; ++i)
                {
                    LayoutEntry_Instance* child = Child(g, i);
                    RectOffset_Instance* m = LayoutEntry_Margin(child);
                    const int32_t l = empty ? Lead(m, h) : std::max(Lead(m, h), Lead(padding, h));
                    const int32_t r = empty ? Trail(m, h) : std::max(Trail(m, h), Trail(padding, h));
                    float childSize = os - float(l + r);
                    if (StretchOf(child, h) == 0)
                        childSize = ClampSize(childSize, MinOf(child, h), MaxOf(child, h));
                    Arrange(child, h, ox + float(l), childSize);
                }
                return;
            }

            if (style != NoneStyle())
            {
                const int32_t l = std::max(Lead(padding, h), Lead(LayoutEntry_Margin(Child(g, 0)), h));
                const int32_t r = std::max(Trail(padding, h), Trail(LayoutEntry_Margin(Child(g, count - 1)), h));
                origin += float(l);
                size -= float(r + l);
            }
            const float available = size - g->spacing * float(count - 1);
            const float childrenMin = ChildrenMinOf(g, h);
            const float childrenMax = ChildrenMaxOf(g, h);
            float t = 0;
            if (childrenMin != childrenMax)
                t = std::clamp((available - childrenMin) / (childrenMax - childrenMin), 0.0f, 1.0f);
            const int32_t childStretch = ChildStretchOf(g, h);
            const float extra = available > childrenMax && childStretch >= 1 ? (available - childrenMax) / float(childStretch) : 0.0f;
            int32_t last = 0;
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                LayoutEntry_Instance* child = Child(g, i);
                const float w = MinOf(child, h) + (MaxOf(child, h) - MinOf(child, h)) * t + extra * float(StretchOf(child, h));
                if (!IsSpace(child))
                {
                    RectOffset_Instance* m = LayoutEntry_Margin(child);
                    origin += float(std::max(last, first ? 0 : Lead(m, h)));
                    last = Trail(m, h);
                    first = false;
                }
                Arrange(child, h, RoundHalfEven(origin), RoundHalfEven(w));
                origin += w + g->spacing;
            }
        }

        // ---- the virtual operations ----
        RectOffset_Instance* Entry_Margin(LayoutEntry_Instance* self, const MethodRecord*) { return GUIStyle_GetOffset(self->m_Style, kStyleMargin); }
        void Entry_Measure(LayoutEntry_Instance*, const MethodRecord*) {}
        void Entry_ArrangeHorizontally(LayoutEntry_Instance* self, float x, float width, const MethodRecord*)
        {
            self->rect.x = x;
            self->rect.width = width;
        }
        void Entry_ArrangeVertically(LayoutEntry_Instance* self, float y, float height, const MethodRecord*)
        {
            self->rect.y = y;
            self->rect.height = height;
        }
        void Entry_AdoptStyle(LayoutEntry_Instance* self, GUIStyle_Instance* style, const MethodRecord*)
        {
            NullCheck(style);
            self->stretchWidth = GUIStyle_get_fixedWidth(style, nullptr) == 0 && StyleStretches(style, true) ? 1 : 0;
            self->stretchHeight = GUIStyle_get_fixedHeight(style, nullptr) == 0 && StyleStretches(style, false) ? 1 : 0;
            self->m_Style = style;
        }

        RectOffset_Instance* Group_Margin(LayoutEntry_Instance* self, const MethodRecord*) { return static_cast<LayoutGroup_Instance*>(self)->margin; }
        void Group_MeasureWidth(LayoutEntry_Instance* self, const MethodRecord*) { GroupMeasure(static_cast<LayoutGroup_Instance*>(self), true); }
        void Group_MeasureHeight(LayoutEntry_Instance* self, const MethodRecord*) { GroupMeasure(static_cast<LayoutGroup_Instance*>(self), false); }
        void Group_ArrangeHorizontally(LayoutEntry_Instance* self, float x, float width, const MethodRecord*)
        {
            GroupArrange(static_cast<LayoutGroup_Instance*>(self), true, x, width);
        }
        void Group_ArrangeVertically(LayoutEntry_Instance* self, float y, float height, const MethodRecord*)
        {
            GroupArrange(static_cast<LayoutGroup_Instance*>(self), false, y, height);
        }
        void Group_AdoptStyle(LayoutEntry_Instance* self, GUIStyle_Instance* style, const MethodRecord*)
        {
            Entry_AdoptStyle(self, style, nullptr);
            RectOffset_Instance* from = GUIStyle_GetOffset(style, kStyleMargin);
            RectOffset_Instance* to = static_cast<LayoutGroup_Instance*>(self)->margin;
            RectOffset_set_left(to, RectOffset_get_left(from, nullptr), nullptr);
            RectOffset_set_right(to, RectOffset_get_right(from, nullptr), nullptr);
            RectOffset_set_top(to, RectOffset_get_top(from, nullptr), nullptr);
            RectOffset_set_bottom(to, RectOffset_get_bottom(from, nullptr), nullptr);
        }
        void Group_ReadOptions(LayoutEntry_Instance* self, ManagedArray* options, const MethodRecord*)
        {
            if (options == nullptr)
                return;
            LayoutEntry_ReadOptions(self, options, nullptr);
            auto* group = static_cast<LayoutGroup_Instance*>(self);
            for (int32_t i = 0, n = options->GetLength(); i < n; ++i)
            {
                LayoutOption_Instance* option = OptionAt(options, i);
                switch (option->kind)
                {
                    // A size on one axis keeps the other axis's margins inside the group.
                    case kLayoutFixedWidth:
                    case kLayoutMinWidth:
                    case kLayoutMaxWidth: group->absorbMarginsY = true; break;
                    case kLayoutFixedHeight:
                    case kLayoutMinHeight:
                    case kLayoutMaxHeight: group->absorbMarginsX = true; break;
                    case kLayoutSpacing: group->spacing = float(OptionInt(option)); break;
                    default: break;
                }
            }
        }

        // ---- scroll groups ----
        ScrollLayoutGroup_Instance* AsScroll(LayoutEntry_Instance* self) { return static_cast<ScrollLayoutGroup_Instance*>(self); }
        constexpr float kScrollMinimumSize = 32.0f;

        void Scroll_MeasureWidth(LayoutEntry_Instance* self, const MethodRecord*)
        {
            ScrollLayoutGroup_Instance* s = AsScroll(self);
            const float w0 = s->minWidth, w1 = s->maxWidth;
            if (s->scrollsHorizontally)
                s->minWidth = s->maxWidth = 0;
            GroupMeasure(s, true);
            s->contentMinWidth = s->minWidth;
            s->contentMaxWidth = s->maxWidth;
            if (s->scrollsHorizontally)
            {
                if (s->minWidth > kScrollMinimumSize || w0 != 0)
                    s->minWidth = w0 != 0 ? w0 : kScrollMinimumSize;
                if (w1 != 0)
                {
                    s->maxWidth = w1;
                    s->stretchWidth = 0;
                }
            }
        }

        void Scroll_ArrangeHorizontally(LayoutEntry_Instance* self, float x, float width, const MethodRecord*)
        {
            ScrollLayoutGroup_Instance* s = AsScroll(self);
            float inner = width;
            if (s->showsVerticalBar)
            {
                NullCheck(s->verticalBarStyle);
                inner -= GUIStyle_get_fixedWidth(s->verticalBarStyle, nullptr) +
                         float(RectOffset_get_left(GUIStyle_GetOffset(s->verticalBarStyle, kStyleMargin), nullptr));
            }
            if (s->scrollsHorizontally && inner < s->contentMinWidth)
            {
                s->showsHorizontalBar = true;
                s->minWidth = s->contentMinWidth;
                s->maxWidth = s->contentMaxWidth;
                GroupArrange(s, true, x, s->contentMinWidth);
                s->rect.width = width;
                s->viewWidth = s->contentMinWidth;
                return;
            }
            s->showsHorizontalBar = false;
            if (s->scrollsHorizontally)
            {
                s->minWidth = s->contentMinWidth;
                s->maxWidth = s->contentMaxWidth;
            }
            GroupArrange(s, true, x, inner);
            s->rect.width = width;
            s->viewWidth = inner;
        }

        void Scroll_MeasureHeight(LayoutEntry_Instance* self, const MethodRecord*)
        {
            ScrollLayoutGroup_Instance* s = AsScroll(self);
            const float h0 = s->minHeight, h1 = s->maxHeight;
            if (s->scrollsVertically)
                s->minHeight = s->maxHeight = 0;
            GroupMeasure(s, false);
            s->contentMinHeight = s->minHeight;
            s->contentMaxHeight = s->maxHeight;
            if (s->showsHorizontalBar)
            {
                NullCheck(s->horizontalBarStyle);
                const float bar = GUIStyle_get_fixedHeight(s->horizontalBarStyle, nullptr) +
                                  float(RectOffset_get_top(GUIStyle_GetOffset(s->horizontalBarStyle, kStyleMargin), nullptr));
                s->minHeight += bar;
                s->maxHeight += bar;
            }
            if (s->scrollsVertically)
            {
                if (s->minHeight > kScrollMinimumSize || h0 != 0)
                    s->minHeight = h0 != 0 ? h0 : kScrollMinimumSize;
                if (h1 != 0)
                {
                    s->maxHeight = h1;
                    s->stretchHeight = 0;
                }
            }
        }

        void Scroll_ArrangeVertically(LayoutEntry_Instance* self, float y, float height, const MethodRecord*)
        {
            ScrollLayoutGroup_Instance* s = AsScroll(self);
            float inner = height;
            if (s->showsHorizontalBar)
            {
                NullCheck(s->horizontalBarStyle);
                inner -= GUIStyle_get_fixedHeight(s->horizontalBarStyle, nullptr) +
                         float(RectOffset_get_top(GUIStyle_GetOffset(s->horizontalBarStyle, kStyleMargin), nullptr));
            }
            if (s->scrollsVertically && inner < s->contentMinHeight)
            {
                if (!s->showsHorizontalBar && !s->showsVerticalBar)
                {
                    // The vertical bar's room now comes out of the width: arrange the content
                    // narrower and measure it again (word-wrapped content may grow taller).
                    NullCheck(s->verticalBarStyle);
                    s->viewWidth = s->rect.width - GUIStyle_get_fixedWidth(s->verticalBarStyle, nullptr) -
                                   float(RectOffset_get_left(GUIStyle_GetOffset(s->verticalBarStyle, kStyleMargin), nullptr));
                    s->viewWidth = std::max(s->viewWidth, s->contentMinWidth);
                    const float savedWidth = s->rect.width;
                    Scroll_ArrangeHorizontally(s, s->rect.x, s->viewWidth, nullptr);
                    Scroll_MeasureHeight(s, nullptr);
                    s->rect.width = savedWidth;
                }
                const float savedMin = s->minHeight, savedMax = s->maxHeight;
                s->minHeight = s->contentMinHeight;
                s->maxHeight = s->contentMaxHeight;
                GroupArrange(s, false, y, s->contentMinHeight);
                s->minHeight = savedMin;
                s->maxHeight = savedMax;
                s->rect.height = height;
                s->viewHeight = s->contentMinHeight;
                return;
            }
            if (s->scrollsVertically)
            {
                s->minHeight = s->contentMinHeight;
                s->maxHeight = s->contentMaxHeight;
            }
            GroupArrange(s, false, y, inner);
            s->rect.height = height;
            s->viewHeight = inner;
        }

        // ---- word wrap ----
        void WordWrap_MeasureWidth(LayoutEntry_Instance* self, const MethodRecord*)
        {
            if (self->minWidth != 0 && self->maxWidth != 0)
                return;
            auto* w = static_cast<WordWrapLayoutEntry_Instance*>(self);
            float minimum = 0, maximum = 0;
            GUIStyle_CalcMinMaxWidth(w->m_Style, w->content, &minimum, &maximum, nullptr);
            if (w->minWidth == 0)
                w->minWidth = minimum;
            if (w->maxWidth == 0)
                w->maxWidth = maximum;
        }
        void WordWrap_MeasureHeight(LayoutEntry_Instance* self, const MethodRecord*)
        {
            auto* w = static_cast<WordWrapLayoutEntry_Instance*>(self);
            if (w->optionMinHeight != 0 && w->optionMaxHeight != 0)
                return;
            const float height = GUIStyle_CalcHeight(w->m_Style, w->content, w->rect.width, nullptr);
            w->minHeight = w->optionMinHeight != 0 ? w->optionMinHeight : height;
            w->maxHeight = w->optionMaxHeight != 0 ? w->optionMaxHeight : height;
        }

        // ---- the debugging text ----
        std::string DebugLine(LayoutEntry_Instance* e)
        {
            std::string line(size_t(std::max(0, EntryStatics()->debugIndent)), ' ');
            if (e->m_Style != nullptr)
            {
                char* name = StringToUtf8(GUIStyle_get_name(e->m_Style, nullptr));
                line += name != nullptr ? name : "";
                FreeNative(name);
            }
            else
                line += "(no style)";
            char text[256];
            std::snprintf(text, sizeof(text), " %s (%g-%g, %g-%g) width %g-%g%s height %g-%g%s", e->klass->name, e->rect.x,
                          e->rect.x + e->rect.width, e->rect.y, e->rect.y + e->rect.height, e->minWidth, e->maxWidth,
                          e->stretchWidth != 0 ? " stretches" : "", e->minHeight, e->maxHeight, e->stretchHeight != 0 ? " stretches" : "");
            return line + text;
        }
        ManagedString* Entry_ToString(LayoutEntry_Instance* self, const MethodRecord*) { return StringFromUtf8(DebugLine(self).c_str()); }
        ManagedString* Group_ToString(LayoutEntry_Instance* self, const MethodRecord*)
        {
            auto* g = static_cast<LayoutGroup_Instance*>(self);
            LayoutEntry_Statics* statics = EntryStatics();
            char text[64];
            std::snprintf(text, sizeof(text), " children min height %g [\n", g->childrenMinHeight);
            std::string out = DebugLine(g) + text;
            const std::string indent(size_t(std::max(0, statics->debugIndent)), ' ');
            statics->debugIndent += 4;
            try
            {
                for (int32_t i = 0, n = ChildCount(g); i < n; ++i)
                {
                    char* child = StringToUtf8(VirtualCall<ManagedString*>(kSlotToString, Child(g, i)));
                    out += child != nullptr ? child : "";
                    FreeNative(child);
                    out += "\n";
                }
            }
            catch (const KavrelExceptionWrapper&)
            {
                statics->debugIndent -= 4;
                throw;
            }
            statics->debugIndent -= 4;
            return StringFromUtf8((out + indent + "]").c_str());
        }
    }

    LayoutOption_Instance* NewLayoutOption(int32_t kind, ManagedObjectHeader* value)
    {
        auto* option = static_cast<LayoutOption_Instance*>(NewManagedObject(&LayoutOption_Class));
        option->kind = kind;
        option->value = value;
        return option;
    }
    LayoutOption_Instance* NewLayoutOptionFloat(int32_t kind, float value) { return NewLayoutOption(kind, BoxValue(&::Single_Class, &value)); }
    LayoutOption_Instance* NewLayoutOptionInt(int32_t kind, int32_t value) { return NewLayoutOption(kind, BoxValue(&::Int32_Class, &value)); }

    float LayoutOption_FloatValue(LayoutOption_Instance* option)
    {
        NullCheck(option);
        return OptionFloat(option);
    }

    Rect LayoutEntry_PlaceholderRect() { return EntryStatics()->placeholderRect; }

    void LayoutEntry_ctor(LayoutEntry_Instance* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                          GUIStyle_Instance* style, const MethodRecord*)
    {
        NullCheck(self);
        self->rect = Rect{0, 0, 0, 0};
        self->minWidth = minWidth;
        self->maxWidth = maxWidth;
        self->minHeight = minHeight;
        self->maxHeight = maxHeight;
        if (style == nullptr)
            style = NoneStyle();
        self->m_Style = style;
        LayoutEntry_SetStyle(self, style, nullptr);
    }

    void LayoutEntry_ctor_Options(LayoutEntry_Instance* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                                  GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        LayoutEntry_ctor(self, minWidth, maxWidth, minHeight, maxHeight, style, nullptr);
        VirtualCall<void, ManagedArray*>(kSlotLayoutReadOptions, self, options);
    }

    LayoutEntry_Instance* NewLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle_Instance* style,
                                         ManagedArray* options)
    {
        auto* entry = static_cast<LayoutEntry_Instance*>(NewManagedObject(&LayoutEntry_Class));
        LayoutEntry_ctor_Options(entry, minWidth, maxWidth, minHeight, maxHeight, style, options, nullptr);
        return entry;
    }

    GUIStyle_Instance* LayoutEntry_get_style(LayoutEntry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Style;
    }

    void LayoutEntry_SetStyle(LayoutEntry_Instance* self, GUIStyle_Instance* style, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Style = style;
        VirtualCall<void, GUIStyle_Instance*>(kSlotLayoutAdoptStyle, self, style);
    }

    void LayoutEntry_ReadOptions(LayoutEntry_Instance* self, ManagedArray* options, const MethodRecord*)
    {
        if (options == nullptr)
            return;
        for (int32_t i = 0, n = options->GetLength(); i < n; ++i)
        {
            LayoutOption_Instance* option = OptionAt(options, i);
            switch (option->kind)
            {
                case kLayoutFixedWidth:
                    self->minWidth = self->maxWidth = OptionFloat(option);
                    self->stretchWidth = 0;
                    break;
                case kLayoutFixedHeight:
                    self->minHeight = self->maxHeight = OptionFloat(option);
                    self->stretchHeight = 0;
                    break;
                case kLayoutMinWidth:
                    self->minWidth = OptionFloat(option);
                    self->maxWidth = std::max(self->maxWidth, self->minWidth);
                    break;
                case kLayoutMaxWidth:
                    self->maxWidth = OptionFloat(option);
                    self->minWidth = std::min(self->minWidth, self->maxWidth);
                    self->stretchWidth = 0;
                    break;
                case kLayoutMinHeight:
                    self->minHeight = OptionFloat(option);
                    self->maxHeight = std::max(self->maxHeight, self->minHeight);
                    break;
                case kLayoutMaxHeight:
                    self->maxHeight = OptionFloat(option);
                    self->minHeight = std::min(self->minHeight, self->maxHeight);
                    self->stretchHeight = 0;
                    break;
                case kLayoutStretchWidth: self->stretchWidth = OptionInt(option); break;
                case kLayoutStretchHeight: self->stretchHeight = OptionInt(option); break;
                default: break;
            }
        }
        if (self->maxWidth != 0 && self->maxWidth < self->minWidth)
            self->maxWidth = self->minWidth;
        if (self->maxHeight != 0 && self->maxHeight < self->minHeight)
            self->maxHeight = self->minHeight;
    }

    RectOffset_Instance* LayoutEntry_Margin(LayoutEntry_Instance* entry) { return VirtualCall<RectOffset_Instance*>(kSlotLayoutMargin, entry); }
    void LayoutEntry_MeasureWidth(LayoutEntry_Instance* entry) { VirtualCall<void>(kSlotLayoutMeasureWidth, entry); }
    void LayoutEntry_MeasureHeight(LayoutEntry_Instance* entry) { VirtualCall<void>(kSlotLayoutMeasureHeight, entry); }
    void LayoutEntry_ArrangeHorizontally(LayoutEntry_Instance* entry, float x, float width)
    {
        VirtualCall<void, float, float>(kSlotLayoutArrangeHorizontally, entry, x, width);
    }
    void LayoutEntry_ArrangeVertically(LayoutEntry_Instance* entry, float y, float height)
    {
        VirtualCall<void, float, float>(kSlotLayoutArrangeVertically, entry, y, height);
    }

    void LayoutGroup_ctor(LayoutGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->children = reinterpret_cast<ManagedList*>(NewManagedObject(s_ChildListClass));
        self->vertical = true;
        self->localOrigin = false;
        self->spacing = 0;
        self->windowId = -1;
        self->cursor = 0;
        self->childStretchX = self->childStretchY = 100;
        self->absorbMarginsX = self->absorbMarginsY = false;
        self->childrenMinWidth = self->childrenMaxWidth = self->childrenMinHeight = self->childrenMaxHeight = 100.0f;
        auto* margin = static_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
        RectOffset_ctor(margin, nullptr);
        self->margin = margin;
        LayoutEntry_ctor(self, 0, 0, 0, 0, NoneStyle(), nullptr);
    }

    LayoutGroup_Instance* NewLayoutGroup()
    {
        auto* group = static_cast<LayoutGroup_Instance*>(NewManagedObject(&LayoutGroup_Class));
        LayoutGroup_ctor(group, nullptr);
        return group;
    }

    void LayoutGroup_Append(LayoutGroup_Instance* self, LayoutEntry_Instance* entry, const MethodRecord*)
    {
        NullCheck(self);
        List_Add<ManagedObjectHeader*>(self->children, entry);
    }

    LayoutEntry_Instance* LayoutGroup_NextEntry(LayoutGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        const int32_t count = ChildCount(self);
        if (self->cursor < count)
            return static_cast<LayoutEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(self->children, self->cursor++));
        char text[256];
        std::snprintf(text, sizeof(text),
                      "The layout has no entry at read position %d: its group recorded %d entries (event type %d). Every event must "
                      "follow a layout event that made the same layout calls.",
                      self->cursor, count, CurrentRawType());
        RaiseManagedException(GetArgumentException(text));
    }

    Rect LayoutGroup_LastEntryRect(LayoutGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        const int32_t count = ChildCount(self);
        if (self->cursor == 0)
        {
            Debug_LogError(nullptr, StringFromUtf8("There is no last layout rect: no entry of this group has been taken yet."), nullptr);
            return LayoutEntry_PlaceholderRect();
        }
        if (self->cursor <= count)
            return Child(self, self->cursor - 1)->rect;
        char text[192];
        std::snprintf(text, sizeof(text), "There is no last layout rect at read position %d: the group recorded %d entries (event type %d).",
                      self->cursor, count, Event_get_type(Event_get_current(nullptr, nullptr), nullptr));
        Debug_LogError(nullptr, StringFromUtf8(text), nullptr);
        return LayoutEntry_PlaceholderRect();
    }

    void LayoutGroup_Rewind(LayoutGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->cursor = 0;
    }

    void ScrollLayoutGroup_ctor(ScrollLayoutGroup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->scrollsHorizontally = self->scrollsVertically = true;
        LayoutGroup_ctor(self, nullptr);
    }

    void WordWrapLayoutEntry_ctor(WordWrapLayoutEntry_Instance* self, GUIStyle_Instance* style, GUIContent_Instance* content,
                                  ManagedArray* options, const MethodRecord*)
    {
        LayoutEntry_ctor(self, 0, 0, 0, 0, style, nullptr);
        auto* copy = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
        GUIContent_ctor_Copy(copy, content, nullptr);
        self->content = copy;
        VirtualCall<void, ManagedArray*>(kSlotLayoutReadOptions, self, options);
        self->optionMinHeight = self->minHeight;
        self->optionMaxHeight = self->maxHeight;
    }

    WordWrapLayoutEntry_Instance* NewWordWrapLayoutEntry(GUIStyle_Instance* style, GUIContent_Instance* content, ManagedArray* options)
    {
        auto* entry = static_cast<WordWrapLayoutEntry_Instance*>(NewManagedObject(&WordWrapLayoutEntry_Class));
        WordWrapLayoutEntry_ctor(entry, style, content, options, nullptr);
        return entry;
    }

    namespace
    {
        ManagedClassRecord* const s_Style[] = {&GUIStyle_Class};
        ManagedClassRecord* const s_TwoFloats[] = {&::Single_Class, &::Single_Class};
        // The array class of LayoutOption exists once the classes are defined: filled then.
        ManagedClassRecord* s_OptionArray[1];
        ManagedClassRecord* s_SizesOptions[] = {&::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_WordWrapParameters[] = {&GUIStyle_Class, &GUIContent_Class, nullptr};
        ManagedClassRecord* const s_Sizes[] = {&::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_Entry[] = {&LayoutEntry_Class};

        MethodRecord s_EntryCtor = WithParameterClasses(MakeMethod<&LayoutEntry_ctor>(".ctor"), s_Sizes);
        MethodRecord s_EntryCtorOptions = WithParameterClasses(MakeMethod<&LayoutEntry_ctor_Options>(".ctor"), s_SizesOptions);
        MethodRecord s_EntryStyle = MakeMethod<&LayoutEntry_get_style>("get_style", 0, &GUIStyle_Class);
        MethodRecord s_EntrySetStyle = WithParameterClasses(MakeMethod<&LayoutEntry_SetStyle>("SetStyle"), s_Style);
        MethodRecord s_EntryMargin = MakeMethod<&Entry_Margin>("get_margin", kMethodVirtual, &RectOffset_Class);
        MethodRecord s_EntryMeasureWidth = MakeMethod<&Entry_Measure>("MeasureWidth", kMethodVirtual);
        MethodRecord s_EntryMeasureHeight = MakeMethod<&Entry_Measure>("MeasureHeight", kMethodVirtual);
        MethodRecord s_EntryArrangeH = WithParameterClasses(MakeMethod<&Entry_ArrangeHorizontally>("ArrangeHorizontally", kMethodVirtual), s_TwoFloats);
        MethodRecord s_EntryArrangeV = WithParameterClasses(MakeMethod<&Entry_ArrangeVertically>("ArrangeVertically", kMethodVirtual), s_TwoFloats);
        MethodRecord s_EntryAdoptStyle = WithParameterClasses(MakeMethod<&Entry_AdoptStyle>("AdoptStyle", kMethodVirtual), s_Style);
        MethodRecord s_EntryReadOptions = WithParameterClasses(MakeMethod<&LayoutEntry_ReadOptions>("ReadOptions", kMethodVirtual), s_OptionArray);
        MethodRecord s_EntryToString = MakeMethod<&Entry_ToString>("ToString", kMethodVirtual, &::String_Class);
        MethodRecord s_EntryCctor = MakeMethod<&LayoutEntry_cctor>(".cctor", kMethodStatic);

        MethodRecord s_GroupCtor = MakeMethod<&LayoutGroup_ctor>(".ctor");
        MethodRecord s_GroupAppend = WithParameterClasses(MakeMethod<&LayoutGroup_Append>("Append"), s_Entry);
        MethodRecord s_GroupNextEntry = MakeMethod<&LayoutGroup_NextEntry>("NextEntry", 0, &LayoutEntry_Class);
        MethodRecord s_GroupLastEntryRect = MakeMethod<&LayoutGroup_LastEntryRect>("LastEntryRect", 0, &Rect_Class);
        MethodRecord s_GroupRewind = MakeMethod<&LayoutGroup_Rewind>("Rewind");
        MethodRecord s_GroupMargin = MakeMethod<&Group_Margin>("get_margin", kMethodVirtual, &RectOffset_Class);
        MethodRecord s_GroupMeasureWidth = MakeMethod<&Group_MeasureWidth>("MeasureWidth", kMethodVirtual);
        MethodRecord s_GroupMeasureHeight = MakeMethod<&Group_MeasureHeight>("MeasureHeight", kMethodVirtual);
        MethodRecord s_GroupArrangeH = WithParameterClasses(MakeMethod<&Group_ArrangeHorizontally>("ArrangeHorizontally", kMethodVirtual), s_TwoFloats);
        MethodRecord s_GroupArrangeV = WithParameterClasses(MakeMethod<&Group_ArrangeVertically>("ArrangeVertically", kMethodVirtual), s_TwoFloats);
        MethodRecord s_GroupAdoptStyle = WithParameterClasses(MakeMethod<&Group_AdoptStyle>("AdoptStyle", kMethodVirtual), s_Style);
        MethodRecord s_GroupReadOptions = WithParameterClasses(MakeMethod<&Group_ReadOptions>("ReadOptions", kMethodVirtual), s_OptionArray);
        MethodRecord s_GroupToString = MakeMethod<&Group_ToString>("ToString", kMethodVirtual, &::String_Class);

        MethodRecord s_ScrollCtor = MakeMethod<&ScrollLayoutGroup_ctor>(".ctor");
        MethodRecord s_ScrollMeasureWidth = MakeMethod<&Scroll_MeasureWidth>("MeasureWidth", kMethodVirtual);
        MethodRecord s_ScrollMeasureHeight = MakeMethod<&Scroll_MeasureHeight>("MeasureHeight", kMethodVirtual);
        MethodRecord s_ScrollArrangeH = WithParameterClasses(MakeMethod<&Scroll_ArrangeHorizontally>("ArrangeHorizontally", kMethodVirtual), s_TwoFloats);
        MethodRecord s_ScrollArrangeV = WithParameterClasses(MakeMethod<&Scroll_ArrangeVertically>("ArrangeVertically", kMethodVirtual), s_TwoFloats);

        MethodRecord s_WordWrapCtor = WithParameterClasses(MakeMethod<&WordWrapLayoutEntry_ctor>(".ctor"), s_WordWrapParameters);
        MethodRecord s_WordWrapMeasureWidth = MakeMethod<&WordWrap_MeasureWidth>("MeasureWidth", kMethodVirtual);
        MethodRecord s_WordWrapMeasureHeight = MakeMethod<&WordWrap_MeasureHeight>("MeasureHeight", kMethodVirtual);
    }

    void DefineLayoutEntryClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        const uint16_t kPublic = kFieldAttrPublic;
        ManagedClassBuilder(image, LayoutOption_Class, ns, "LayoutOption", &::Object_Class, sizeof(LayoutOption_Instance))
            .Sealed()
            .Field("kind", offsetof(LayoutOption_Instance, kind), kTypeI4, &::Int32_Class, kPublic)
            .Field("value", offsetof(LayoutOption_Instance, value), kTypeObject, &::Object_Class, kPublic);

        ManagedClassRecord* optionArray = ArrayClassOf(&LayoutOption_Class);
        s_OptionArray[0] = s_SizesOptions[5] = s_WordWrapParameters[2] = optionArray;

        using E = LayoutEntry_Instance;
        ManagedClassBuilder entry(image, LayoutEntry_Class, ns, "LayoutEntry", &::Object_Class, sizeof(E));
        entry.Field("minWidth", offsetof(E, minWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("maxWidth", offsetof(E, maxWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("minHeight", offsetof(E, minHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("maxHeight", offsetof(E, maxHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("rect", offsetof(E, rect), kTypeValueType, &Rect_Class, kPublic)
            .Field("stretchWidth", offsetof(E, stretchWidth), kTypeI4, &::Int32_Class, kPublic)
            .Field("stretchHeight", offsetof(E, stretchHeight), kTypeI4, &::Int32_Class, kPublic)
            .Field("m_Style", offsetof(E, m_Style), kTypeClass, &GUIStyle_Class, kFieldAttrPrivate)
            .StaticField("placeholderRect", offsetof(LayoutEntry_Statics, placeholderRect), kTypeValueType, &Rect_Class, kFieldAttrPrivate)
            .StaticField("debugIndent", offsetof(LayoutEntry_Statics, debugIndent), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(LayoutEntry_Statics))
            .StaticConstructor(s_EntryCctor)
            .Method(s_EntryCtor)
            .Method(s_EntryCtorOptions)
            .Method(s_EntryStyle)
            .Method(s_EntrySetStyle)
            .Virtual(kSlotToString, s_EntryToString)
            .Virtual(kSlotLayoutMargin, s_EntryMargin)
            .Virtual(kSlotLayoutMeasureWidth, s_EntryMeasureWidth)
            .Virtual(kSlotLayoutMeasureHeight, s_EntryMeasureHeight)
            .Virtual(kSlotLayoutArrangeHorizontally, s_EntryArrangeH)
            .Virtual(kSlotLayoutArrangeVertically, s_EntryArrangeV)
            .Virtual(kSlotLayoutAdoptStyle, s_EntryAdoptStyle)
            .Virtual(kSlotLayoutReadOptions, s_EntryReadOptions);

        ManagedClassRecord* entryClass = &LayoutEntry_Class;
        s_ChildListClass = MakeGenericClass(&::List_Class, &entryClass, 1);
        using G = LayoutGroup_Instance;
        ManagedClassBuilder group(image, LayoutGroup_Class, ns, "LayoutGroup", &LayoutEntry_Class, sizeof(G));
        group.Field("children", offsetof(G, children), kTypeGenericInst, s_ChildListClass, kPublic)
            .Field("vertical", offsetof(G, vertical), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("localOrigin", offsetof(G, localOrigin), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("absorbMarginsX", offsetof(G, absorbMarginsX), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("absorbMarginsY", offsetof(G, absorbMarginsY), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("spacing", offsetof(G, spacing), kTypeR4, &::Single_Class, kPublic)
            .Field("windowId", offsetof(G, windowId), kTypeI4, &::Int32_Class, kPublic)
            .Field("cursor", offsetof(G, cursor), kTypeI4, &::Int32_Class, kPublic)
            .Field("childStretchX", offsetof(G, childStretchX), kTypeI4, &::Int32_Class, kPublic)
            .Field("childStretchY", offsetof(G, childStretchY), kTypeI4, &::Int32_Class, kPublic)
            .Field("childrenMinWidth", offsetof(G, childrenMinWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("childrenMaxWidth", offsetof(G, childrenMaxWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("childrenMinHeight", offsetof(G, childrenMinHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("childrenMaxHeight", offsetof(G, childrenMaxHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("margin", offsetof(G, margin), kTypeClass, &RectOffset_Class, kPublic)
            .Method(s_GroupCtor)
            .Method(s_GroupAppend)
            .Method(s_GroupNextEntry)
            .Method(s_GroupLastEntryRect)
            .Method(s_GroupRewind)
            .Virtual(kSlotToString, s_GroupToString)
            .Virtual(kSlotLayoutMargin, s_GroupMargin)
            .Virtual(kSlotLayoutMeasureWidth, s_GroupMeasureWidth)
            .Virtual(kSlotLayoutMeasureHeight, s_GroupMeasureHeight)
            .Virtual(kSlotLayoutArrangeHorizontally, s_GroupArrangeH)
            .Virtual(kSlotLayoutArrangeVertically, s_GroupArrangeV)
            .Virtual(kSlotLayoutAdoptStyle, s_GroupAdoptStyle)
            .Virtual(kSlotLayoutReadOptions, s_GroupReadOptions);

        using S = ScrollLayoutGroup_Instance;
        ManagedClassBuilder(image, ScrollLayoutGroup_Class, ns, "ScrollLayoutGroup", &LayoutGroup_Class, sizeof(S))
            .Sealed()
            .Field("contentMinWidth", offsetof(S, contentMinWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("contentMaxWidth", offsetof(S, contentMaxWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("contentMinHeight", offsetof(S, contentMinHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("contentMaxHeight", offsetof(S, contentMaxHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("viewWidth", offsetof(S, viewWidth), kTypeR4, &::Single_Class, kPublic)
            .Field("viewHeight", offsetof(S, viewHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("scrollsHorizontally", offsetof(S, scrollsHorizontally), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("scrollsVertically", offsetof(S, scrollsVertically), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("showsHorizontalBar", offsetof(S, showsHorizontalBar), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("showsVerticalBar", offsetof(S, showsVerticalBar), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("horizontalBarStyle", offsetof(S, horizontalBarStyle), kTypeClass, &GUIStyle_Class, kPublic)
            .Field("verticalBarStyle", offsetof(S, verticalBarStyle), kTypeClass, &GUIStyle_Class, kPublic)
            .Method(s_ScrollCtor)
            .Virtual(kSlotLayoutMeasureWidth, s_ScrollMeasureWidth)
            .Virtual(kSlotLayoutMeasureHeight, s_ScrollMeasureHeight)
            .Virtual(kSlotLayoutArrangeHorizontally, s_ScrollArrangeH)
            .Virtual(kSlotLayoutArrangeVertically, s_ScrollArrangeV);

        using W = WordWrapLayoutEntry_Instance;
        ManagedClassBuilder(image, WordWrapLayoutEntry_Class, ns, "WordWrapLayoutEntry", &LayoutEntry_Class, sizeof(W))
            .Sealed()
            .Field("content", offsetof(W, content), kTypeClass, &GUIContent_Class, kPublic)
            .Field("optionMinHeight", offsetof(W, optionMinHeight), kTypeR4, &::Single_Class, kPublic)
            .Field("optionMaxHeight", offsetof(W, optionMaxHeight), kTypeR4, &::Single_Class, kPublic)
            .Method(s_WordWrapCtor)
            .Virtual(kSlotLayoutMeasureWidth, s_WordWrapMeasureWidth)
            .Virtual(kSlotLayoutMeasureHeight, s_WordWrapMeasureHeight);
    }
}
