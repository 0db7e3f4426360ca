// The fixed-length array of the animation runtime's records: N elements inline, no stored length.
// Its serialized form carries a count all the same, which writers set to N.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kinetra
{
template<class T, uint32_t N>
struct staticvector
{
    typedef T value_type;
    static constexpr uint32_t kCapacity = N;

    T m_Data[N]{};

    static constexpr uint32_t size() { return N; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + N; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + N; }
};
}
