#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include <map>
#include <memory>

struct ObjCMethod
{
    std::string selector;
    IMP implementation;
    std::string types;
};

struct ObjCClass
{
    std::string name;
    ObjCClass* superclass;
    std::map<std::string, std::unique_ptr<ObjCMethod>> methods;
    ObjCAllocator allocator = nullptr;
};

namespace
{
    std::map<std::string, std::unique_ptr<ObjCClass>>& Classes()
    {
        static std::map<std::string, std::unique_ptr<ObjCClass>> classes;
        return classes;
    }

    ObjCMethod* OwnMethod(const ObjCClass* cls, const char* selector)
    {
        auto found = cls->methods.find(selector);
        return found != cls->methods.end() ? found->second.get() : nullptr;
    }
}

ObjCClass* ObjCRegisterClass(const char* name, ObjCClass* superclass)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    std::unique_ptr<ObjCClass>& slot = Classes()[name];
    if (slot == nullptr)
        slot.reset(new ObjCClass{name, superclass, {}});
    return slot.get();
}

ObjCClass* ObjCGetClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = Classes().find(name);
    return found != Classes().end() ? found->second.get() : nullptr;
}

const char* ObjCClassGetName(const ObjCClass* cls) { return cls != nullptr ? cls->name.c_str() : nullptr; }
ObjCClass* ObjCClassGetSuperclass(const ObjCClass* cls) { return cls != nullptr ? cls->superclass : nullptr; }

ObjCMethod* ObjCClassGetInstanceMethod(ObjCClass* cls, const char* selector)
{
    if (selector == nullptr)
        return nullptr;
    for (ObjCClass* current = cls; current != nullptr; current = current->superclass)
        if (ObjCMethod* method = OwnMethod(current, selector))
            return method;
    return nullptr;
}

bool ObjCClassAddMethod(ObjCClass* cls, const char* selector, IMP implementation, const char* types)
{
    if (cls == nullptr || selector == nullptr || OwnMethod(cls, selector) != nullptr)
        return false;
    cls->methods[selector].reset(new ObjCMethod{selector, implementation, types != nullptr ? types : ""});
    return true;
}

IMP ObjCClassReplaceMethod(ObjCClass* cls, const char* selector, IMP implementation, const char* types)
{
    if (cls == nullptr || selector == nullptr)
        return nullptr;
    if (ObjCMethod* own = OwnMethod(cls, selector))
    {
        IMP previous = own->implementation;
        own->implementation = implementation;
        return previous;
    }
    ObjCClassAddMethod(cls, selector, implementation, types);
    return nullptr;
}

bool ObjCClassHasOwnMethod(const ObjCClass* cls, const char* selector)
{
    return cls != nullptr && selector != nullptr && OwnMethod(cls, selector) != nullptr;
}

IMP ObjCMethodGetImplementation(const ObjCMethod* method) { return method != nullptr ? method->implementation : nullptr; }
const char* ObjCMethodGetTypeEncoding(const ObjCMethod* method) { return method != nullptr ? method->types.c_str() : nullptr; }

IMP ObjCClassLookupImplementation(ObjCClass* cls, const char* selector)
{
    return ObjCMethodGetImplementation(ObjCClassGetInstanceMethod(cls, selector));
}

void ObjCClassSetAllocator(ObjCClass* cls, ObjCAllocator allocator)
{
    if (cls != nullptr)
        cls->allocator = allocator;
}

void* ObjCClassCreateInstance(ObjCClass* cls) { return cls != nullptr && cls->allocator != nullptr ? cls->allocator() : nullptr; }

bool ObjCClassIsSubclassOf(const ObjCClass* cls, const ObjCClass* ancestor)
{
    for (; cls != nullptr; cls = cls->superclass)
        if (cls == ancestor)
            return true;
    return false;
}

void ObjCRuntimeResetForTests() { Classes().clear(); }
