// XmlNodeParser: a small, forgiving, character-level reader of a whole XML document held in one
// string into a tree of XmlNodes (XmlNode.h). It does not validate: a closing tag closes the
// current element whatever its name, declarations, processing instructions and comments are
// dropped, CDATA content is kept as text, and elements left open at the end are kept as far as
// they were read.
#pragma once
#include "Game/GameScript.h"

// The markup characters the parser compares against, set by its constructor.
struct XmlNodeParser_Instance : ManagedObjectHeader
{
    ManagedChar lessThan;
    ManagedChar greaterThan;
    ManagedChar space;
    ManagedChar doubleQuote;
    ManagedChar singleQuote;
    ManagedChar slash;
    ManagedChar questionMark;
    ManagedChar equals;
    ManagedChar exclamationMark;
    ManagedChar dash;
    ManagedChar closingBracket;
};

extern ManagedClassRecord XmlNodeParser_Class;

XmlNodeParser_Instance* NewXmlNodeParser();
void XmlNodeParser_ctor(XmlNodeParser_Instance* self, const MethodRecord* method);
// The root node of the content's tree (its text, and the lists of the top-level elements; no
// name). A null content raises NullReferenceException; a closing tag with no open element
// raises ArgumentOutOfRangeException from the empty parent list.
ManagedDictionary* XmlNodeParser_Parse(XmlNodeParser_Instance* self, ManagedString* content, const MethodRecord* method);

void DefineXmlNodeParserClass(ManagedImage* image);
