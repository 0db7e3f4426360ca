#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
    std::atomic<ManagedImage*> s_FirstImage{nullptr};
    std::atomic<bool> s_Running{false};
    std::atomic<bool> s_ImagesDefined{false};

    struct CodeEntry
    {
        void* code;
        const MethodRecord* method;
    };
    // Every method with code, from the images' definitions: thousands, so the array doubles
    // rather than growing by one entry, which copied it once a method.
    CodeEntry* s_CodeMap;
    int32_t s_CodeMapCount;
    int32_t s_CodeMapCapacity;
    bool s_CodeMapSorted;

    Mutex& CodeMapLock()
    {
        // Method records are registered while images are defined, before anything else runs.
        static Mutex* lock = new (VEXEL_MALLOC(kMemMono, sizeof(Mutex))) Mutex();
        return *lock;
    }

    bool IsReferenceTypeCode(ManagedTypeCode code)
    {
        return code == kTypeString || code == kTypeClass || code == kTypeObject || code == kTypeSzArray ||
               code == kTypeArray || code == kTypeGenericInst || code == kTypeVar || code == kTypeMVar;
    }

    bool FieldHoldsReferences(const FieldRecord& field)
    {
        if (field.fieldClass != nullptr && field.fieldClass->IsValueType())
        {
            EnsureClassLayout(field.fieldClass);
            return field.fieldClass->HasFlag(kClassHasReferences);
        }
        return IsReferenceTypeCode(field.typeCode);
    }

    // Offsets of the reference slots of one field placed at fieldOffset (object-relative).
    void AddFieldReferenceOffsets(const FieldRecord& field, uint32_t fieldOffset, uint32_t*& offsets, int32_t& count)
    {
        if (field.fieldClass != nullptr && field.fieldClass->IsValueType())
        {
            ManagedClassRecord* value = field.fieldClass;
            for (int32_t i = 0; i < value->referenceOffsetCount; ++i)
                AppendToRecordArray(offsets, count, fieldOffset + value->referenceOffsets[i] - static_cast<uint32_t>(sizeof(ManagedObjectHeader)));
        }
        else if (IsReferenceTypeCode(field.typeCode))
            AppendToRecordArray(offsets, count, fieldOffset);
    }

    void AppendInterface(ManagedClassRecord* klass, ManagedClassRecord* interfaceClass)
    {
        for (int32_t i = 0; i < klass->interfaceCount; ++i)
            if (klass->interfaces[i] == interfaceClass)
                return;
        AppendToRecordArray(klass->interfaces, klass->interfaceCount, interfaceClass);
        EnsureClassLayout(interfaceClass);
        for (int32_t i = 0; i < interfaceClass->interfaceCount; ++i)
            AppendInterface(klass, interfaceClass->interfaces[i]);
    }

    void LayOut(ManagedClassRecord* klass)
    {
        ManagedClassRecord* parent = klass->parent;
        if (parent != nullptr)
            EnsureClassLayout(parent);
        ClassDefinitionData* definition = klass->definition;

        klass->depth = static_cast<uint8_t>(parent != nullptr ? parent->depth + 1 : 1);
        klass->hierarchy = static_cast<ManagedClassRecord**>(VEXEL_MALLOC(kMemMono, sizeof(ManagedClassRecord*) * klass->depth));
        for (int i = 0; i + 1 < klass->depth; ++i)
            klass->hierarchy[i] = parent->hierarchy[i];
        klass->hierarchy[klass->depth - 1] = klass;

        // Virtual table: inherited slots first, then this class's overrides and new slots.
        int32_t count = parent != nullptr ? parent->vtableCount : 0;
        if (definition != nullptr)
            for (int32_t i = 0; i < definition->virtualCount; ++i)
                count = std::max(count, definition->virtuals[i].slot + 1);
        klass->vtableCount = count;
        klass->vtable = static_cast<VirtualSlot*>(VEXEL_MALLOC(kMemMono, sizeof(VirtualSlot) * std::max(count, 1)));
        for (int32_t i = 0; i < count; ++i)
            klass->vtable[i] = parent != nullptr && i < parent->vtableCount ? parent->vtable[i] : VirtualSlot{nullptr, nullptr};
        if (definition != nullptr)
            for (int32_t i = 0; i < definition->virtualCount; ++i)
                klass->vtable[definition->virtuals[i].slot] = VirtualSlot{definition->virtuals[i].method->code, definition->virtuals[i].method};

        // Interface offsets: the parent's, then this class's (a re-implemented interface moves).
        int32_t offsetCount = 0;
        InterfaceOffset* offsets = nullptr;
        if (parent != nullptr)
            for (int32_t i = 0; i < parent->interfaceOffsetCount; ++i)
                AppendToRecordArray(offsets, offsetCount, parent->interfaceOffsets[i]);
        if (definition != nullptr)
            for (int32_t i = 0; i < definition->interfaceOffsetCount; ++i)
            {
                InterfaceOffset entry = definition->interfaceOffsets[i];
                auto same = std::find_if(offsets, offsets + offsetCount, [&](const InterfaceOffset& o) { return o.interfaceClass == entry.interfaceClass; });
                if (same != offsets + offsetCount)
                    *same = entry;
                else
                    AppendToRecordArray(offsets, offsetCount, entry);
            }
        klass->interfaceOffsets = offsets;
        klass->interfaceOffsetCount = static_cast<uint16_t>(offsetCount);
        if (parent != nullptr)
            for (int32_t i = 0; i < parent->interfaceCount; ++i)
                AppendInterface(klass, parent->interfaces[i]);
        for (int32_t i = 0; i < offsetCount; ++i)
            AppendInterface(klass, offsets[i].interfaceClass);

        // Reference maps of instances and of the static block.
        bool hasReferences = parent != nullptr && parent->HasFlag(kClassHasReferences);
        if (parent != nullptr && !klass->IsValueType())
            for (int32_t i = 0; i < parent->referenceOffsetCount; ++i)
                AppendToRecordArray(klass->referenceOffsets, klass->referenceOffsetCount, parent->referenceOffsets[i]);
        for (int32_t i = 0; i < klass->fieldCount; ++i)
        {
            const FieldRecord& field = klass->fields[i];
            if ((field.attributes & kFieldAttrLiteral) != 0 || !FieldHoldsReferences(field))
                continue;
            if (field.IsStatic())
                AddFieldReferenceOffsets(field, field.offset, klass->staticReferenceOffsets, klass->staticReferenceOffsetCount);
            else
            {
                hasReferences = true;
                AddFieldReferenceOffsets(field, field.offset, klass->referenceOffsets, klass->referenceOffsetCount);
            }
        }
        if (klass->HasFlag(kClassArray))
        {
            ManagedClassRecord* element = klass->elementClass;
            hasReferences = !element->IsValueType() || element->HasFlag(kClassHasReferences);
        }
        if (klass->HasFlag(kClassDelegate) || klass == &Delegate_Class || klass == &MulticastDelegate_Class)
            hasReferences = true;
        if (klass->staticSize != 0)
            klass->staticFields = GCAllocateUncollectable(klass->staticSize);

        uint32_t flags = hasReferences ? static_cast<uint32_t>(kClassHasReferences) : 0u;
        if (parent != nullptr && parent->HasFlag(kClassHasFinalizer))
            flags |= kClassHasFinalizer;
        klass->flags.fetch_or(flags, std::memory_order_relaxed);
        klass->flags.fetch_or(kClassLayoutDone, std::memory_order_release);
    }

    ManagedClassRecord* NewRuntimeClassRecord()
    {
        // Runtime-made records hold collected-heap pointers (their System.Type), so they are scanned.
        void* memory = GCAllocateUncollectable(sizeof(ManagedClassRecord));
        ManagedClassRecord* klass = new (memory) ManagedClassRecord();
        klass->definition = VexelNewWithLabel<ClassDefinitionData>(kMemMono, __FILE__, __LINE__);
        return klass;
    }

    char* CopyText(const std::string& text)
    {
        char* copy = static_cast<char*>(VEXEL_MALLOC(kMemMono, text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        return copy;
    }

    void AppendFullName(std::string& out, ManagedClassRecord* klass)
    {
        if (klass->HasFlag(kClassArray))
        {
            AppendFullName(out, klass->elementClass);
            out += "[]";
            return;
        }
        if (klass->namespaze != nullptr && klass->namespaze[0] != '\0')
        {
            out += klass->namespaze;
            out += '.';
        }
        out += klass->name;
        if (klass->HasFlag(kClassGenericInstance))
        {
            out += '<';
            for (int32_t i = 0; i < klass->genericArgumentCount; ++i)
            {
                if (i != 0)
                    out += ',';
                AppendFullName(out, klass->genericArguments[i]);
            }
            out += '>';
        }
    }

    bool SameText(const char* a, const char* b)
    {
        return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
    }

    bool ListHasAttribute(ManagedClassRecord* const* attributes, int32_t count, ManagedClassRecord* attributeClass)
    {
        for (int32_t i = 0; i < count; ++i)
            if (ClassIsSubclassOf(attributes[i], attributeClass))
                return true;
        return false;
    }

    uintptr_t CurrentThreadWord()
    {
        return reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self()));
    }
}

Mutex& ManagedRuntimeInternal::ClassLayoutLock()
{
    static Mutex* lock = new (VEXEL_MALLOC(kMemMono, sizeof(Mutex))) Mutex();
    return *lock;
}

Mutex& ManagedRuntimeInternal::ClassInitLock()
{
    static Mutex* lock = new (VEXEL_MALLOC(kMemMono, sizeof(Mutex))) Mutex();
    return *lock;
}

ManagedImage* ManagedRuntimeInternal::FirstImage()
{
    return s_FirstImage.load(std::memory_order_acquire);
}

void ManagedRuntimeInternal::AddToImage(ManagedImage* image, ManagedClassRecord* klass)
{
    klass->image = image;
    // Definition order is kept so that lookups and walks see classes as declared.
    ManagedClassRecord** link = &image->firstClass;
    while (*link != nullptr)
        link = &(*link)->nextInImage;
    *link = klass;
}

void ManagedRuntimeInternal::RegisterMethodCode(const MethodRecord* method)
{
    if (method->code == nullptr)
        return;
    Mutex::AutoLock lock(CodeMapLock());
    if (s_CodeMapCount == s_CodeMapCapacity)
    {
        s_CodeMapCapacity = s_CodeMapCapacity == 0 ? 1024 : 2 * s_CodeMapCapacity;
        s_CodeMap = static_cast<CodeEntry*>(VEXEL_REALLOC(kMemMono, s_CodeMap, sizeof(CodeEntry) * size_t(s_CodeMapCapacity)));
    }
    s_CodeMap[s_CodeMapCount++] = CodeEntry{method->code, method};
    s_CodeMapSorted = false;
}

void ManagedRuntimeInternal::AttachMethod(ManagedClassRecord& klass, MethodRecord& method)
{
    method.declaringClass = &klass;
    AppendToRecordArray(klass.methods, klass.methodCount, static_cast<const MethodRecord*>(&method));
    RegisterMethodCode(&method);
}

const MethodRecord* MethodFromCode(void* code)
{
    Mutex::AutoLock lock(CodeMapLock());
    if (!s_CodeMapSorted)
    {
        std::sort(s_CodeMap, s_CodeMap + s_CodeMapCount, [](const CodeEntry& a, const CodeEntry& b) { return a.code < b.code; });
        s_CodeMapSorted = true;
    }
    CodeEntry* end = s_CodeMap + s_CodeMapCount;
    CodeEntry* found = std::lower_bound(s_CodeMap, end, code, [](const CodeEntry& e, void* c) { return e.code < c; });
    return found != end && found->code == code ? found->method : nullptr;
}

void RegisterManagedImage(ManagedImage* image)
{
    ManagedImage* first = s_FirstImage.load(std::memory_order_acquire);
    if (first == nullptr)
    {
        s_FirstImage.store(image, std::memory_order_release);
        return;
    }
    ManagedImage* last = first;
    while (last->next != nullptr)
    {
        if (last == image)
            return;
        last = last->next;
    }
    if (last != image)
        last->next = image;
}

bool ManagedRuntimeStart(const char* metadataPath)
{
    if (s_Running.load(std::memory_order_acquire))
        return true;
    GCInitialize();
    ManagedThreadAttach();
    if (!s_ImagesDefined.exchange(true))
    {
        // The core library comes first: every other image builds on it.
        ManagedImage* corlib = GetCoreLibraryImage();
        ManagedImage* rest = s_FirstImage.load(std::memory_order_acquire);
        if (rest != corlib)
        {
            corlib->next = rest;
            s_FirstImage.store(corlib, std::memory_order_release);
        }
        for (ManagedImage* image = corlib; image != nullptr; image = image->next)
            if (image->defineClasses != nullptr)
                image->defineClasses(image);
    }
    if (!ManagedRuntimeInternal::LoadMetadataFile(metadataPath))
        return false;
    ManagedRuntimeInternal::StartFinalizerThread();
    s_Running.store(true, std::memory_order_release);
    return true;
}

void ManagedRuntimeShutdown()
{
    if (!s_Running.exchange(false))
        return;
    // The class library's timer thread runs managed callbacks: it ends first.
    StopTimerThread();
    ManagedRuntimeInternal::StopFinalizerThread();
    ManagedThreadDetach(ManagedThreadCurrent());
}

bool ManagedRuntimeIsRunning()
{
    return s_Running.load(std::memory_order_acquire);
}

ManagedImage* GetCorlibImage()
{
    return GetCoreLibraryImage();
}

ManagedImage* ManagedRuntimeInternal::CorlibImage()
{
    return GetCoreLibraryImage();
}

ManagedImage* GetImageByName(const char* name)
{
    for (ManagedImage* image = s_FirstImage.load(std::memory_order_acquire); image != nullptr; image = image->next)
        if (SameText(image->name, name))
            return image;
    return nullptr;
}

ManagedClassRecord* ClassFromName(ManagedImage* image, const char* namespaze, const char* name)
{
    if (image == nullptr || name == nullptr)
        return nullptr;
    for (ManagedClassRecord* klass = image->firstClass; klass != nullptr; klass = klass->nextInImage)
        if (SameText(klass->name, name) && SameText(klass->namespaze, namespaze))
            return klass;
    return nullptr;
}

ManagedClassRecord* FindClass(const char* namespaze, const char* name)
{
    ManagedImage* corlib = GetCorlibImage();
    if (ManagedClassRecord* klass = ClassFromName(corlib, namespaze, name))
        return klass;
    for (ManagedImage* image = s_FirstImage.load(std::memory_order_acquire); image != nullptr; image = image->next)
        if (image != corlib)
            if (ManagedClassRecord* klass = ClassFromName(image, namespaze, name))
                return klass;
    return nullptr;
}

const MethodRecord* FindMethod(ManagedClassRecord* klass, const char* name, int32_t parameterCount, uint32_t searchFlags)
{
    for (ManagedClassRecord* current = klass; current != nullptr; current = current->parent)
    {
        for (int32_t i = 0; i < current->methodCount; ++i)
        {
            const MethodRecord* method = current->methods[i];
            if (std::strcmp(method->name, name) != 0 || (method->flags & kMethodGenericDefinition) != 0)
                continue;
            if (parameterCount != -1 && method->parameterCount != parameterCount)
                continue;
            if ((searchFlags & kFindMethodInstanceOnly) != 0 && method->IsStatic())
                continue;
            if ((searchFlags & kFindMethodStaticOnly) != 0 && !method->IsStatic())
                continue;
            if ((searchFlags & kFindMethodNoParameters) != 0 && method->parameterCount != 0)
                continue;
            return method;
        }
        if ((searchFlags & kFindMethodThisClassOnly) != 0)
            break;
    }
    return nullptr;
}

const FieldRecord* FindField(ManagedClassRecord* klass, const char* name)
{
    for (ManagedClassRecord* current = klass; current != nullptr; current = current->parent)
        for (int32_t i = 0; i < current->fieldCount; ++i)
            if (std::strcmp(current->fields[i].name, name) == 0)
                return &current->fields[i];
    return nullptr;
}

const MethodRecord* GetVirtualMethod(ManagedObjectHeader* object, const MethodRecord* method)
{
    if (object == nullptr || method == nullptr || (method->flags & kMethodVirtual) == 0)
        return method;
    ManagedClassRecord* declaring = method->declaringClass;
    EnsureClassLayout(declaring);
    ManagedClassRecord* own = object->klass;
    if (declaring->IsInterface())
    {
        for (int32_t index = 0; index < declaring->methodCount; ++index)
            if (declaring->methods[index] == method)
                for (uint16_t i = 0; i < own->interfaceOffsetCount; ++i)
                    if (own->interfaceOffsets[i].interfaceClass == declaring)
                        return own->vtable[own->interfaceOffsets[i].firstSlot + index].method;
        return nullptr;
    }
    for (int32_t slot = 0; slot < declaring->vtableCount; ++slot)
        if (declaring->vtable[slot].method == method)
            return slot < own->vtableCount ? own->vtable[slot].method : nullptr;
    return method;
}

bool ClassHasAttribute(ManagedClassRecord* klass, ManagedClassRecord* attributeClass)
{
    return klass != nullptr && ListHasAttribute(klass->customAttributes, klass->customAttributeCount, attributeClass);
}

bool FieldHasAttribute(const FieldRecord* field, ManagedClassRecord* attributeClass)
{
    return field != nullptr && ListHasAttribute(field->customAttributes, field->customAttributeCount, attributeClass);
}

bool MethodHasAttribute(const MethodRecord* method, ManagedClassRecord* attributeClass)
{
    return method != nullptr && ListHasAttribute(method->customAttributes, method->customAttributeCount, attributeClass);
}

bool ClassIsSubclassOf(ManagedClassRecord* klass, ManagedClassRecord* other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    if (klass == other)
        return true;
    EnsureClassLayout(klass);
    EnsureClassLayout(other);
    if (other->IsInterface())
    {
        for (int32_t i = 0; i < klass->interfaceCount; ++i)
            if (klass->interfaces[i] == other)
                return true;
        return false;
    }
    return klass->depth >= other->depth && klass->hierarchy[other->depth - 1] == other;
}

uint32_t ClassGetArrayElementSize(ManagedClassRecord* klass)
{
    return klass->IsValueType() ? klass->valueSize : static_cast<uint32_t>(sizeof(void*));
}

char* ClassGetFullName(ManagedClassRecord* klass)
{
    std::string name;
    if (klass != nullptr)
        AppendFullName(name, klass);
    return CopyText(name);
}

std::string ClassFullName(ManagedClassRecord* klass)
{
    std::string name;
    if (klass != nullptr)
        AppendFullName(name, klass);
    return name;
}

void EnsureClassLayout(ManagedClassRecord* klass)
{
    if (klass->HasFlag(kClassLayoutDone))
        return;
    Mutex::AutoLock lock(ManagedRuntimeInternal::ClassLayoutLock());
    if (klass->HasFlag(kClassLayoutDone))
        return;
    LayOut(klass);
}

ManagedClassRecord* ArrayClassOf(ManagedClassRecord* elementClass)
{
    ManagedClassRecord* existing = elementClass->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    EnsureClassLayout(elementClass);
    Mutex::AutoLock lock(ManagedRuntimeInternal::ClassLayoutLock());
    existing = elementClass->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    ManagedClassRecord* klass = NewRuntimeClassRecord();
    klass->name = CopyText(std::string(elementClass->name) + "[]");
    klass->namespaze = elementClass->namespaze;
    klass->elementClass = elementClass;
    klass->parent = &Array_Class;
    klass->image = elementClass->image;
    klass->typeCode = kTypeSzArray;
    klass->typeAttributes = kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable;
    klass->instanceSize = static_cast<uint32_t>(sizeof(ManagedArray));
    klass->elementSize = ClassGetArrayElementSize(elementClass);
    klass->flags.store(kClassArray | kClassSealed, std::memory_order_relaxed);
    LayOut(klass);
    elementClass->arrayClass.store(klass, std::memory_order_release);
    return klass;
}

ManagedClassRecord* MakeGenericClass(ManagedClassRecord* definition, ManagedClassRecord* const* arguments, int32_t count)
{
    if (definition == nullptr || !definition->HasFlag(kClassGenericDefinition) || count != definition->genericArgumentCount)
        return nullptr;
    auto matches = [&](ManagedClassRecord* instance) {
        for (int32_t i = 0; i < count; ++i)
            if (instance->genericArguments[i] != arguments[i])
                return false;
        return true;
    };
    for (ManagedClassRecord* instance = definition->firstGenericInstance.load(std::memory_order_acquire); instance != nullptr;
         instance = instance->nextGenericInstance)
        if (matches(instance))
            return instance;

    for (int32_t i = 0; i < count; ++i)
        EnsureClassLayout(arguments[i]);
    EnsureClassLayout(definition);
    Mutex::AutoLock lock(ManagedRuntimeInternal::ClassLayoutLock());
    for (ManagedClassRecord* instance = definition->firstGenericInstance.load(std::memory_order_acquire); instance != nullptr;
         instance = instance->nextGenericInstance)
        if (matches(instance))
            return instance;

    ManagedClassRecord* klass = NewRuntimeClassRecord();
    klass->name = definition->name;
    klass->namespaze = definition->namespaze;
    klass->elementClass = klass;
    klass->parent = definition->parent;
    klass->image = definition->image;
    klass->typeCode = definition->IsValueType() ? kTypeValueType : kTypeGenericInst;
    klass->typeAttributes = definition->typeAttributes;
    klass->instanceSize = definition->instanceSize;
    klass->valueSize = definition->valueSize;
    klass->valueAlignment = definition->valueAlignment;
    klass->staticSize = definition->staticSize;
    klass->methods = definition->methods;
    klass->methodCount = definition->methodCount;
    klass->customAttributes = definition->customAttributes;
    klass->customAttributeCount = definition->customAttributeCount;
    klass->customAttributeData = definition->customAttributeData;
    klass->staticConstructor = definition->staticConstructor;
    klass->underlyingClass = definition->underlyingClass;
    klass->genericDefinition = definition;
    klass->genericArgumentCount = count;
    klass->genericArguments = static_cast<ManagedClassRecord**>(VEXEL_MALLOC(kMemMono, sizeof(ManagedClassRecord*) * count));
    std::copy(arguments, arguments + count, klass->genericArguments);
    *klass->definition = *definition->definition;
    uint32_t keep = kClassValueType | kClassInterface | kClassSealed | kClassAbstract | kClassNullable | kClassHasStaticConstructor |
                    kClassHasFinalizer | kClassDelegate;
    uint32_t variant = definition->genericVariance != nullptr && (definition->IsInterface() || definition->HasFlag(kClassDelegate)) ? kClassVariant : 0u;
    klass->flags.store((definition->flags.load(std::memory_order_relaxed) & keep) | kClassGenericInstance | variant, std::memory_order_relaxed);

    for (int32_t i = 0; i < definition->fieldCount; ++i)
    {
        FieldRecord field = definition->fields[i];
        field.declaringClass = klass;
        if (field.genericArgument >= 0 && field.genericArgument < count)
        {
            ManagedClassRecord* argument = arguments[field.genericArgument];
            field.fieldClass = field.genericArgumentArray ? ArrayClassOf(argument) : argument;
            field.typeCode = field.genericArgumentArray ? kTypeSzArray : argument->typeCode;
        }
        AppendToRecordArray(klass->fields, klass->fieldCount, field);
    }
    if (klass->HasFlag(kClassNullable))
    {
        // Nullable<T>: {has value (bool), value (T at its alignment)}.
        ManagedClassRecord* value = arguments[0];
        uint32_t alignment = std::max<uint32_t>(value->valueAlignment, 1);
        klass->underlyingClass = value;
        klass->valueAlignment = alignment;
        klass->valueSize = (alignment + value->valueSize + alignment - 1) / alignment * alignment;
        klass->instanceSize = static_cast<uint32_t>(sizeof(ManagedObjectHeader)) + klass->valueSize;
        for (int32_t i = 0; i < klass->fieldCount; ++i)
            if (klass->fields[i].genericArgument == 0)
                klass->fields[i].offset = static_cast<uint32_t>(sizeof(ManagedObjectHeader)) + alignment;
    }
    LayOut(klass);
    klass->nextGenericInstance = definition->firstGenericInstance.load(std::memory_order_relaxed);
    definition->firstGenericInstance.store(klass, std::memory_order_release);
    return klass;
}

namespace
{
    // Whether source, an instance of the same generic definition as the variant target, may stand
    // for it: each argument the same, or, where the definition declares it, a reference type
    // convertible the declared way (out: source argument to target argument; in: the reverse).
    bool VariantArgumentsAccept(ManagedClassRecord* target, ManagedClassRecord* source)
    {
        if (source->genericDefinition != target->genericDefinition || source->genericArgumentCount != target->genericArgumentCount)
            return false;
        const ManagedGenericVariance* variance = target->genericDefinition->genericVariance;
        for (int32_t i = 0; i < target->genericArgumentCount; ++i)
        {
            ManagedClassRecord* to = target->genericArguments[i];
            ManagedClassRecord* from = source->genericArguments[i];
            if (to == from)
                continue;
            // Variance never converts value types: I<int> is not an I<object>.
            if (to->IsValueType() || from->IsValueType())
                return false;
            if (variance[i] == kVarianceCovariant && IsAssignableFrom(to, from))
                continue;
            if (variance[i] == kVarianceContravariant && IsAssignableFrom(from, to))
                continue;
            return false;
        }
        return true;
    }

    bool VariantAssignable(ManagedClassRecord* target, ManagedClassRecord* source)
    {
        if (source->HasFlag(kClassGenericInstance) && VariantArgumentsAccept(target, source))
            return true;
        if (!target->IsInterface())
            return false;
        for (int32_t i = 0; i < source->interfaceCount; ++i)
        {
            ManagedClassRecord* implemented = source->interfaces[i];
            if (implemented == target || (implemented->HasFlag(kClassGenericInstance) && VariantArgumentsAccept(target, implemented)))
                return true;
        }
        return false;
    }
}

bool IsAssignableFrom(ManagedClassRecord* target, ManagedClassRecord* source)
{
    if (target == source)
        return true;
    if (target == nullptr || source == nullptr)
        return false;
    EnsureClassLayout(target);
    EnsureClassLayout(source);
    if (target == &Object_Class)
        return true;
    if (target->HasFlag(kClassVariant))
        return VariantAssignable(target, source);
    if (target->IsInterface())
        return ClassIsSubclassOf(source, target);
    if (target->HasFlag(kClassArray))
    {
        if (!source->HasFlag(kClassArray))
            return false;
        ManagedClassRecord* targetElement = target->elementClass;
        ManagedClassRecord* sourceElement = source->elementClass;
        if (targetElement->IsValueType() || sourceElement->IsValueType())
            return targetElement == sourceElement;
        return IsAssignableFrom(targetElement, sourceElement);
    }
    return source->depth >= target->depth && source->hierarchy[target->depth - 1] == target;
}

ManagedObjectHeader* IsInstanceOfClass(ManagedObjectHeader* object, ManagedClassRecord* klass)
{
    if (object == nullptr)
        return nullptr;
    return IsAssignableFrom(klass, object->klass) ? object : nullptr;
}

char* CastFailureMessage(ManagedClassRecord* source, ManagedClassRecord* target)
{
    std::string text = "Unable to cast object of type '";
    AppendFullName(text, source);
    text += "' to type '";
    AppendFullName(text, target);
    text += "'.";
    return CopyText(text);
}

ManagedObjectHeader* NewManagedObject(ManagedClassRecord* klass)
{
    EnsureClassLayout(klass);
    void* memory = GCAllocate(klass->instanceSize, klass->HasFlag(kClassHasReferences));
    ManagedObjectHeader* object = static_cast<ManagedObjectHeader*>(memory);
    object->klass = klass;
    if (klass->HasFlag(kClassHasFinalizer))
        GCRegisterFinalizer(object);
    StaticConstructorGuard(klass);
    return object;
}

ManagedArray* NewManagedArray(ManagedClassRecord* arrayClass, int32_t length)
{
    EnsureClassLayout(arrayClass);
    if (length < 0)
        RaiseManagedException(GetOverflowException("Arithmetic operation resulted in an overflow."));
    size_t size = sizeof(ManagedArray) + static_cast<size_t>(length) * arrayClass->elementSize;
    ManagedArray* array = static_cast<ManagedArray*>(GCAllocate(size, arrayClass->HasFlag(kClassHasReferences)));
    array->klass = arrayClass;
    array->bounds = nullptr;
    array->length = static_cast<uintptr_t>(length);
    return array;
}

ManagedObjectHeader* BoxValue(ManagedClassRecord* klass, const void* value)
{
    EnsureClassLayout(klass);
    if (!klass->IsValueType())
        return *static_cast<ManagedObjectHeader* const*>(value);
    if (klass->HasFlag(kClassNullable))
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(value);
        if (bytes[0] == 0)
            return nullptr;
        return BoxValue(klass->underlyingClass, bytes + klass->valueAlignment);
    }
    ManagedObjectHeader* box = NewManagedObject(klass);
    std::memcpy(UnboxValue(box), value, klass->valueSize);
    return box;
}

void RunClassConstructor(ManagedClassRecord* klass)
{
    if (!klass->HasFlag(kClassHasStaticConstructor) || klass->cctorFinished.load(std::memory_order_acquire) != 0)
        return;
    // The static block must exist before the constructor writes it.
    EnsureClassLayout(klass);
    Mutex& lock = ManagedRuntimeInternal::ClassInitLock();
    lock.Lock();
    if (klass->cctorFinished.load(std::memory_order_acquire) != 0)
    {
        lock.Unlock();
        return;
    }
    if (klass->cctorStarted.load(std::memory_order_acquire) != 0)
    {
        lock.Unlock();
        // The running thread itself passes through; any other thread waits for the end.
        if (klass->cctorThread.load(std::memory_order_acquire) == CurrentThreadWord())
            return;
        while (klass->cctorFinished.load(std::memory_order_acquire) == 0)
            sched_yield();
        return;
    }
    klass->cctorThread.store(CurrentThreadWord(), std::memory_order_release);
    klass->cctorStarted.store(1, std::memory_order_release);
    lock.Unlock();

    ManagedException* raised = nullptr;
    try
    {
        const MethodRecord* cctor = klass->staticConstructor;
        void* code = GetMethodCode(cctor);
        reinterpret_cast<void (*)(void*, const MethodRecord*)>(code)(nullptr, cctor);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        raised = wrapper.exception;
    }
    klass->cctorThread.store(0, std::memory_order_release);
    klass->cctorFinished.store(1, std::memory_order_release);
    if (raised != nullptr)
    {
        std::string name;
        AppendFullName(name, klass);
        std::string message = FormatString("The type initializer for '%s' threw an exception.", name.c_str());
        RaiseManagedException(GetTypeInitializationException(message.c_str(), raised));
    }
}

ManagedObjectHeader* TypeFromHandle(ManagedClassRecord* klass)
{
    if (klass == nullptr)
        return nullptr;
    ManagedObjectHeader* type = klass->systemType.load(std::memory_order_acquire);
    if (type != nullptr)
        return type;
    ManagedSystemType* created = reinterpret_cast<ManagedSystemType*>(NewManagedObject(&Type_Class));
    created->typeHandle = klass;
    if (klass->systemType.compare_exchange_strong(type, created, std::memory_order_acq_rel, std::memory_order_acquire))
        return created;
    return type;
}

ManagedClassRecord* ClassFromSystemType(ManagedObjectHeader* type)
{
    if (type == nullptr || !ClassIsSubclassOf(type->klass, &Type_Class))
        return nullptr;
    return static_cast<ManagedSystemType*>(type)->typeHandle;
}

void* GetMethodCode(const MethodRecord* method)
{
    if (method != nullptr && method->code != nullptr)
        return method->code;
    std::string name;
    if (method != nullptr && method->declaringClass != nullptr)
    {
        AppendFullName(name, method->declaringClass);
        name += "::";
    }
    name += method != nullptr && method->name != nullptr ? method->name : "(null)";
    std::string message = FormatString("Attempting to call method '%s' for which no ahead of time (AOT) code was generated.", name.c_str());
    RaiseManagedException(GetExecutionEngineException(message.c_str()));
}

void FreeNative(void* pointer)
{
    if (pointer != nullptr)
        VEXEL_FREE(kMemMono, pointer);
}

void MemoryBarrier()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

namespace
{
    std::atomic<uint64_t> s_InvocationCount{0};
}

uint64_t ManagedRuntimeGetInvocationCount() { return s_InvocationCount.load(std::memory_order_relaxed); }

ManagedObjectHeader* InvokeMethod(const MethodRecord* method, void* target, void** arguments, ManagedException** exception)
{
    s_InvocationCount.fetch_add(1, std::memory_order_relaxed);
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        GetMethodCode(method);
        if (method->invoker == nullptr)
            RaiseManagedException(GetExecutionEngineException("The method has no invoker."));
        if (method->declaringClass != nullptr)
            StaticConstructorGuard(method->declaringClass);
        return method->invoker(method, target, arguments);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        if (exception != nullptr)
            *exception = wrapper.exception;
        else
            ManagedRuntimeInternal::ReportUnhandledException(wrapper.exception);
        return nullptr;
    }
}

void RunDefaultConstructor(ManagedObjectHeader* object, ManagedException** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    const MethodRecord* ctor = FindMethod(object->klass, ".ctor", 0, kFindMethodInstanceOnly | kFindMethodThisClassOnly);
    if (ctor != nullptr)
        InvokeMethod(ctor, object, nullptr, exception);
}
