// Rich-text markup: the tags written inside a UTF-16 text (bold, italic, colour, size, material and
// inline quads) turned into TextFormatChange records in text order. A text whose tags do not nest
// gives no records and is laid out as plain characters.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Strings/EngineString.h"

enum TextFormatFlags : int32_t
{
    kTextFormatBold = 1 << 0,
    kTextFormatItalic = 1 << 1,
    kTextFormatColor = 1 << 2,
    kTextFormatSize = 1 << 3,
    kTextFormatMaterial = 1 << 4,
    kTextFormatQuad = 1 << 5,
    kTextFormatClosing = 1 << 15
};

// The tag names in the order they are tried; a tag's number is its place here.
enum RichTextTag : int32_t
{
    kRichTextTagNone = -1,
    kRichTextTagBold = 0,
    kRichTextTagItalic,
    kRichTextTagColor,
    kRichTextTagSize,
    kRichTextTagMaterial,
    kRichTextTagQuad,
    kRichTextTagX,
    kRichTextTagY,
    kRichTextTagWidth,
    kRichTextTagHeight,
    kRichTextTagCount
};

// One tag of a text: where it stands, what it sets, and for a quad its texture rectangle.
struct TextFormatChange
{
    int32_t start = 0;   // index of the tag's "<"
    int32_t length = 0;  // code units from "<" through ">"
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    int32_t flags = kTextFormatClosing;

    bool IsClosing() const { return (flags & kTextFormatClosing) != 0; }
};

typedef dynamic_array<TextFormatChange> TextFormatChanges;

// The records of every tag of the text in order; empty when the markup does not nest.
void ParseRichText(const uint16_t* text, int32_t length, TextFormatChanges& out);
// The tag at position (its "<"), or kRichTextTagNone; on success position moves to the character
// after the name and closing tells whether a "/" came first.
int32_t ParseRichTextTag(const uint16_t* text, int32_t length, int32_t& position, bool& closing);
// The value that starts at the "=" at position, up to the next ">" (or also a space with
// stopAtSpace), without a pair of enclosing quotation marks; position moves to where it ends.
EngineString ParseTagValue(const uint16_t* text, int32_t length, int32_t& position, bool stopAtSpace);
// The tag name at position that "=" follows directly, or kRichTextTagNone; on success position
// moves to the "=".
int32_t ParseQuadAttributeName(const uint16_t* text, int32_t length, int32_t& position);
// Reads a quad tag's attributes from position up to its ">" into the record; position moves to the
// ">" (or the end of the text).
void ParseQuadAttributes(const uint16_t* text, int32_t length, int32_t& position, TextFormatChange& change);
// Whether every closing record closes the innermost open one of the same kind and none stays open.
bool ValidateFormatChanges(const TextFormatChanges& changes);
