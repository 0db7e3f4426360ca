// JsonWriter: the JSON text of a value, without whitespace: null, strings (quotation mark, reverse
// solidus and the five control escapes by name, 32 to 126 as they are, every other UTF-16 unit as
// \u and four lower-case hex digits), booleans, lists (ArrayList, List<T> of a reference type),
// maps (Hashtable, Dictionary<K, V> of reference types; keys by their text form, in the map's
// order), a character as a one-character string, numbers by their text form (floating point
// round-trip, '.' as the decimal point) and anything else as its text form in quotes.
#pragma once
#include "Game/GameScript.h"

struct JsonWriter_Instance : ManagedObjectHeader
{
    ManagedStringBuilder* builder;
};

extern ManagedClassRecord JsonWriter_Class;

ManagedString* JsonWriter_Write(void*, ManagedObjectHeader* value, const MethodRecord* method);

void DefineJsonWriterClass(ManagedImage* image);
