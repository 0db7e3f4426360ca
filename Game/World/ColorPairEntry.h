// ColorPairEntry: one entry of a world's extraList (an amount and two colours), edited by the
// world editor's world panel.
#pragma once
#include "Game/World/ColorData.h"

struct ColorPairEntry_Instance : ManagedObjectHeader
{
    float amount;
    ColorData_Instance* firstColor;   // (127, 127, 127, 255)
    ColorData_Instance* secondColor;  // (0, 0, 0, 0)
};

extern ManagedClassRecord ColorPairEntry_Class;

ColorPairEntry_Instance* NewColorPairEntry();

void DefineColorPairEntryClass(ManagedImage* image);
