#include "Runtime/Objects/Misc/ConstantString.h"
#include <atomic>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Misc/CommonString.h"

// A heap text is preceded by one 32-bit header: count in the low 16 bits, label in the high 16.
// The block is aligned 16 and the text starts 4 bytes into it.
namespace
{
    enum { kHeaderSize = 4 };
    std::atomic<uint32_t>* HeaderOf(const char* text)
    {
        return reinterpret_cast<std::atomic<uint32_t>*>(const_cast<char*>(text) - kHeaderSize);
    }
    static_assert(sizeof(std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free, "header is one word");
}

ConstantString::ConstantString() : m_Text(CommonString::GetEmptyString()) {}
ConstantString::~ConstantString() { Release(); }

bool ConstantString::IsCommon() const { return CommonString::IsInBuffer(m_Text); }

int ConstantString::GetRefCount() const
{
    return IsCommon() ? 0 : int(HeaderOf(m_Text)->load(std::memory_order_relaxed) & 0xFFFFu);
}

void ConstantString::Release()
{
    if (!IsCommon())
    {
        std::atomic<uint32_t>* header = HeaderOf(m_Text);
        // Count in the low half: subtracting 1 never borrows from the label while the count is > 0.
        uint32_t before = header->fetch_sub(1, std::memory_order_acq_rel);
        if ((before & 0xFFFFu) == 1)
            FreeWithLabel(header, MemoryLabel(before >> 16));
    }
    m_Text = CommonString::GetEmptyString();
}

void ConstantString::Set(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr)
        return;
    if (const char* common = CommonString::Find(text))
    {
        m_Text = common;
        return;
    }
    size_t length = std::strlen(text);
    char* block = static_cast<char*>(AllocateWithLabel(length + kHeaderSize + 1, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return;
    new (block) std::atomic<uint32_t>(1u | (uint32_t(label) << 16));
    std::memcpy(block + kHeaderSize, text, length + 1);
    m_Text = block + kHeaderSize;
}

void ConstantString::CopyFrom(const ConstantString& other)
{
    if (&other == this)
        return;
    const char* text = other.m_Text;
    if (!CommonString::IsInBuffer(text))
    {
        // The count is 16 bits: a text shared by 65535 holders gets a copy of its own instead of
        // overflowing into the label.
        std::atomic<uint32_t>* header = HeaderOf(text);
        uint32_t value = header->load(std::memory_order_relaxed);
        for (;;)
        {
            if ((value & 0xFFFFu) == 0xFFFFu)
            {
                // other keeps the text alive while Set releases ours.
                Set(text, MemoryLabel(value >> 16));
                return;
            }
            if (header->compare_exchange_weak(value, value + 1, std::memory_order_relaxed))
                break;
        }
    }
    Release();
    m_Text = text;
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    CopyFrom(other);
    return *this;
}

bool ConstantString::operator==(const char* text) const { return text != nullptr && std::strcmp(m_Text, text) == 0; }
bool ConstantString::operator==(const ConstantString& other) const { return m_Text == other.m_Text || std::strcmp(m_Text, other.m_Text) == 0; }
