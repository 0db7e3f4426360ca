#include "Game/World/StoredRecord.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

void DefineStoredRecord(ManagedImage* image, ManagedClassRecord& klass, const char* name, ManagedClassRecord* base, uint32_t size,
                        std::initializer_list<StoredField> fields, MethodRecord& ctor, std::initializer_list<StoredVirtual> virtuals,
                        std::initializer_list<MethodRecord*> methods)
{
    {
        ManagedClassBuilder builder(image, klass, "", name, base, size);
        for (const StoredField& field : fields)
            builder.Field(field.name, field.offset, field.typeCode, field.fieldClass);
        builder.Method(ctor);
        for (const StoredVirtual& entry : virtuals)
            builder.Virtual(entry.slot, *entry.method);
        for (MethodRecord* method : methods)
            builder.Method(*method);
    }
    XmlRecord record(klass);
    for (const StoredField& field : fields)
    {
        switch (field.form)
        {
            case kStoredAttribute: record.Attribute(field.name); break;
            case kStoredAttributeOmitDefault: record.Attribute(field.name).OmitWhenDefault(); break;
            case kStoredElement: record.Element(field.name); break;
            case kStoredNot: break;
        }
    }
}
