// NamedReference: a text with an object, the record the steps and the world builder pass around.
#pragma once
#include "Game/GameScript.h"

struct NamedReference_Instance : ManagedObjectHeader
{
    ManagedString* text;
    ManagedObjectHeader* reference;
};

extern ManagedClassRecord NamedReference_Class;

// The empty text and no reference.
void NamedReference_ctor(NamedReference_Instance* self, const MethodRecord* method);
void NamedReference_ctor_Values(NamedReference_Instance* self, ManagedString* text, ManagedObjectHeader* reference, const MethodRecord* method);
// Made for an owner (a step or the builder) that fills it later: the owner is not kept, the record
// starts as the default one.
void NamedReference_ctor_Owner(NamedReference_Instance* self, ManagedObjectHeader* owner, const MethodRecord* method);

void DefineNamedReferenceClass(ManagedImage* image);
