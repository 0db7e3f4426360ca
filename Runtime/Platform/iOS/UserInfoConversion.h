// Notification user info between the platform's property-list values and script values: a
// dictionary becomes a Hashtable, an array an ArrayList, data an ArrayList of bytes, a date a
// DateTime, numbers boxed by their type code; and back, from any script IDictionary and IList.
// Values of other kinds, and keys that are not strings, raise the script exception
// "Invalid key/value type."; null results are skipped. Main thread only (script calls).
#pragma once
#include <optional>
#include "Platform/Foundation/PropertyList.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// A new Hashtable (made without running a constructor) filled with the dictionary's entries; an
// empty one for a value that is not a dictionary (no user info).
ScriptingObject ConvertDictionaryToScript(const PlistValue& dictionary);
// Null for a number of another type code.
ScriptingObject ConvertValueToScript(const PlistValue& value, int depth = 0);

PlistValue ConvertScriptDictionaryToPlatform(ScriptingObject dictionary, int depth = 0);
// Nothing for a null value.
std::optional<PlistValue> ConvertValueToPlatform(ScriptingObject value, int depth = 0);

// Dates: the property list's text form ("2001-01-01T00:00:00Z", whole seconds) and seconds since
// the reference date. False for text of another form.
bool ParsePlistDate(const std::string& text, double& secondsSinceReference);
std::string FormatPlistDate(double secondsSinceReference);
