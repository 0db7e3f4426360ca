// What the world tests share: a world document to and from its XML text through WorldFiles, a
// dump of every stored member of a document (walked by the serializer's own mapping, so two
// documents that dump the same are deep-equal in everything a file keeps), and a world with
// non-default values everywhere that holds every step type and events five deep.
#pragma once
#include <string>
#include "Game/World/WorldDocument.h"

std::string WorldXmlText(WorldDocument_Instance* document);
// Null when the load failed.
WorldDocument_Instance* WorldFromXmlText(const std::string& text);
std::string StoredDump(ManagedObjectHeader* value);
WorldDocument_Instance* NewRichWorld();
// The start tag of the first element of that name, or "" (e.g. "<world ...>").
std::string StartTag(const std::string& xml, const std::string& element);
// The attribute names of a start tag in order.
std::vector<std::string> AttributeNames(const std::string& tag);
std::string AttributeValue(const std::string& tag, const std::string& name);
