// The class registry: class records by id and by name, per-class lifecycle callbacks, and the
// precomputed derivation bit table.
#include <cstring>
#include <map>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
    struct CStringLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    struct ClassCallbacks
    {
        void (*registerFn)();
        void (*initFn)();
        void (*postInitFn)();
        void (*cleanupFn)();
    };

    constexpr int kBitsPerWord = 32;
    constexpr int kDerivationWords = (int(Object::kMaxClassID) * int(Object::kMaxClassID) + kBitsPerWord - 1) / kBitsPerWord;

    struct ClassRegistryState
    {
        std::map<int, ClassInfo, std::less<int>, StlLabelAllocator<std::pair<const int, ClassInfo>, kMemBaseObject>> classes;
        std::map<const char*, int, CStringLess, StlLabelAllocator<std::pair<const char* const, int>, kMemBaseObject>> names;
        dynamic_array<uint32_t> registeredBits{kMemBaseObject};
        dynamic_array<uint32_t> derivationBits{kMemBaseObject};
    };

    RuntimeStatic<ClassRegistryState> s_Registry(kMemBaseObject, 16, "", "ClassRegistry", kRuntimeStaticCreateOnInit, 0);
    // Created on first use and freed by CleanupAllClasses.
    dynamic_array<ClassCallbacks>* s_ClassCallbacks = nullptr;

    ClassRegistryState& Registry()
    {
        if (s_Registry.Get() == nullptr)
            s_Registry.Create();
        return *s_Registry.Get();
    }

    bool TestBit(const dynamic_array<uint32_t>& bits, size_t bit)
    {
        size_t word = bit / kBitsPerWord;
        return word < bits.size() && (bits[word] & (1u << (bit % kBitsPerWord))) != 0;
    }

    void AssignBit(dynamic_array<uint32_t>& bits, size_t bit, bool value)
    {
        uint32_t mask = 1u << (bit % kBitsPerWord);
        uint32_t& word = bits[bit / kBitsPerWord];
        word = value ? (word | mask) : (word & ~mask);
    }

    // Each walk re-reads the table size after every call, so classes registered by a callback are
    // seen by the same walk.
    template<class Select>
    void RunClassCallbacks(Select select)
    {
        for (size_t i = 0; s_ClassCallbacks != nullptr && i < s_ClassCallbacks->size(); ++i)
        {
            void (*callback)() = select((*s_ClassCallbacks)[i]);
            if (callback != nullptr)
                callback();
        }
    }
}

void Object::RegisterClass()
{
    Object::RegisterClass(kClassID, kClassID_None, "Object", int(sizeof(Object)), nullptr, true);
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory, bool isAbstract)
{
    ClassRegistryState& registry = Registry();
    if (registry.classes.find(classID) != registry.classes.end())
        return;
    if (classID < 0 || classID >= kMaxClassID)
    {
        ErrorString(FormatString("Class %s has class id %d outside 0-%d", name, classID, kMaxClassID - 1).c_str());
        return;
    }
    ClassInfo info;
    info.base = nullptr;
    auto base = registry.classes.find(baseClassID);
    if (base != registry.classes.end())
        info.base = &base->second;
    info.factory = factory;
    info.classID = classID;
    info.name = name;
    info.size = size;
    info.isAbstract = isAbstract;
    registry.classes.insert(std::make_pair(classID, info));
    registry.names.insert(std::make_pair(name, classID));
}

const ClassInfo* Object::FindClassInfo(int classID)
{
    if (s_Registry.Get() == nullptr)
        return nullptr;
    auto it = s_Registry.Get()->classes.find(classID);
    return it == s_Registry.Get()->classes.end() ? nullptr : &it->second;
}

void RegisterClassCallbacks(int classID, void (*registerFn)(), void (*initFn)(), void (*postInitFn)(), void (*cleanupFn)())
{
    if (classID < 0)
        return;
    if (s_ClassCallbacks == nullptr)
        s_ClassCallbacks = VEXEL_NEW(dynamic_array<ClassCallbacks>, kMemBaseObject, kMemBaseObject);
    if (s_ClassCallbacks == nullptr)
        return;
    if (s_ClassCallbacks->size() < size_t(classID) + 1)
        s_ClassCallbacks->resize_initialized(size_t(classID) + 1, ClassCallbacks{nullptr, nullptr, nullptr, nullptr});
    if (s_ClassCallbacks->size() < size_t(classID) + 1)
        return;
    ClassCallbacks& slot = (*s_ClassCallbacks)[classID];
    if (slot.registerFn != nullptr || slot.initFn != nullptr || slot.postInitFn != nullptr || slot.cleanupFn != nullptr)
    {
        std::string message = FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID);
        EmitLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError | kLogModeFatal | kLogModeReportBug, 0, 0, 0);
    }
    slot = ClassCallbacks{registerFn, initFn, postInitFn, cleanupFn};
}

void Object::InitializeAllClasses()
{
    Object::RegisterClass();
    RunClassCallbacks([](const ClassCallbacks& c) { return c.registerFn; });

    ClassRegistryState& registry = Registry();
    registry.registeredBits.resize_initialized(size_t(kMaxClassID + int(kBitsPerWord) - 1) / kBitsPerWord, 0);
    registry.derivationBits.resize_initialized(kDerivationWords, 0);
    for (int i = 0; i < kMaxClassID; ++i)
    {
        const ClassInfo* derived = FindClassInfo(i);
        AssignBit(registry.registeredBits, size_t(i), derived != nullptr);
        for (int j = 0; j < kMaxClassID; ++j)
        {
            bool isBase = false;
            if (derived != nullptr)
                for (const ClassInfo* c = derived; c != nullptr; c = c->base)
                    if (c->classID == j) { isBase = true; break; }
            AssignBit(registry.derivationBits, size_t(i) * kMaxClassID + size_t(j), isBase);
        }
    }
}

void Object::CallInitializeClassCallbacks() { RunClassCallbacks([](const ClassCallbacks& c) { return c.initFn; }); }
void Object::CallPostInitializeClassCallbacks() { RunClassCallbacks([](const ClassCallbacks& c) { return c.postInitFn; }); }

void Object::CleanupAllClasses()
{
    RunClassCallbacks([](const ClassCallbacks& c) { return c.cleanupFn; });
    VEXEL_DELETE(s_ClassCallbacks, kMemBaseObject);
    s_ClassCallbacks = nullptr;
}

bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
{
    if (derivedClassID < 0 || baseClassID < 0 || derivedClassID >= Object::kMaxClassID || baseClassID >= Object::kMaxClassID)
        return false;
    ClassRegistryState* registry = s_Registry.Get();
    return registry != nullptr && TestBit(registry->derivationBits, size_t(derivedClassID) * Object::kMaxClassID + size_t(baseClassID));
}

void Object::FindAllDerivedClasses(int baseClassID, dynamic_array<int>& outClassIDs, bool onlyNonAbstract)
{
    if (s_Registry.Get() == nullptr)
        return;
    for (const auto& entry : s_Registry.Get()->classes)
    {
        if (onlyNonAbstract && entry.second.isAbstract)
            continue;
        if (IsDerivedFromClassID(entry.first, baseClassID))
            outClassIDs.push_back(entry.first);
    }
}

const char* ClassIDToString(int classID)
{
    const ClassInfo* info = Object::FindClassInfo(classID);
    return info != nullptr ? info->name : "";
}

int StringToClassID(const char* name)
{
    if (name == nullptr || s_Registry.Get() == nullptr)
        return -1;
    auto it = s_Registry.Get()->names.find(name);
    return it == s_Registry.Get()->names.end() ? -1 : it->second;
}

int GetSuperClassID(int classID)
{
    const ClassInfo* info = Object::FindClassInfo(classID);
    return info != nullptr && info->base != nullptr ? info->base->classID : 0;
}
