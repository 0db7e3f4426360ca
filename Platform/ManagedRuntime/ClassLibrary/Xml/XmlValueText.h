// The XML text of the serializer's scalar values (booleans, integers, floating values, texts and
// enumerations): XML Schema's lexical forms, with the invariant culture's round-trip digits for
// floating values ("INF", "-INF" and "NaN" for the special ones) and enumerations by member name.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"

// The text of the value stored at value (a ManagedString* for texts). False for an enumeration
// value that names no member; a null text is the empty text.
bool FormatXmlScalar(const XmlTypeMapping& type, const void* value, std::string& text);
// Stores the value of text at destination; on failure stores nothing and answers why ("is not a
// valid int"), else null. Texts are made managed strings.
const char* ParseXmlScalar(const XmlTypeMapping& type, const char* text, void* destination);
// Whether the value is its type's default: false, zero, the zero member, or an empty or null text.
bool IsDefaultXmlScalar(const XmlTypeMapping& type, const void* value);
