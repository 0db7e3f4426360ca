// Reflection over custom-attribute data: a new attribute object per attribute and request, made
// with the constructor its arguments select and then given its named field and property values.
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
    // A value laid out as a constructor argument, a field or a setter's parameter expects it.
    struct ValueStorage
    {
        union
        {
            uint8_t bytes[8];
            int64_t integer;
            double real;
            float single;
            ManagedObjectHeader* reference;
        };
        bool isReference;
    };

    [[noreturn]] void RaiseFormat(ManagedClassRecord* attributeClass, const std::string& what)
    {
        RaiseManagedException(GetMissingMethodException(("The custom attribute '" + ClassFullName(attributeClass) + "' " + what).c_str()));
    }

    uint32_t IntegerWidth(ManagedTypeCode code)
    {
        switch (code)
        {
            case kTypeBoolean: case kTypeI1: case kTypeU1: return 1;
            case kTypeChar: case kTypeI2: case kTypeU2: return 2;
            case kTypeI4: case kTypeU4: return 4;
            case kTypeI8: case kTypeU8: return 8;
            default: return 0;
        }
    }

    // The class a value of the data is of (null for a null string or type, which any reference takes).
    ManagedClassRecord* ValueClass(const CustomAttributeValue& value)
    {
        switch (value.typeCode)
        {
            case kTypeString: return value.text != nullptr ? &String_Class : nullptr;
            case kTypeClass: return value.klass != nullptr ? &Type_Class : nullptr;
            case kTypeValueType: return value.klass;
            case kTypeObject: return nullptr;
            default: return ClassOfPrimitiveTypeCode(value.typeCode);
        }
    }

    bool IsReferenceValue(const CustomAttributeValue& value)
    {
        return value.typeCode == kTypeString || value.typeCode == kTypeClass;
    }

    // Whether a parameter (or field) of the class takes the value: the value's own class, or for a
    // reference any class it converts to (object takes a boxed value too).
    bool Takes(ManagedClassRecord* parameter, const CustomAttributeValue& value)
    {
        if (parameter == nullptr)
            return true;
        ManagedClassRecord* own = ValueClass(value);
        if (IsReferenceValue(value))
            return !parameter->IsValueType() && (own == nullptr || IsAssignableFrom(parameter, own));
        return parameter == own || parameter == &Object_Class;
    }

    ValueStorage Materialise(const CustomAttributeValue& value, ManagedClassRecord* parameter)
    {
        ValueStorage storage{};
        storage.integer = 0;
        switch (value.typeCode)
        {
            case kTypeString:
                storage.reference = value.text != nullptr ? StringFromUtf8(value.text) : nullptr;
                storage.isReference = true;
                return storage;
            case kTypeClass:
                storage.reference = TypeFromHandle(value.klass);
                storage.isReference = true;
                return storage;
            case kTypeR4:
                storage.single = static_cast<float>(value.real);
                break;
            case kTypeR8:
                storage.real = value.real;
                break;
            default:
                // Little-endian: the low bytes of the integer are the value at any width.
                storage.integer = value.integer;
                break;
        }
        if (parameter == &Object_Class)
        {
            storage.reference = BoxValue(ValueClass(value), storage.bytes);
            storage.isReference = true;
        }
        return storage;
    }

    void* ArgumentPointer(ValueStorage& storage)
    {
        return storage.isReference ? static_cast<void*>(storage.reference) : static_cast<void*>(storage.bytes);
    }

    const MethodRecord* ChooseConstructor(const CustomAttributeRecord& record)
    {
        ManagedClassRecord* klass = record.attributeClass;
        for (int32_t i = 0; i < klass->methodCount; ++i)
        {
            const MethodRecord* method = klass->methods[i];
            if (std::strcmp(method->name, ".ctor") != 0 || method->IsStatic() || method->parameterCount != record.argumentCount)
                continue;
            bool fits = true;
            for (int32_t a = 0; a < record.argumentCount && fits; ++a)
                fits = Takes(method->parameterClasses != nullptr ? method->parameterClasses[a] : nullptr, record.arguments[a]);
            if (fits)
                return method;
        }
        return nullptr;
    }

    void Invoke(const MethodRecord* method, ManagedObjectHeader* target, void** arguments)
    {
        ManagedException* exception = nullptr;
        InvokeMethod(method, target, arguments, &exception);
        if (exception != nullptr)
            RaiseManagedException(exception);
    }

    void StoreField(ManagedObjectHeader* object, const FieldRecord* field, const CustomAttributeValue& value)
    {
        ManagedClassRecord* fieldClass = field->fieldClass;
        if (!Takes(fieldClass, value))
            RaiseFormat(object->klass, std::string("cannot store its value in the field '") + field->name + "'.");
        ValueStorage storage = Materialise(value, fieldClass);
        char* address = reinterpret_cast<char*>(object) + field->offset;
        if (storage.isReference)
        {
            *reinterpret_cast<ManagedObjectHeader**>(address) = storage.reference;
            return;
        }
        uint32_t width = value.typeCode == kTypeR4 ? 4u : value.typeCode == kTypeR8 ? 8u
                         : value.typeCode == kTypeValueType && value.klass != nullptr ? value.klass->valueSize
                                                                                     : IntegerWidth(value.typeCode);
        std::memcpy(address, storage.bytes, width);
    }

    void ApplyNamedValue(ManagedObjectHeader* object, const CustomAttributeNamedValue& named)
    {
        ManagedClassRecord* klass = object->klass;
        if (!named.isProperty)
        {
            const FieldRecord* field = FindField(klass, named.name);
            if (field == nullptr || field->IsStatic())
                RaiseFormat(klass, std::string("has no field '") + named.name + "'.");
            StoreField(object, field, named.value);
            return;
        }
        const std::string setter = std::string("set_") + named.name;
        const MethodRecord* method = FindMethod(klass, setter.c_str(), 1, kFindMethodInstanceOnly);
        if (method == nullptr || !Takes(method->parameterClasses != nullptr ? method->parameterClasses[0] : nullptr, named.value))
            RaiseFormat(klass, std::string("has no property '") + named.name + "' that takes its value.");
        ValueStorage storage = Materialise(named.value, method->parameterClasses != nullptr ? method->parameterClasses[0] : nullptr);
        void* arguments[1] = {ArgumentPointer(storage)};
        Invoke(method, object, arguments);
    }

    ManagedObjectHeader* MakeAttribute(const CustomAttributeRecord& record)
    {
        const MethodRecord* ctor = ChooseConstructor(record);
        if (ctor == nullptr)
            RaiseFormat(record.attributeClass, "has no constructor that takes its arguments.");
        ManagedObjectHeader* attribute = NewManagedObject(record.attributeClass);
        // The arguments' objects live on this frame, which the collector scans.
        ValueStorage storage[16];
        void* arguments[16];
        if (record.argumentCount > 16)
            RaiseFormat(record.attributeClass, "has more constructor arguments than reflection passes.");
        for (int32_t a = 0; a < record.argumentCount; ++a)
        {
            storage[a] = Materialise(record.arguments[a], ctor->parameterClasses != nullptr ? ctor->parameterClasses[a] : nullptr);
            arguments[a] = ArgumentPointer(storage[a]);
        }
        Invoke(ctor, attribute, arguments);
        for (int32_t n = 0; n < record.namedValueCount; ++n)
            ApplyNamedValue(attribute, record.namedValues[n]);
        return attribute;
    }

    int32_t CountMatching(const CustomAttributeRecord* data, int32_t count, ManagedClassRecord* filter)
    {
        int32_t matching = 0;
        for (int32_t i = 0; i < count; ++i)
            if (filter == nullptr || ClassIsSubclassOf(data[i].attributeClass, filter))
                ++matching;
        return matching;
    }

    // One owner's list (or, for classes with inherit, the lists up the base chain, own first).
    struct OwnerLists
    {
        const CustomAttributeRecord* data[64];
        int32_t counts[64];
        int32_t listCount = 0;
    };

    ManagedArray* BuildAttributes(const OwnerLists& lists, ManagedClassRecord* filter)
    {
        int32_t total = 0;
        for (int32_t l = 0; l < lists.listCount; ++l)
            total += CountMatching(lists.data[l], lists.counts[l], filter);
        ManagedArray* result = NewManagedArray(ArrayClassOf(filter != nullptr ? filter : &Object_Class), total);
        int32_t index = 0;
        for (int32_t l = 0; l < lists.listCount; ++l)
            for (int32_t i = 0; i < lists.counts[l]; ++i)
                if (filter == nullptr || ClassIsSubclassOf(lists.data[l][i].attributeClass, filter))
                    result->At<ManagedObjectHeader*>(static_cast<uint32_t>(index++)) = MakeAttribute(lists.data[l][i]);
        return result;
    }

    OwnerLists OneList(const CustomAttributeRecord* data, int32_t count)
    {
        OwnerLists lists;
        lists.data[0] = data;
        lists.counts[0] = data != nullptr ? count : 0;
        lists.listCount = 1;
        return lists;
    }
}

ManagedArray* GetClassCustomAttributes(ManagedClassRecord* klass, ManagedClassRecord* filter, bool inherit)
{
    OwnerLists lists;
    for (ManagedClassRecord* current = klass; current != nullptr && lists.listCount < 64; current = inherit ? current->parent : nullptr)
    {
        lists.data[lists.listCount] = current->customAttributeData;
        lists.counts[lists.listCount] = current->customAttributeData != nullptr ? current->customAttributeCount : 0;
        ++lists.listCount;
    }
    return BuildAttributes(lists, filter);
}

ManagedArray* GetFieldCustomAttributes(const FieldRecord* field, ManagedClassRecord* filter)
{
    return BuildAttributes(field != nullptr ? OneList(field->customAttributeData, field->customAttributeCount) : OneList(nullptr, 0), filter);
}

ManagedArray* GetMethodCustomAttributes(const MethodRecord* method, ManagedClassRecord* filter)
{
    return BuildAttributes(method != nullptr ? OneList(method->customAttributeData, method->customAttributeCount) : OneList(nullptr, 0), filter);
}
