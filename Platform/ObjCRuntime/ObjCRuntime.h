// The platform's class runtime, as far as the shell uses it: classes registered by name with a
// superclass, their instance methods (selector, implementation, type encoding), the lookup that
// answers a class's own or inherited method, and adding and replacing methods at run time. Shell
// classes whose behaviour other code may swap dispatch through here. Main thread only.
#pragma once
#include <string>

typedef void* IMP;
struct ObjCClass;
struct ObjCMethod;

// objc_allocateClassPair + objc_registerClassPair: a class of that name under `superclass` (null
// for a root); the class already registered under the name when there is one.
ObjCClass* ObjCRegisterClass(const char* name, ObjCClass* superclass);
// objc_getClass: null for a name not registered.
ObjCClass* ObjCGetClass(const char* name);
const char* ObjCClassGetName(const ObjCClass* cls);
ObjCClass* ObjCClassGetSuperclass(const ObjCClass* cls);

// class_getInstanceMethod: the class's own method or the nearest inherited one; null if none.
ObjCMethod* ObjCClassGetInstanceMethod(ObjCClass* cls, const char* selector);
// class_addMethod: adds to the class itself; false (nothing changed) when the class has its own
// method of that selector. An inherited one is shadowed, not changed.
bool ObjCClassAddMethod(ObjCClass* cls, const char* selector, IMP implementation, const char* types);
// class_replaceMethod: replaces the class's own method's implementation or adds the method;
// answers the implementation replaced (null when it added).
IMP ObjCClassReplaceMethod(ObjCClass* cls, const char* selector, IMP implementation, const char* types);
// Whether the class itself (not a superclass) has a method of that selector.
bool ObjCClassHasOwnMethod(const ObjCClass* cls, const char* selector);

IMP ObjCMethodGetImplementation(const ObjCMethod* method);
const char* ObjCMethodGetTypeEncoding(const ObjCMethod* method);
// The implementation a message with that selector reaches on an instance of the class; null when
// the class does not respond to it.
IMP ObjCClassLookupImplementation(ObjCClass* cls, const char* selector);

// alloc + init: a class's own allocator makes a new instance of the class's object type, which
// the caller owns. ObjCClassCreateInstance answers null for a class without one (a subclass does
// not inherit its superclass's, since the instance would be of the wrong type).
typedef void* (*ObjCAllocator)();
void ObjCClassSetAllocator(ObjCClass* cls, ObjCAllocator allocator);
void* ObjCClassCreateInstance(ObjCClass* cls);
// The class itself or one of its superclasses is `ancestor`.
bool ObjCClassIsSubclassOf(const ObjCClass* cls, const ObjCClass* ancestor);

// Every class and method dropped (tests).
void ObjCRuntimeResetForTests();
