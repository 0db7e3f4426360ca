#include "ScriptApi/IMGUI/SliderHandler.h"
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStateObjects.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord SliderHandler_Class;
    ManagedClassRecord SliderState_Class;

    namespace
    {
        // The page step: the 32-bit float nearest to 0.9 of the thumb's extent.
        constexpr float kPageFraction = 0.9f;
        constexpr double kFirstPageDelayMilliseconds = 250;
        constexpr double kPageRepeatMilliseconds = 30;
        constexpr float kMinimumSelectionSize = 12;

        Event_Instance* CurrentEvent() { return Event_get_current(nullptr, nullptr); }
        bool Contains(Rect rect, Vector2 point) { return Rect_Contains(&rect, point, nullptr) != 0; }
        Vector2 Mouse() { return Event_get_mousePosition(CurrentEvent(), nullptr); }
        bool IsHot(const SliderHandler* self) { return GUIUtility_get_hotControl(nullptr, nullptr) == self->controlId; }
        bool IsEmpty(const SliderHandler* self) { return self->start == self->end; }
        void SetChanged() { VEXEL_ICALL(GUI_set_changed)(true); }

        ManagedDateTime Now() { return DateTime_get_Now(nullptr, nullptr); }
        ManagedDateTime Later(ManagedDateTime time, double milliseconds) { return DateTime_AddMilliseconds(&time, milliseconds, nullptr); }

        SliderState_Instance* State(const SliderHandler* self)
        {
            ManagedObjectHeader* state = GUIStateObjects_GetStateObject(nullptr, TypeFromHandle(&SliderState_Class), self->controlId, nullptr);
            return static_cast<SliderState_Instance*>(state);
        }

        bool SupportsPageMovements(const SliderHandler* self) { return self->size != 0 && VEXEL_ICALL(GUI_get_usePageScrollbars)() != 0; }

        float MousePosition(const SliderHandler* self)
        {
            const Vector2 mouse = Mouse();
            return self->horizontal ? mouse.x - self->rect.x : mouse.y - self->rect.y;
        }

        RectOffset_Instance* Padding(GUIStyle_Instance* style) { return GUIStyle_get_padding(style, nullptr); }

        float ThumbSize(const SliderHandler* self)
        {
            if (self->horizontal)
            {
                const float fixed = GUIStyle_get_fixedWidth(self->thumb, nullptr);
                return fixed != 0 ? fixed : float(RectOffset_get_horizontal(Padding(self->thumb), nullptr));
            }
            const float fixed = GUIStyle_get_fixedHeight(self->thumb, nullptr);
            return fixed != 0 ? fixed : float(RectOffset_get_vertical(Padding(self->thumb), nullptr));
        }

        float PixelsPerValue(const SliderHandler* self)
        {
            RectOffset_Instance* padding = Padding(self->slider);
            const float track = self->horizontal ? self->rect.width - float(RectOffset_get_horizontal(padding, nullptr))
                                                 : self->rect.height - float(RectOffset_get_vertical(padding, nullptr));
            return (track - ThumbSize(self)) / (self->end - self->start);
        }

        float ThumbFarEdge(SliderHandler* self)
        {
            const Rect thumb = SliderHandler_ThumbRect(self);
            return self->horizontal ? thumb.x + thumb.width - self->rect.x : thumb.y + thumb.height - self->rect.y;
        }

        int32_t CurrentScrollTroughSide(SliderHandler* self)
        {
            const Vector2 mouse = Mouse();
            const Rect thumb = SliderHandler_ThumbRect(self);
            return (self->horizontal ? mouse.x > thumb.x : mouse.y > thumb.y) ? 1 : -1;
        }

        float ValueForCurrentMousePosition(SliderHandler* self)
        {
            const Rect thumb = SliderHandler_ThumbRect(self);
            const float half = (self->horizontal ? thumb.width : thumb.height) * 0.5f;
            return (MousePosition(self) - half) / PixelsPerValue(self) + self->start - self->size * 0.5f;
        }

        float PageMovementValue(SliderHandler* self)
        {
            const float direction = MousePosition(self) > ThumbFarEdge(self) ? 1.0f : -1.0f;
            const float sign = self->start > self->end ? -1.0f : 1.0f;
            return SliderHandler_Clamp(self, self->value + direction * sign * self->size * kPageFraction);
        }

        void StartDraggingWithValue(SliderHandler* self, float dragStartValue)
        {
            SliderState_Instance* state = State(self);
            state->dragStartPosition = MousePosition(self);
            state->dragStartValue = dragStartValue;
            state->isDragging = true;
        }

        float OnMouseDown(SliderHandler* self)
        {
            if (!Contains(self->rect, Mouse()) || IsEmpty(self))
                return self->value;
            GUI_Statics* statics = GUI_GetStatics();
            statics->scrollTroughSide = 0;
            GUIUtility_set_hotControl(nullptr, self->controlId, nullptr);
            Event_Use(CurrentEvent(), nullptr);
            if (Contains(SliderHandler_ThumbSelectionRect(self), Mouse()))
            {
                // A press on the thumb keeps the value and drags from it.
                StartDraggingWithValue(self, SliderHandler_Clamp(self, self->value));
                return self->value;
            }
            SetChanged();
            if (SupportsPageMovements(self))
            {
                State(self)->isDragging = false;
                statics->nextScrollStepTime = Later(Now(), kFirstPageDelayMilliseconds);
                statics->scrollTroughSide = CurrentScrollTroughSide(self);
                return PageMovementValue(self);
            }
            // A plain slider: the thumb's centre jumps under the pointer and the drag goes on from there.
            const float value = ValueForCurrentMousePosition(self);
            StartDraggingWithValue(self, value);
            return SliderHandler_Clamp(self, value);
        }

        float OnMouseDrag(SliderHandler* self)
        {
            if (!IsHot(self))
                return self->value;
            SliderState_Instance* state = State(self);
            if (!state->isDragging)
                return self->value;
            SetChanged();
            Event_Use(CurrentEvent(), nullptr);
            const float delta = MousePosition(self) - state->dragStartPosition;
            return SliderHandler_Clamp(self, state->dragStartValue + delta / PixelsPerValue(self));
        }

        float OnMouseUp(SliderHandler* self)
        {
            if (IsHot(self))
            {
                Event_Use(CurrentEvent(), nullptr);
                GUIUtility_set_hotControl(nullptr, 0, nullptr);
            }
            return self->value;
        }

        float OnRepaint(SliderHandler* self)
        {
            GUIContent_Instance* none = GUIContent_get_none(nullptr, nullptr);
            GUIStyle_Draw_ControlID(self->slider, self->rect, none, self->controlId, nullptr);
            if (!IsEmpty(self))
                GUIStyle_Draw_ControlID(self->thumb, SliderHandler_ThumbRect(self), none, self->controlId, nullptr);
            if (!IsHot(self) || !Contains(self->rect, Mouse()) || IsEmpty(self))
                return self->value;
            GUI_Statics* statics = GUI_GetStatics();
            if (Contains(SliderHandler_ThumbRect(self), Mouse()))
            {
                // A page scroll stops once the thumb reaches the pointer.
                if (statics->scrollTroughSide != 0)
                    GUIUtility_set_hotControl(nullptr, 0, nullptr);
                return self->value;
            }
            VEXEL_ICALL(GUI_InternalRepaintEditorWindow)();
            const ManagedDateTime now = Now();
            if (DateTime_op_LessThan(nullptr, now, statics->nextScrollStepTime, nullptr))
                return self->value;
            if (CurrentScrollTroughSide(self) != statics->scrollTroughSide)
                return self->value;
            statics->nextScrollStepTime = Later(now, kPageRepeatMilliseconds);
            if (SupportsPageMovements(self))
            {
                State(self)->isDragging = false;
                SetChanged();
                return PageMovementValue(self);
            }
            return SliderHandler_Clamp(self, self->value);
        }
    }

    void SliderState_ctor(SliderState_Instance* self, const MethodRecord*) { NullCheck(self); }

    void SliderHandler_ctor(SliderHandler* self, Rect rect, float value, float size, float start, float end, GUIStyle_Instance* slider,
                            GUIStyle_Instance* thumb, ManagedBool horizontal, int32_t controlId, const MethodRecord*)
    {
        self->rect = rect;
        self->value = value;
        self->size = size;
        self->start = start;
        self->end = end;
        self->slider = slider;
        self->thumb = thumb;
        self->horizontal = horizontal;
        self->controlId = controlId;
    }

    float SliderHandler_Handle(SliderHandler* self, const MethodRecord*)
    {
        if (self->slider == nullptr || self->thumb == nullptr)
            return self->value;
        switch (Event_GetTypeForControl(CurrentEvent(), self->controlId, nullptr))
        {
            case kEventMouseDown: return OnMouseDown(self);
            case kEventMouseUp: return OnMouseUp(self);
            case kEventMouseDrag: return OnMouseDrag(self);
            case kEventRepaint: return OnRepaint(self);
            default: return self->value;
        }
    }

    float SliderHandler_MinValue(SliderHandler* self) { return std::min(self->start, self->end); }
    float SliderHandler_MaxValue(SliderHandler* self) { return std::max(self->start, self->end) - self->size; }

    float SliderHandler_Clamp(SliderHandler* self, float value)
    {
        // A track no longer than its thumb has no pixels per value; what a press or drag on it
        // computes is not a number and is held at the minimum.
        const float minimum = SliderHandler_MinValue(self);
        if (value < minimum || std::isnan(value))
            return minimum;
        const float maximum = SliderHandler_MaxValue(self);
        return value > maximum ? maximum : value;
    }

    Rect SliderHandler_ThumbRect(SliderHandler* self)
    {
        RectOffset_Instance* padding = Padding(self->slider);
        const float left = float(RectOffset_get_left(padding, nullptr));
        const float top = float(RectOffset_get_top(padding, nullptr));
        const float perValue = PixelsPerValue(self);
        const float value = SliderHandler_Clamp(self, self->value);
        const float thumbSize = ThumbSize(self);
        const bool forward = self->start < self->end;
        const float along = forward ? (value - self->start) * perValue : (value + self->size - self->start) * perValue;
        const float extent = forward ? self->size * perValue + thumbSize : thumbSize - self->size * perValue;
        if (self->horizontal)
            return Rect{self->rect.x + along + left, self->rect.y + top, extent,
                        self->rect.height - float(RectOffset_get_vertical(padding, nullptr))};
        return Rect{self->rect.x + left, self->rect.y + along + top, self->rect.width - float(RectOffset_get_horizontal(padding, nullptr)),
                    extent};
    }

    Rect SliderHandler_ThumbSelectionRect(SliderHandler* self)
    {
        Rect rect = SliderHandler_ThumbRect(self);
        if (rect.width < kMinimumSelectionSize)
        {
            rect.x -= (kMinimumSelectionSize - rect.width) * 0.5f;
            rect.width = kMinimumSelectionSize;
        }
        if (rect.height < kMinimumSelectionSize)
        {
            rect.y -= (kMinimumSelectionSize - rect.height) * 0.5f;
            rect.height = kMinimumSelectionSize;
        }
        return rect;
    }

    namespace
    {
        ManagedClassRecord* const s_CtorParameters[] = {&Rect_Class,     &::Single_Class,  &::Single_Class,   &::Single_Class, &::Single_Class,
                                                        &GUIStyle_Class, &GUIStyle_Class, &::Boolean_Class, &::Int32_Class};
        MethodRecord s_HandlerCtor = WithParameterClasses(MakeMethod<&SliderHandler_ctor>(".ctor"), s_CtorParameters);
        MethodRecord s_Handle = MakeMethod<&SliderHandler_Handle>("Handle", 0, &::Single_Class);
        MethodRecord s_StateCtor = MakeMethod<&SliderState_ctor>(".ctor");
    }

    void DefineSliderHandlerClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        const uint16_t kPrivate = kFieldAttrPrivate;
        ManagedClassBuilder(image, SliderHandler_Class, ns, "SliderHandler", &::ValueType_Class, 0)
            .ValueType(sizeof(SliderHandler), alignof(SliderHandler))
            .Sealed()
            .Field("rect", BoxedFieldOffset(offsetof(SliderHandler, rect)), kTypeValueType, &Rect_Class, kPrivate)
            .Field("value", BoxedFieldOffset(offsetof(SliderHandler, value)), kTypeR4, &::Single_Class, kPrivate)
            .Field("size", BoxedFieldOffset(offsetof(SliderHandler, size)), kTypeR4, &::Single_Class, kPrivate)
            .Field("start", BoxedFieldOffset(offsetof(SliderHandler, start)), kTypeR4, &::Single_Class, kPrivate)
            .Field("end", BoxedFieldOffset(offsetof(SliderHandler, end)), kTypeR4, &::Single_Class, kPrivate)
            .Field("slider", BoxedFieldOffset(offsetof(SliderHandler, slider)), kTypeClass, &GUIStyle_Class, kPrivate)
            .Field("thumb", BoxedFieldOffset(offsetof(SliderHandler, thumb)), kTypeClass, &GUIStyle_Class, kPrivate)
            .Field("horizontal", BoxedFieldOffset(offsetof(SliderHandler, horizontal)), kTypeBoolean, &::Boolean_Class, kPrivate)
            .Field("controlId", BoxedFieldOffset(offsetof(SliderHandler, controlId)), kTypeI4, &::Int32_Class, kPrivate)
            .Method(s_HandlerCtor)
            .Method(s_Handle);
        ManagedClassBuilder(image, SliderState_Class, ns, "SliderState", &::Object_Class, sizeof(SliderState_Instance))
            .Field("dragStartPosition", offsetof(SliderState_Instance, dragStartPosition), kTypeR4, &::Single_Class, kFieldAttrPublic)
            .Field("dragStartValue", offsetof(SliderState_Instance, dragStartValue), kTypeR4, &::Single_Class, kFieldAttrPublic)
            .Field("isDragging", offsetof(SliderState_Instance, isDragging), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
            .Method(s_StateCtor);
    }
}
