// ColorOverride: a request to the sky controller to blend sun, sky, ambient and screen colours
// and the sun's intensity in and out by weight, times, priority and tag; stored inside a colour
// override step.
#pragma once
#include "Game/World/ColorData.h"

struct ColorOverride_Instance : ManagedObjectHeader
{
    ManagedBool override_suncolor;
    ColorData_Instance* suncolor;  // (0, 0, 0, 255)
    ManagedBool override_skycolor;
    ColorData_Instance* skycolor;  // (0, 0, 0, 255)
    ManagedBool override_ambientcolor;
    ColorData_Instance* ambientcolor;  // (0, 0, 0, 255)
    ManagedBool override_screencolor;
    ColorData_Instance* screencolor;  // (0, 0, 0, 0)
    ManagedBool override_intensity;
    float intensity;     // 0.25
    float duration;      // 0
    float blendweight;   // 1
    float blendintime;   // 0.5
    float blendouttime;  // 0.5
    int32_t priority;    // 1
    ManagedString* tag;  // empty
};

extern ManagedClassRecord ColorOverride_Class;

ColorOverride_Instance* NewColorOverride();

void DefineColorOverrideClass(ManagedImage* image);
