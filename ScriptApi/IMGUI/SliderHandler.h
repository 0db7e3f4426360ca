// VexelEngine.SliderHandler: one slider or scrollbar, horizontal or vertical, for one GUI event:
// filled by GUI.Slider and handled once, it returns the new value. A press on the thumb or on a
// plain slider's track starts a drag kept in the control's SliderState; a press on a scrollbar's
// track pages by 0.9 of the thumb's extent toward the pointer, again 250 ms later and then every
// 30 ms while held (GUI.nextScrollStepTime on DateTime.Now, GUI.scrollTroughSide). Also the class
// VexelEngine.SliderState.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct SliderHandler
    {
        Rect rect;
        float value;
        float size;
        float start;
        float end;
        GUIStyle_Instance* slider;
        GUIStyle_Instance* thumb;
        ManagedBool horizontal;
        int32_t controlId;
    };
    static_assert(offsetof(SliderHandler, slider) == 32 && offsetof(SliderHandler, horizontal) == 48 &&
                  offsetof(SliderHandler, controlId) == 52);

    struct SliderState_Instance : ManagedObjectHeader
    {
        float dragStartPosition;
        float dragStartValue;
        ManagedBool isDragging;
    };

    extern ManagedClassRecord SliderHandler_Class;
    extern ManagedClassRecord SliderState_Class;

    void SliderState_ctor(SliderState_Instance* self, const MethodRecord* method);

    void SliderHandler_ctor(SliderHandler* self, Rect rect, float value, float size, float start, float end, GUIStyle_Instance* slider,
                            GUIStyle_Instance* thumb, ManagedBool horizontal, int32_t controlId, const MethodRecord* method);
    // The value after the current event (for this control's filtered event type). Null styles make
    // the slider inert; an empty range draws the track only and ignores presses.
    float SliderHandler_Handle(SliderHandler* self, const MethodRecord* method);

    // The parts Handle is made of, for the tests.
    float SliderHandler_MinValue(SliderHandler* self);
    float SliderHandler_MaxValue(SliderHandler* self);
    // Below the minimum (or not a number): the minimum; above the maximum: the maximum.
    float SliderHandler_Clamp(SliderHandler* self, float value);
    Rect SliderHandler_ThumbRect(SliderHandler* self);
    // The thumb's rect widened to at least 12 pixels each way about its centre.
    Rect SliderHandler_ThumbSelectionRect(SliderHandler* self);

    void DefineSliderHandlerClasses(ManagedImage* image);
}
