#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"

// The definition functions of AppDomain.cpp, StackTrace.cpp, Reflection.cpp, DateTime.cpp,
// ObsoleteAttribute.cpp, SerializationInfo.cpp, Action.cpp and CharCategories.cpp; TimeSpan's is
// declared in SystemClasses.h.
void DefineAppDomainClasses(ManagedImage* image);
void DefineStackTraceClasses(ManagedImage* image);
void DefineReflectionClasses(ManagedImage* image);
void DefineDateTimeClasses(ManagedImage* image);
void DefineObsoleteAttributeClass(ManagedImage* image);
void DefineSerializationInfoClass(ManagedImage* image);
void DefineActionClasses(ManagedImage* image);
void DefineCharCategoryClasses(ManagedImage* image);

void DefineSystemClasses(ManagedImage* image)
{
    DefineAppDomainClasses(image);
    DefineStackTraceClasses(image);
    DefineReflectionClasses(image);
    DefineTimeSpanClass(image);
    DefineDateTimeClasses(image);
    DefineObsoleteAttributeClass(image);
    DefineSerializationInfoClass(image);
    DefineActionClasses(image);
    DefineCharCategoryClasses(image);
}
