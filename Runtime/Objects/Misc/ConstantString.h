// A shared immutable string: either a pointer into the common string table (never counted or
// freed) or into a heap block whose reference count is changed atomically, so copies may be made
// on loading threads.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Foundation/Strings/EngineString.h"

class ConstantString
{
public:
    ConstantString();
    ConstantString(const char* text, MemoryLabel label) : ConstantString() { Set(text, label); }
    ConstantString(const ConstantString& other) : ConstantString() { CopyFrom(other); }
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    void Set(const char* text, MemoryLabel label);
    void CopyFrom(const ConstantString& other);

    const char* c_str() const { return m_Text; }
    bool empty() const { return m_Text[0] == '\0'; }
    bool operator==(const char* text) const;
    bool operator==(const ConstantString& other) const;
    // True when the text lives in the common string table.
    bool IsCommon() const;
    // The reference count of a heap text (0 for a common one).
    int GetRefCount() const;

private:
    void Release();

    const char* m_Text;
};
