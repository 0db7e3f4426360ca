// Values of a script component's serialized fields, for a writer that has no instance of the
// script's class: ints, lists of ints, booleans, layer masks, floats, colours, four-float vectors, strings, references to objects, lists of references and lists of a
// serializable class, in the script class's field order. ToScriptFieldData turns them into the
// bytes the engine's script field readers take and the type-tree nodes its type-tree builder makes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

struct ScriptFieldValue
{
    enum Kind { kInt, kInts, kBool, kLayerMask, kFloat, kColor, kString, kReference, kReferences, kRecords, kVector4 };

    Kind kind = kInt;
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    ColorRGBA color;
    Vector4f vector;
    std::string text;
    InstanceID reference = 0;        // 0 stores a null reference
    std::vector<InstanceID> references;  // a reference list's elements
    std::vector<int32_t> ints;           // an int list's elements
    std::string className;           // a reference's field class, a list's element class
    std::vector<ScriptFieldValue> shape;                   // a list's element fields (values unused)
    std::vector<std::vector<ScriptFieldValue>> records;    // a list's elements, each in the shape's order

    static ScriptFieldValue Int(const char* name, int32_t value);
    // A list (or array) of ints (or of enumeration values stored as ints).
    static ScriptFieldValue Ints(const char* name, std::vector<int32_t> values);
    // A bool field, stored as the engine stores it: one byte, aligned after.
    static ScriptFieldValue Bool(const char* name, bool value);
    // A layer mask field of these bits.
    static ScriptFieldValue LayerMask(const char* name, uint32_t bits);
    static ScriptFieldValue Float(const char* name, float value);
    static ScriptFieldValue Color(const char* name, const ColorRGBA& value);
    // A Vector4 field (type "Vector4f": x, y, z, w).
    static ScriptFieldValue Vector4(const char* name, const Vector4f& value);
    static ScriptFieldValue String(const char* name, std::string value);
    // A reference to an object (its instance id); className is the field's class, e.g. "KitAtlas".
    static ScriptFieldValue Reference(const char* name, const char* className, InstanceID object);
    // A list (or array) of references to objects of the field's element class.
    static ScriptFieldValue References(const char* name, const char* className, std::vector<InstanceID> objects);
    // A list (or array) of a serializable class: every record names the shape's fields in order.
    static ScriptFieldValue Records(const char* name, const char* className, std::vector<ScriptFieldValue> shape,
                                    std::vector<std::vector<ScriptFieldValue>> records);
};

typedef std::vector<ScriptFieldValue> ScriptFieldValues;

// The values' bytes and type-tree nodes. A record that does not follow its list's shape (other
// names, kinds or count) makes the writing fail with an error rather than a stream the readers
// would take for other fields.
ScriptFieldData ToScriptFieldData(ScriptFieldValues values);
