#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/Transfer/StreamedReaderBase.h"
#include <climits>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/Misc/CommonString.h"

namespace
{
    const uint32_t kAligns = uint32_t(kTransferMetaAlignBytes | kTransferMetaAnyChildAligns);
    bool NameEquals(const TypeTreeIterator& it, const char* name) { return CommonStringEqual(it.Name(), name); }
}

TypeTreeMatchReader::TypeTreeMatchReader(TransferInstructionFlags flags, MemoryLabel label)
    : TransferBase(flags, label), m_PositionStack(kMemTempAlloc), m_ArrayStack(kMemTempAlloc)
{
    m_PositionStack.reserve(64);
    m_ArrayStack.reserve(64);
}

void TypeTreeMatchReader::SetupRead(CacheReaderBase& cacher, size_t position, size_t size, const TypeTreeIterator& storedRoot)
{
    m_Cache.InitRead(cacher, position, size);
    m_BaseBytePosition = int64_t(position);
    m_ByteSize = int64_t(size);
    m_OldBaseType = storedRoot;
    m_PositionStack.clear();
    m_ArrayStack.clear();
    m_Top = nullptr;
    m_CurrentArray = nullptr;
    m_DidReadLastProperty = false;
    m_ExtraRenames = nullptr;
    m_Steps = 0;
    m_StepBudget = kBaseStepBudget + kStepBudgetPerByte * uint64_t(size);
}

bool TypeTreeMatchReader::OverStepBudget()
{
    if (m_Steps <= m_StepBudget)
        return false;
    if (!m_Cache.IsOutOfBounds())
    {
        const EngineString path = m_Cache.GetCacher() != nullptr ? m_Cache.GetCacher()->GetPathName() : EngineString();
        ErrorString(FormatString("'%s': the stored layout of an object of %u bytes takes more than %llu steps to match; the object is not read",
                                 PathForLog(std::string_view(path.data(), path.size())).c_str(), unsigned(m_ByteSize),
                                 (unsigned long long)m_StepBudget).c_str());
        // The object fails as a corrupted one: the reader's bounds error names the file.
        m_Cache.ValidateRead(SIZE_MAX);
    }
    return true;
}

void TypeTreeMatchReader::PushPosition(const PositionEntry& entry)
{
    m_PositionStack.push_back(entry);
    m_Top = &m_PositionStack.back();
}

void TypeTreeMatchReader::Walk(const TypeTreeIterator& node, int64_t& p, int depth)
{
    ++m_Steps;
    const TypeTreeNode& record = node.GetNode();
    const int64_t end = int64_t(m_Cache.GetRangeEnd());
    if (p > end || depth > 255 || OverStepBudget())
    {
        p = end + 1;
        return;
    }
    if (record.m_ByteSize != -1 && !(record.m_MetaFlag & kTransferMetaAnyChildAligns))
        p += record.m_ByteSize;
    else if (record.m_IsArray)
    {
        int32_t count = 0;
        ReadStored(p, count);
        p += 4;
        const TypeTreeIterator element = node.Children().Next();
        if (count > 0 && !element.IsNull())
        {
            const TypeTreeNode& elementRecord = element.GetNode();
            if (elementRecord.m_ByteSize == -1 || (elementRecord.m_MetaFlag & kAligns))
            {
                // Every stored element takes at least one byte unless it is empty: a count
                // beyond the remaining bytes cannot be right.
                if (int64_t(count) > end - p)
                {
                    p = end + 1;
                    return;
                }
                for (int32_t i = 0; i < count && p <= end; ++i)
                {
                    // The walk depends only on the position and the bytes there: an element
                    // that takes no bytes is followed by more of the same.
                    const int64_t before = p;
                    Walk(element, p, depth + 1);
                    if (p == before)
                        break;
                }
            }
            else
                p += int64_t(count) * elementRecord.m_ByteSize;
        }
    }
    else
    {
        for (TypeTreeIterator child = node.Children(); !child.IsNull() && p <= end; child = child.Next())
            Walk(child, p, depth + 1);
    }
    if (record.m_MetaFlag & kTransferMetaAlignBytes)
        p = (p + 3) & ~int64_t(3);
}

int TypeTreeMatchReader::BeginField(const char* name, const char* expectedType, ConversionFunction* converter, bool allowConversion)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastProperty = false;

    if (m_Top == nullptr)
    {
        if (!NameEquals(m_OldBaseType, name))
            ErrorString("name != m_OldBaseType.Name ()");
        PositionEntry root{m_OldBaseType, expectedType, m_BaseBytePosition, 1, m_BaseBytePosition, m_OldBaseType.Children()};
        PushPosition(root);
        return kFound;
    }

    if (OverStepBudget())
        return kNotFound;
    PositionEntry& top = *m_Top;
    const TypeTreeIterator parent = top.type;
    TypeTreeIterator found;
    int64_t p = top.cachedBytePosition;

    // Fast scan: fields are usually asked for in stored order. Names are compared first and the
    // stored bytes walked only up to a field that is there, so that a missing field costs no walk.
    TypeTreeIterator walkFrom = top.cachedChild;
    for (TypeTreeIterator child = top.cachedChild; !child.IsNull(); child = child.Next())
    {
        ++m_Steps;
        if (NameEquals(child, name))
        {
            found = child;
            break;
        }
    }

    if (found.IsNull())
    {
        const FieldNameSet* globalNames = FindFieldRenames(GetFieldRenames(), top.expectedType, name);
        const FieldNameSet* extraNames = FindFieldRenames(m_ExtraRenames, top.expectedType, name);
        for (TypeTreeIterator child = parent.Children(); !child.IsNull(); child = child.Next())
        {
            ++m_Steps;
            const char* storedName = child.Name();
            if (CommonStringEqual(storedName, name) || (extraNames != nullptr && extraNames->count(storedName) != 0)
                || (globalNames != nullptr && globalNames->count(storedName) != 0))
            {
                found = child;
                break;
            }
        }
        if (found.IsNull())
            return kNotFound;
        p = top.bytePosition;
        walkFrom = parent.Children();
    }
    for (TypeTreeIterator child = walkFrom; child != found; child = child.Next())
        Walk(child, p, 0);

    top.cachedChild = found;
    top.cachedBytePosition = p;

    if (parent.GetNode().m_IsArray && found != parent.Children() && m_CurrentArray != nullptr)
    {
        ArrayEntry& array = *m_CurrentArray;
        const int32_t index = array.arrayIndex;
        const TypeTreeNode& record = found.GetNode();
        if (record.m_ByteSize == -1 || (record.m_MetaFlag & kAligns))
        {
            int64_t position = p;
            int32_t start = 0;
            if (index >= array.cachedArrayIndex)
            {
                position = array.cachedBytePosition;
                start = array.cachedArrayIndex;
            }
            const int64_t end = int64_t(m_Cache.GetRangeEnd());
            for (int32_t i = start; i < index && position <= end; ++i)
            {
                const int64_t before = position;
                Walk(found, position, 0);
                if (position == before)
                    break; // elements that take no bytes all start here
            }
            array.cachedBytePosition = position;
            array.cachedArrayIndex = index;
            p = position;
        }
        else
            p += int64_t(index) * record.m_ByteSize;
        ++array.arrayIndex;
    }

    PositionEntry entry{found, expectedType, p, 1, p, found.Children()};
    PushPosition(entry);

    const TypeTreeNode& record = found.GetNode();
    if (CommonStringEqual(found.Type(), expectedType) || allowConversion)
    {
        if (record.m_ByteSize == -1)
            return kFound;
        return (record.m_MetaFlag & kAligns) ? kFound : kFoundFixedSize;
    }
    if (converter != nullptr)
        *converter = FindConverter(found.Type(), expectedType);
    return kFoundOtherType;
}

void TypeTreeMatchReader::EndField()
{
    if (!m_PositionStack.empty())
        m_PositionStack.pop_back();
    m_Top = m_PositionStack.empty() ? nullptr : &m_PositionStack.back();
    m_DidReadLastProperty = true;
}

bool TypeTreeMatchReader::BeginArray(const char* name, const char* typeName, int32_t& size)
{
    const int result = BeginField(name, typeName, nullptr, false);
    if (result == kNotFound)
        return false;
    if (result == kFoundOtherType || !CurrentNode().m_IsArray)
    {
        EndField();
        return false;
    }
    ConversionFunction converter = nullptr;
    const int sizeResult = BeginField("size", "int", &converter, false);
    if (sizeResult > 0)
        ReadStored(GetCurrentPosition(), size);
    else if (sizeResult == kFoundOtherType && converter != nullptr)
        converter(&size, *this);
    if (sizeResult != kNotFound)
        EndField();
    m_ArrayStack.push_back(ArrayEntry{0, -1, INT_MAX});
    m_CurrentArray = &m_ArrayStack.back();
    return true;
}

void TypeTreeMatchReader::EndArray()
{
    if (!m_ArrayStack.empty())
        m_ArrayStack.pop_back();
    m_CurrentArray = m_ArrayStack.empty() ? nullptr : &m_ArrayStack.back();
    EndField();
}

size_t TypeTreeMatchReader::BoundCount(int32_t size)
{
    if (size <= 0)
        return 0;
    // The elements follow the count inside the object's range. Each takes its fixed stored size,
    // or a byte at least: more cannot lie in the bytes that remain.
    int64_t position = GetCurrentPosition();
    const int64_t rangeEnd = int64_t(m_Cache.GetRangeEnd());
    int64_t elementSize = 1;
    if (m_Top != nullptr && m_Top->type.GetNode().m_IsArray)
    {
        const TypeTreeIterator count = m_Top->type.Children();
        const TypeTreeIterator element = count.IsNull() ? TypeTreeIterator() : count.Next();
        if (!count.IsNull() && count.GetNode().m_ByteSize > 0)
            position += count.GetNode().m_ByteSize;
        if (!element.IsNull() && element.GetNode().m_ByteSize > 1 && !(element.GetNode().m_MetaFlag & kAligns))
            elementSize = element.GetNode().m_ByteSize;
        // Elements stored with no bytes at all fit any data; their count has a fixed bound.
        if (!element.IsNull() && element.GetNode().m_ByteSize == 0)
            elementSize = 0;
    }
    const bool beyondData = elementSize == 0 ? uint32_t(size) > kMaxEmptyElementCount : int64_t(size) > (rangeEnd - position) / elementSize;
    if (position < m_BaseBytePosition || position > rangeEnd || beyondData)
    {
        m_Cache.ValidateRead(SIZE_MAX);
        return 0;
    }
    return size_t(size);
}

int64_t TypeTreeMatchReader::StoredElementByteSize() const
{
    if (m_Top == nullptr || !m_Top->type.GetNode().m_IsArray)
        return -1;
    const TypeTreeIterator count = m_Top->type.Children();
    const TypeTreeIterator element = count.IsNull() ? TypeTreeIterator() : count.Next();
    if (element.IsNull() || (element.GetNode().m_MetaFlag & kAligns))
        return -1;
    return element.GetNode().m_ByteSize;
}

void TypeTreeMatchReader::ReadBytesAt(int64_t position, void* dst, size_t size)
{
    if (position < 0)
        position = int64_t(m_Cache.GetRangeEnd()) + 1;
    m_Cache.SetPosition(size_t(position));
    m_Cache.ReadDirect(dst, size);
}

namespace
{
    // The same names, types, stream sizes and versions, node for node.
    bool SameLayout(const TypeTreeIterator& stored, const TypeTreeIterator& expected)
    {
        const TypeTreeNode& a = stored.GetNode();
        const TypeTreeNode& b = expected.GetNode();
        if (a.m_ByteSize != b.m_ByteSize || a.m_IsArray != b.m_IsArray || a.m_Version != b.m_Version ||
            std::strcmp(stored.Type(), expected.Type()) != 0 || std::strcmp(stored.Name(), expected.Name()) != 0)
            return false;
        TypeTreeIterator s = stored.Children(), e = expected.Children();
        for (; !s.IsNull() && !e.IsNull(); s = s.Next(), e = e.Next())
            if (!SameLayout(s, e))
                return false;
        return s.IsNull() && e.IsNull();
    }
}

bool TypeTreeMatchReader::TryReadPlainArray(void* dst, size_t count, const char* elementType, size_t elementSize, const TypeTreeIterator* layout)
{
    ConversionFunction converter = nullptr;
    const int result = BeginField("data", elementType, &converter, false);
    if (result == kNotFound)
        return true; // no stored element: the elements keep their values
    if (result != kFoundFixedSize || size_t(CurrentNode().m_ByteSize) != elementSize || (layout != nullptr && !SameLayout(m_Top->type, *layout)))
    {
        // Converted, oddly sized or otherwise laid out elements go one by one; undo the first lookup.
        EndField();
        m_CurrentArray->arrayIndex = 0;
        return false;
    }
    ReadBytesAt(GetCurrentPosition(), dst, count * elementSize);
    EndField();
    return true;
}

void TypeTreeMatchReader::TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags)
{
    int32_t size = 0;
    if (!BeginArray(name, "TypelessData", size))
    {
        *byteSize = 0;
        m_TypelessPosition = -1;
        return;
    }
    *byteSize = uint32_t(BoundCount(size));
    // The bytes follow the count in the stream.
    m_TypelessPosition = m_Top->bytePosition + 4;
    EndArray();
}

void TypeTreeMatchReader::TransferTypelessData(uint32_t byteSize, void* copyData, TransferMetaFlags)
{
    if (byteSize == 0 || copyData == nullptr || m_TypelessPosition < 0)
        return;
    ReadBytesAt(m_TypelessPosition, copyData, byteSize);
}
