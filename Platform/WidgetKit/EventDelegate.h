// EventDelegate: one entry of a kit callback list (a tween's finished list, a slider's or a
// toggle's change list): a parameterless callback on a behaviour's method, run once when one-shot.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct EventDelegate_Instance : ManagedObjectHeader
{
    VexelEngine::MonoBehaviour_Instance* target;
    ManagedString* methodName;
    ManagedBool oneShot;
    ManagedDelegate* callback;  // EventDelegate/Callback; null for an entry made from a name
};

extern ManagedClassRecord EventDelegate_Class;
extern ManagedClassRecord EventDelegateCallback_Class;  // EventDelegate/Callback: void ()

// An entry for the callback (its target and method name are kept for equality).
EventDelegate_Instance* EventDelegate_ctor_Callback(ManagedDelegate* callback);
// Same target and same method name (or the same callback).
ManagedBool EventDelegate_Equals(EventDelegate_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
// Runs the callback; an entry whose target is gone runs nothing. False when nothing ran.
ManagedBool EventDelegate_Execute(EventDelegate_Instance* self, const MethodRecord* method);
// Adds the callback to the list unless an equal entry is there; a null list adds nothing.
EventDelegate_Instance* EventDelegate_Add(void*, ManagedList* list, ManagedDelegate* callback, ManagedBool oneShot, const MethodRecord* method);
// Runs the list in order and drops the one-shot entries that ran. An entry may change the list
// while it runs (add or remove entries): the walk goes on from the entry after it.
void EventDelegate_Execute_List(void*, ManagedList* list, const MethodRecord* method);
// A List<EventDelegate> for a callback-list field.
ManagedList* NewEventDelegateList();
ManagedClassRecord* EventDelegateListClass();

void DefineEventDelegateClasses(ManagedImage* image);
