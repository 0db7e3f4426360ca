// A reading transfer over named values, for stored layouts of other versions and lengths than the
// current ones: each field takes the value stored under its name, when there is one.
#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"

class NamedValueReader : public TransferBase
{
public:
    explicit NamedValueReader(int storedVersion) : TransferBase(kTransferSkipHierarchyReferences), m_Version(storedVersion) {}
    static constexpr bool IsReading() { return true; }

    void SetVersion(int version) { m_Current = version; }
    bool IsOldVersion(int version) const { return m_Version == version && m_Version != m_Current; }
    bool IsVersionSmallerOrEqual(int version) const { return m_Version <= version; }
    bool IsCurrentVersion() const { return m_Version == m_Current; }

    std::map<std::string, double> numbers;
    std::map<std::string, Vector3f> vectors;
    std::map<std::string, std::vector<uint32_t>> words;
    std::vector<std::string> visited;

    template<class T> void Transfer(T& value, const char* name, int = 0)
    {
        visited.push_back(name);
        if constexpr (std::is_arithmetic_v<T>)
        {
            if (numbers.count(name) != 0)
                value = T(numbers[name]);
        }
        else if constexpr (std::is_same_v<T, Vector3f>)
        {
            if (vectors.count(name) != 0)
                value = vectors[name];
        }
        else if constexpr (std::is_same_v<T, Vector2f>)
        {
            if (vectors.count(name) != 0)
                value = Vector2f(vectors[name].x, vectors[name].y);
        }
        else if constexpr (std::is_same_v<T, std::vector<uint32_t>>)
        {
            if (words.count(name) != 0)
                value = words[name];
        }
        else if constexpr (std::is_same_v<T, dynamic_array<uint32_t>>)
        {
            if (words.count(name) != 0)
                value.assign(words[name].data(), words[name].data() + words[name].size());
        }
    }

private:
    int m_Version;
    int m_Current = 0;
};
