// VexelEngine.Rect: an axis-aligned 2D rectangle (minimum corner x, y and its width and height)
// of screen, GUI and texture code. Only the four fields are stored; the edges are computed on
// every read, and setting an edge keeps the opposite one where it was.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    struct Rect
    {
        float x;
        float y;
        float width;
        float height;
    };
    static_assert(sizeof(Rect) == 16);

    extern ManagedClassRecord Rect_Class;

    void Rect_ctor(Rect* self, float x, float y, float width, float height, const MethodRecord* method);
    void Rect_Set(Rect* self, float x, float y, float width, float height, const MethodRecord* method);
    Rect Rect_MinMaxRect(void* receiver, float xmin, float ymin, float xmax, float ymax, const MethodRecord* method);
    float Rect_get_x(Rect* self, const MethodRecord* method);
    void Rect_set_x(Rect* self, float value, const MethodRecord* method);
    float Rect_get_y(Rect* self, const MethodRecord* method);
    void Rect_set_y(Rect* self, float value, const MethodRecord* method);
    float Rect_get_width(Rect* self, const MethodRecord* method);
    void Rect_set_width(Rect* self, float value, const MethodRecord* method);
    float Rect_get_height(Rect* self, const MethodRecord* method);
    void Rect_set_height(Rect* self, float value, const MethodRecord* method);
    float Rect_get_xMin(Rect* self, const MethodRecord* method);
    float Rect_get_yMin(Rect* self, const MethodRecord* method);
    float Rect_get_xMax(Rect* self, const MethodRecord* method);
    float Rect_get_yMax(Rect* self, const MethodRecord* method);
    // Moving the minimum edge keeps the maximum edge; moving the maximum edge keeps the minimum one.
    void Rect_set_xMin(Rect* self, float value, const MethodRecord* method);
    void Rect_set_yMin(Rect* self, float value, const MethodRecord* method);
    void Rect_set_xMax(Rect* self, float value, const MethodRecord* method);
    void Rect_set_yMax(Rect* self, float value, const MethodRecord* method);
    // The minimum edges are inside, the maximum edges outside.
    ManagedBool Rect_Contains(Rect* self, Vector2 point, const MethodRecord* method);
    // IEEE comparison of the four fields: NaN is never equal, +0 equals -0.
    ManagedBool Rect_op_Equality(void* receiver, Rect a, Rect b, const MethodRecord* method);
    ManagedBool Rect_op_Inequality(void* receiver, Rect a, Rect b, const MethodRecord* method);
    // Exact, but NaN equal to NaN: true only for a boxed Rect.
    ManagedBool Rect_Equals(Rect* self, ManagedObjectHeader* other, const MethodRecord* method);
    int32_t Rect_GetHashCode(Rect* self, const MethodRecord* method);
    ManagedString* Rect_ToString(Rect* self, const MethodRecord* method);

    void DefineRectClass(ManagedImage* image);
}
