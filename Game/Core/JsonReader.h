// JsonReader: reads the first JSON value of a text into plain containers: objects as
// Dictionary<string, object> (a repeated key keeps the last value), arrays as List<object>,
// strings, Int64 for a number word without '.', 'e' or 'E', Double for one with them, booleans and
// null. Lenient: commas between elements are optional, a missing colon or an unrecognised word
// makes the enclosing object or array null, and that null reaches the top. The text ending right
// after a token while a container is open (or inside a \u escape, or an empty text) raises
// FormatException toward the caller, as does a text nesting objects and arrays deeper than
// kJsonMaxNestingDepth.
#pragma once
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"

// The deepest nesting of objects and arrays the reader reads (the XML readers' bound too).
constexpr int32_t kJsonMaxNestingDepth = 256;

struct JsonReader_Instance : ManagedObjectHeader
{
    ManagedStringReader* json;
};

extern ManagedClassRecord JsonReader_Class;

// The value of the text; the string reader is disposed whatever happens. A null text raises
// ArgumentNullException.
ManagedObjectHeader* JsonReader_Parse(void*, ManagedString* text, const MethodRecord* method);

// The container classes the reader builds: Dictionary<string, object> and List<object>.
ManagedClassRecord* JsonObjectClass();
ManagedClassRecord* JsonArrayClass();

void DefineJsonReaderClass(ManagedImage* image);
