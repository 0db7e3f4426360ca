// A reading backend for tests that gives every field it visits a fresh value unlike its default:
// numbers count up from 1000, bools are inverted, strings name their position and arrays get two
// elements. Objects filled this way show, in a round trip, any field a backend drops.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"

class FillingTransfer : public TransferBase
{
public:
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsReadingPPtr() { return true; }

    template<class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferFlags) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char*, TransferMetaFlags flags = kNoTransferFlags) { Transfer(data, name, flags); }

    void TransferBasicData(bool& data) { data = !data; }
    template<class T>
    void TransferBasicData(T& data) { data = T(m_Next++); }

    template<class Char, class Traits, class Allocator>
    void TransferString(std::basic_string<Char, Traits, Allocator>& data)
    {
        const std::string text = "text " + std::to_string(m_Next++);
        data.assign(text.c_str(), text.size());
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferFlags)
    {
        SerializeArrayTraits<Container>::ResizeForRead(data, 2, m_MemoryLabel);
        for (auto& element : data)
            Transfer(element, "data");
    }

    int32_t Next() const { return m_Next; }

private:
    int32_t m_Next = 1000;
};
