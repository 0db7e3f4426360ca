// NativeMessage: a request from native code outside the engine to call a named script method on
// a named game object with one argument. Messages own deep copies of their texts and arguments.
#pragma once
#include <cstdint>

// A length and a NUL-terminated heap copy (label MessageLoop); null characters for a null source
// and for a copy of length 0.
class NativeCountedString
{
public:
    NativeCountedString() = default;
    explicit NativeCountedString(const char* text);
    NativeCountedString(const char* text, int32_t length);
    NativeCountedString(const NativeCountedString& other);
    NativeCountedString& operator=(const NativeCountedString& other);
    ~NativeCountedString();

    int32_t Length() const { return m_Length; }
    const char* Chars() const { return m_Chars; }

private:
    void Assign(const char* text, int32_t length);
    void Release();

    int32_t m_Length = 0;
    char* m_Chars = nullptr;
};

enum NativeMessageArgumentType : int32_t
{
    kNativeArgumentNone = 1,
    kNativeArgumentInteger = 2,
    kNativeArgumentFloat = 3,
    kNativeArgumentText = 4,
    kNativeArgumentArray = 5
};

class NativeMessageArgument
{
public:
    NativeMessageArgument() = default;
    NativeMessageArgument(const NativeMessageArgument& other);
    NativeMessageArgument& operator=(const NativeMessageArgument& other);
    ~NativeMessageArgument();

    // Turns the argument into an array of `count` arguments of type none (false when the
    // elements cannot be allocated; the argument is then an empty array).
    bool MakeArray(int32_t count);
    int32_t GetArrayCount() const { return m_ArrayCount; }
    NativeMessageArgument& GetArrayElement(int32_t index) { return m_Array[index]; }
    const NativeMessageArgument& GetArrayElement(int32_t index) const { return m_Array[index]; }

    int32_t type = kNativeArgumentNone;
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    NativeCountedString text;

private:
    void ReleaseArray();
    void CopyArrayFrom(const NativeMessageArgument& other);

    int32_t m_ArrayCount = 0;
    NativeMessageArgument* m_Array = nullptr;
};

struct NativeMessage
{
    NativeCountedString objectName;
    NativeCountedString methodName;
    NativeMessageArgument argument;
};

// Builds the script objects of a conversion; the scripting layer supplies one over its runtime.
// Results are opaque script object pointers, null for "no object".
class NativeMessageArgumentFactory
{
public:
    virtual ~NativeMessageArgumentFactory() {}
    virtual void* NewInteger(int32_t value) = 0;
    virtual void* NewFloat(float value) = 0;
    virtual void* NewString(const char* text, int32_t length) = 0;
    virtual void* NewObjectArray(int32_t count) = 0;
    virtual void SetArrayElement(void* array, int32_t index, void* element) = 0;
};

// Arguments nested deeper than this convert to null.
enum { kMaxNativeArgumentNesting = 10 };

// Integer and float become boxed values, text a string (null text: empty), an array an object
// array of the converted elements; type none and unknown types give null.
void* ConvertNativeMessageArgument(const NativeMessageArgument& argument, NativeMessageArgumentFactory& factory);
