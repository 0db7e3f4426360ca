// DefineStoredRecord: the class of a plain record of the world file from one table of its fields,
// each stored as an attribute (optionally left out at its default), as a child element, or not at
// all, with its constructor and, for steps, the base step's slots inherited.
#pragma once
#include <initializer_list>
#include "Game/GameScript.h"

enum StoredForm : uint8_t
{
    kStoredAttribute,
    kStoredAttributeOmitDefault,
    kStoredElement,
    kStoredNot
};

struct StoredField
{
    const char* name;  // the field's name, also its XML name
    uint32_t offset;
    ManagedTypeCode typeCode;
    ManagedClassRecord* fieldClass;
    StoredForm form;
};

// A method that fills one virtual slot of the record's class (a step type's Execute).
struct StoredVirtual
{
    int32_t slot;
    MethodRecord* method;
};

// Defines the class (in the global namespace) and its XML form; the constructor record is added
// as the class's parameterless .ctor, the virtuals fill their slots and the methods are added as
// they are. Members of a base class come first in the XML.
void DefineStoredRecord(ManagedImage* image, ManagedClassRecord& klass, const char* name, ManagedClassRecord* base, uint32_t size,
                        std::initializer_list<StoredField> fields, MethodRecord& ctor, std::initializer_list<StoredVirtual> virtuals = {},
                        std::initializer_list<MethodRecord*> methods = {});
