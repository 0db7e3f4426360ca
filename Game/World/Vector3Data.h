// Vector3Data: three floats of the world file (positions, angles, scales), stored as the
// attributes "x", "y" and "z" of the element that holds the vector.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector3.h"

struct Vector3Data_Instance : ManagedObjectHeader
{
    float x;
    float y;
    float z;
};

extern ManagedClassRecord Vector3Data_Class;

Vector3Data_Instance* NewVector3Data(float x, float y, float z);
VexelEngine::Vector3 Vector3Data_ToVector3(Vector3Data_Instance* self, const MethodRecord* method);
Vector3Data_Instance* Vector3Data_FromVector3(void*, VexelEngine::Vector3 value, const MethodRecord* method);

void DefineVector3DataClass(ManagedImage* image);
