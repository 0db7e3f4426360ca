// XmlNode and XmlNodeList: the tree XmlNodeParser builds. A node is an untyped hash table
// (Hashtable) of one element: its text under kXmlTextKey, its name under kXmlNameKey (not on the
// root), each child element name's XmlNodeList, and each attribute under kXmlAttributePrefix plus
// its name. A node list is an ArrayList of nodes, in document order; it is also the parser's stack
// of open elements. Path lookups walk the tree by components split at '>'.
#pragma once
#include "Game/GameScript.h"

// Keys no element name of a document can take ('#' and '@' cannot start an XML name). The text
// table reads its resource's nodes with the same keys.
constexpr const char* kXmlTextKey = "#text";
constexpr const char* kXmlNameKey = "#name";
constexpr const char* kXmlAttributePrefix = "@";

extern ManagedClassRecord XmlNode_Class;
extern ManagedClassRecord XmlNodeList_Class;

ManagedDictionary* NewXmlNode();
ManagedList* NewXmlNodeList();

// The value the path names: at each component a selected list takes it as a decimal index (a
// non-number raises FormatException, an index outside the list ArgumentOutOfRangeException, an
// element that is not a node InvalidCastException); otherwise the node's entry under it selects a
// list, or is returned at once (null, a string, a boolean) even when components remain. After the
// last component: the selected list, else the node.
ManagedObjectHeader* XmlNode_GetObject(ManagedDictionary* self, ManagedString* path, const MethodRecord* method);
// GetObject when it is of that kind, else null.
ManagedList* XmlNode_GetNodeList(ManagedDictionary* self, ManagedString* path, const MethodRecord* method);
ManagedDictionary* XmlNode_GetNode(ManagedDictionary* self, ManagedString* path, const MethodRecord* method);
ManagedString* XmlNode_GetValue(ManagedDictionary* self, ManagedString* path, const MethodRecord* method);

// Appends the node; the new count.
int32_t XmlNodeList_Push(ManagedList* self, ManagedDictionary* node, const MethodRecord* method);
// Takes the last node off (InvalidCastException when it is not a node; an empty list raises
// ArgumentOutOfRangeException).
ManagedDictionary* XmlNodeList_Pop(ManagedList* self, const MethodRecord* method);

void DefineXmlNodeClasses(ManagedImage* image);
