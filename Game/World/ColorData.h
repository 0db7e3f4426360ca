// ColorData: a colour of the world file as four ints 0..255 (attributes "r", "g", "b", "a").
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Color.h"

struct ColorData_Instance : ManagedObjectHeader
{
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t a;
};

extern ManagedClassRecord ColorData_Class;

ColorData_Instance* NewColorData(int32_t r, int32_t g, int32_t b, int32_t a);
void ColorData_ctor_Values(ColorData_Instance* self, int32_t r, int32_t g, int32_t b, int32_t a, const MethodRecord* method);
// Each channel divided by 255.
VexelEngine::Color ColorData_ToColor(ColorData_Instance* self, const MethodRecord* method);

void DefineColorDataClass(ManagedImage* image);
