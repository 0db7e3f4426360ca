// Definition entry points of the core library's source files.
#pragma once
struct ManagedImage;
void DefineCoreClasses(ManagedImage* image);
void DefineExceptionClasses(ManagedImage* image);
void DefineStringClasses(ManagedImage* image);
void DefineCollectionClasses(ManagedImage* image);
void DefineNonGenericCollectionClasses(ManagedImage* image);
void DefineStringComparerClasses(ManagedImage* image);
void DefineTextEncodingClasses(ManagedImage* image);
void DefineStreamClasses(ManagedImage* image);
