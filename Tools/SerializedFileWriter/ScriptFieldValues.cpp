#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include <memory>
#include <utility>
#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"
#include "Runtime/Mono/ScriptSerialization/ScriptLayerMaskBits.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"

ScriptFieldValue ScriptFieldValue::Int(const char* name, int32_t value)
{
    ScriptFieldValue field;
    field.kind = kInt;
    field.name = name;
    field.intValue = value;
    return field;
}

ScriptFieldValue ScriptFieldValue::Ints(const char* name, std::vector<int32_t> values)
{
    ScriptFieldValue field;
    field.kind = kInts;
    field.name = name;
    field.ints = std::move(values);
    return field;
}

ScriptFieldValue ScriptFieldValue::Bool(const char* name, bool value)
{
    ScriptFieldValue field;
    field.kind = kBool;
    field.name = name;
    field.intValue = value ? 1 : 0;
    return field;
}

ScriptFieldValue ScriptFieldValue::LayerMask(const char* name, uint32_t bits)
{
    ScriptFieldValue field;
    field.kind = kLayerMask;
    field.name = name;
    field.intValue = int32_t(bits);
    return field;
}

ScriptFieldValue ScriptFieldValue::Float(const char* name, float value)
{
    ScriptFieldValue field;
    field.kind = kFloat;
    field.name = name;
    field.floatValue = value;
    return field;
}

ScriptFieldValue ScriptFieldValue::Color(const char* name, const ColorRGBA& value)
{
    ScriptFieldValue field;
    field.kind = kColor;
    field.name = name;
    field.color = value;
    return field;
}

ScriptFieldValue ScriptFieldValue::Vector4(const char* name, const Vector4f& value)
{
    ScriptFieldValue field;
    field.kind = kVector4;
    field.name = name;
    field.vector = value;
    return field;
}

ScriptFieldValue ScriptFieldValue::String(const char* name, std::string value)
{
    ScriptFieldValue field;
    field.kind = kString;
    field.name = name;
    field.text = std::move(value);
    return field;
}

ScriptFieldValue ScriptFieldValue::Reference(const char* name, const char* className, InstanceID object)
{
    ScriptFieldValue field;
    field.kind = kReference;
    field.name = name;
    field.className = className;
    field.reference = object;
    return field;
}

ScriptFieldValue ScriptFieldValue::References(const char* name, const char* className, std::vector<InstanceID> objects)
{
    ScriptFieldValue field;
    field.kind = kReferences;
    field.name = name;
    field.className = className;
    field.references = std::move(objects);
    return field;
}

ScriptFieldValue ScriptFieldValue::Records(const char* name, const char* className, std::vector<ScriptFieldValue> shape,
                                           std::vector<std::vector<ScriptFieldValue>> records)
{
    ScriptFieldValue field;
    field.kind = kRecords;
    field.name = name;
    field.className = className;
    field.shape = std::move(shape);
    field.records = std::move(records);
    return field;
}

namespace
{
    const TransferMetaFlags kFieldFlags = TransferMetaFlags(kScriptFieldMetaDefault);

    bool SameShape(const ScriptFieldValues& shape, const ScriptFieldValues& record)
    {
        if (shape.size() != record.size())
            return false;
        for (size_t i = 0; i < shape.size(); ++i)
        {
            if (shape[i].kind != record[i].kind || shape[i].name != record[i].name || shape[i].className != record[i].className)
                return false;
            if (shape[i].kind == ScriptFieldValue::kRecords && !SameShape(shape[i].shape, record[i].shape))
                return false;
        }
        return true;
    }

    bool FollowsShapes(const ScriptFieldValues& values)
    {
        for (const ScriptFieldValue& value : values)
        {
            if (value.kind != ScriptFieldValue::kRecords)
                continue;
            if (!FollowsShapes(value.shape))
                return false;
            for (const ScriptFieldValues& record : value.records)
                if (!SameShape(value.shape, record) || !FollowsShapes(record))
                    return false;
        }
        return true;
    }

    // The order and form the engine's script field writer uses: strings aligned after their
    // bytes, a reference as its file id and path id, a list as its count and then each element's
    // fields.
    void WriteValues(const ScriptFieldValues& values, StreamedDataWriter& writer)
    {
        for (const ScriptFieldValue& value : values)
        {
            switch (value.kind)
            {
            case ScriptFieldValue::kInt:
            {
                int32_t stored = value.intValue;
                writer.Transfer(stored, value.name.c_str());
                break;
            }
            case ScriptFieldValue::kInts:
                writer.GetCache().Write(int32_t(value.ints.size()));
                for (int32_t element : value.ints)
                    writer.GetCache().Write(element);
                break;
            case ScriptFieldValue::kBool:
            {
                uint8_t stored = value.intValue != 0 ? 1 : 0;
                writer.Transfer(stored, value.name.c_str(), kTransferMetaAlignBytes);
                break;
            }
            case ScriptFieldValue::kLayerMask:
            {
                ScriptLayerMaskBits stored;
                stored.m_Bits = uint32_t(value.intValue);
                writer.Transfer(stored, value.name.c_str());
                break;
            }
            case ScriptFieldValue::kFloat:
            {
                float stored = value.floatValue;
                writer.Transfer(stored, value.name.c_str());
                break;
            }
            case ScriptFieldValue::kColor:
            {
                ColorRGBA stored = value.color;
                writer.Transfer(stored, value.name.c_str());
                break;
            }
            case ScriptFieldValue::kVector4:
            {
                Vector4f stored = value.vector;
                writer.Transfer(stored, value.name.c_str());
                break;
            }
            case ScriptFieldValue::kString:
            {
                std::string stored = value.text;
                writer.Transfer(stored, value.name.c_str(), kTransferMetaAlignBytes);
                break;
            }
            case ScriptFieldValue::kReference:
            {
                InstanceID stored = value.reference;
                TransferPPtr(stored, writer);
                break;
            }
            case ScriptFieldValue::kReferences:
                writer.GetCache().Write(int32_t(value.references.size()));
                for (InstanceID reference : value.references)
                {
                    InstanceID stored = reference;
                    TransferPPtr(stored, writer);
                }
                break;
            case ScriptFieldValue::kRecords:
                writer.GetCache().Write(int32_t(value.records.size()));
                for (const ScriptFieldValues& record : value.records)
                    WriteValues(record, writer);
                break;
            }
        }
    }

    // The nodes the engine's type-tree builder makes for the same fields.
    void DescribeValues(const ScriptFieldValues& values, TypeTreeBuilder& builder)
    {
        for (const ScriptFieldValue& value : values)
        {
            const char* name = value.name.c_str();
            switch (value.kind)
            {
            case ScriptFieldValue::kInt:
            {
                int32_t stored = 0;
                builder.Transfer(stored, name, kFieldFlags);
                break;
            }
            case ScriptFieldValue::kInts:
            {
                // As the engine's builder: "vector", its "Array", one "data" int.
                builder.BeginField(name, "vector", nullptr, kFieldFlags);
                builder.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
                int32_t stored = 0;
                builder.Transfer(stored, "data", kNoTransferFlags);
                builder.EndArray();
                builder.EndField();
                break;
            }
            case ScriptFieldValue::kBool:
            {
                uint8_t stored = 0;
                builder.Transfer(stored, name, TransferMetaFlags(kFieldFlags | kTransferMetaAlignBytes));
                break;
            }
            case ScriptFieldValue::kLayerMask:
            {
                ScriptLayerMaskBits stored;
                builder.Transfer(stored, name, kFieldFlags);
                break;
            }
            case ScriptFieldValue::kFloat:
            {
                float stored = 0.0f;
                builder.Transfer(stored, name, kFieldFlags);
                break;
            }
            case ScriptFieldValue::kColor:
            {
                ColorRGBA stored;
                builder.Transfer(stored, name, kFieldFlags);
                break;
            }
            case ScriptFieldValue::kVector4:
            {
                Vector4f stored;
                builder.Transfer(stored, name, kFieldFlags);
                break;
            }
            case ScriptFieldValue::kString:
            {
                std::string stored;
                builder.Transfer(stored, name, TransferMetaFlags(kFieldFlags | kTransferMetaAlignBytes));
                break;
            }
            case ScriptFieldValue::kReference:
            {
                const std::string typeName = "PPtr<$" + value.className + ">";
                builder.BeginField(name, typeName.c_str(), nullptr, kFieldFlags);
                InstanceID stored = 0;
                TransferPPtr(stored, builder);
                builder.EndField();
                break;
            }
            case ScriptFieldValue::kReferences:
            {
                // As the engine's builder: "vector", its "Array", one "data" reference.
                const std::string typeName = "PPtr<$" + value.className + ">";
                builder.BeginField(name, "vector", nullptr, kFieldFlags);
                builder.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
                builder.BeginField("data", typeName.c_str(), nullptr, kNoTransferFlags);
                InstanceID stored = 0;
                TransferPPtr(stored, builder);
                builder.EndField();
                builder.EndArray();
                builder.EndField();
                break;
            }
            case ScriptFieldValue::kRecords:
                builder.BeginField(name, value.className.c_str(), nullptr, kFieldFlags);
                builder.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
                builder.BeginField("data", "Generic Mono", nullptr, kNoTransferFlags);
                DescribeValues(value.shape, builder);
                builder.EndField();
                builder.EndArray();
                builder.EndField();
                break;
            }
        }
    }
}

ScriptFieldData ToScriptFieldData(ScriptFieldValues values)
{
    std::shared_ptr<const ScriptFieldValues> stored = std::make_shared<const ScriptFieldValues>(std::move(values));
    ScriptFieldData fields;
    if (!FollowsShapes(*stored))
    {
        fields.error = "a record of a script's list field does not follow the list's fields";
        return fields;
    }
    fields.write = [stored](StreamedDataWriter& writer) { WriteValues(*stored, writer); };
    fields.describe = [stored](TypeTreeBuilder& builder) { DescribeValues(*stored, builder); };
    return fields;
}
