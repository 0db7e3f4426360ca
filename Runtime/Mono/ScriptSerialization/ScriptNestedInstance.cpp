#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    ScriptTransferRunState StateOf(const ScriptInstanceRef& place)
    {
        ScriptTransferRunState state = {};
        state.isObject = place.isObject;
        state.instance = place.instance;
        state.klass = place.klass;
        return state;
    }

    ScriptingObject NewConstructed(ScriptingClassPtr klass)
    {
        ScriptingObject object = ScriptingObjectNew(klass);
        if (object != nullptr)
            ScriptingRunConstructorAndLog(object);
        return object;
    }

    // The commands after the cursor's current one, at most count of them (never past the end).
    ScriptTransferCursor SubRange(const ScriptTransferCursor& outer, int32_t count)
    {
        const int32_t available = static_cast<int32_t>(outer.end - (outer.current + 1));
        const int32_t n = count < 0 ? 0 : (count > available ? available : count);
        const ScriptTransferCommand* first = outer.current + 1;
        return ScriptTransferCursor{first, first, first + n, n, n};
    }
}

ScriptInstanceRef GetOrCreateScriptFieldObject(ScriptingFieldPtr field, const ScriptTransferRunState& state, bool store)
{
    if (state.instance == nullptr)
        return ScriptInstanceRef{1, nullptr, nullptr};
    ScriptingObject* slot = static_cast<ScriptingObject*>(ScriptFieldAddress(state, static_cast<int32_t>(ScriptingFieldGetOffset(field))));
    ScriptingClassPtr klass = ScriptingFieldGetTypeClass(field);
    ScriptingObject object = *slot;
    if (object == nullptr)
    {
        object = NewConstructed(klass);
        if (store && object != nullptr)
            *slot = object;
    }
    return ScriptInstanceRef{1, object, klass};
}

ScriptInstanceRef GetNestedScriptInstance(const ScriptFieldCommandData& data, const ScriptTransferRunState& state)
{
    const bool isStructure = data.kindTransferred == kScriptKindValueType;
    if (state.instance != nullptr)
    {
        if (isStructure)
            return ScriptInstanceRef{0, ScriptFieldAddress(state, data.offset), data.klass};
        return GetOrCreateScriptFieldObject(data.field, state, true);
    }
    if (isStructure)
        return ScriptInstanceRef{1, nullptr, data.klass};
    return ScriptInstanceRef{1, ScriptingObjectNew(data.klass), data.klass};
}

void InvokeInternalOnAfterDeserialize(ScriptingObject guiStyle)
{
    ScriptingClassPtr klass = GetScriptGUIStyleClass();
    if (klass == nullptr || guiStyle == nullptr)
        return;
    ScriptingMethodPtr method = ScriptingClassGetMethod(klass, "InternalOnAfterDeserialize");
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = guiStyle;
    invocation.Invoke();
}

ScriptArrayFieldAccessor::ScriptArrayFieldAccessor(ScriptingFieldPtr field, const ScriptTransferRunState& state)
{
    if (field == nullptr)
        return;
    if (ScriptingFieldGetTypeKind(field) == kScriptKindArray)
    {
        m_IsArray = true;
        m_ItemsField = field;
        m_ItemsPlace = ScriptInstanceRef{state.isObject, state.instance, state.klass};
    }
    else
    {
        ScriptingClassPtr listClass = ScriptingFieldGetTypeClass(field);
        m_ItemsField = listClass != nullptr ? ScriptingGenericListItemsField(listClass) : nullptr;
        if (m_ItemsField == nullptr)
            return;
        ScriptInstanceRef list = GetOrCreateScriptFieldObject(field, state, false);
        m_ItemsPlace = ScriptInstanceRef{1, list.instance, listClass};
        m_ListField = field;
        m_ListPlace = ScriptInstanceRef{state.isObject, state.instance, state.klass};
    }
    ScriptingClassPtr arrayClass = ScriptingFieldGetTypeClass(m_ItemsField);
    m_ElementClass = arrayClass != nullptr ? arrayClass->elementClass : nullptr;
}

ScriptArrayHolder ScriptArrayFieldAccessor::Get() const
{
    if (m_ItemsField == nullptr || m_ItemsPlace.instance == nullptr)
        return ScriptArrayHolder{nullptr, -1};
    const int32_t offset = static_cast<int32_t>(ScriptingFieldGetOffset(m_ItemsField));
    char* address = static_cast<char*>(ScriptFieldAddress(StateOf(m_ItemsPlace), offset));
    ScriptingArrayPtr array = *reinterpret_cast<ScriptingArrayPtr*>(address);
    if (array == nullptr)
        return ScriptArrayHolder{nullptr, -1};
    if (m_IsArray)
        return ScriptArrayHolder{array, GetScriptingArrayLength(array)};
    // The list's count is the int32 right behind its item array; never more than the array holds.
    int32_t count = *reinterpret_cast<int32_t*>(address + sizeof(ScriptingArrayPtr));
    const int32_t length = GetScriptingArrayLength(array);
    if (count < 0 || count > length)
        count = count < 0 ? 0 : length;
    return ScriptArrayHolder{array, count};
}

void ScriptArrayFieldAccessor::Set(const ScriptArrayHolder& holder) const
{
    if (m_ItemsField == nullptr || m_ItemsPlace.instance == nullptr)
        return;
    const int32_t offset = static_cast<int32_t>(ScriptingFieldGetOffset(m_ItemsField));
    char* address = static_cast<char*>(ScriptFieldAddress(StateOf(m_ItemsPlace), offset));
    *reinterpret_cast<ScriptingArrayPtr*>(address) = holder.array;
    if (m_IsArray)
        return;
    *reinterpret_cast<int32_t*>(address + sizeof(ScriptingArrayPtr)) = holder.count < 0 ? 0 : holder.count;
    if (void* listSlot = ScriptFieldAddress(StateOf(m_ListPlace), static_cast<int32_t>(ScriptingFieldGetOffset(m_ListField))))
        *static_cast<ScriptingObject*>(listSlot) = static_cast<ScriptingObject>(m_ItemsPlace.instance);
}

ScriptClassArrayIterator::ScriptClassArrayIterator(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass)
    : m_Array(holder.array), m_Count(holder.count), m_ElementClass(elementClass),
      m_ElementSize(holder.array != nullptr ? ScriptingClassGetElementSize(holder.array->klass) : 0)
{
    if (m_Array == nullptr || m_Count < 0)
        m_Count = 0;
    else if (m_Count > GetScriptingArrayLength(m_Array))
        m_Count = GetScriptingArrayLength(m_Array);
}

bool ScriptClassArrayIterator::Next(ScriptInstanceRef& element)
{
    if (m_Index + 1 >= m_Count)
        return false;
    ++m_Index;
    void* address = ScriptingArrayElementPtr(m_Array, m_Index, m_ElementSize);
    if (m_ElementClass != nullptr && ScriptingClassIsValueType(m_ElementClass))
    {
        element = ScriptInstanceRef{0, address, m_ElementClass};
        return true;
    }
    ScriptingObject object = *static_cast<ScriptingObject*>(address);
    if (object == nullptr)
    {
        object = NewConstructed(m_ElementClass);
        if (object != nullptr)
            ScriptingArraySetRef(m_Array, m_Index, object);
    }
    element = ScriptInstanceRef{1, object, m_ElementClass};
    return true;
}

void RunScriptClassArrayElements(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t count, ScriptTransferRunState& state)
{
    RunScriptClassArrayElements(holder, elementClass, count, state, ScriptClassElementSteps{nullptr, nullptr});
}

void RunScriptClassArrayElements(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t count, ScriptTransferRunState& state,
                                 const ScriptClassElementSteps& steps)
{
    ScriptTransferCursor& outer = *state.cursor;
    const ScriptTransferCursor range = SubRange(outer, count);
    ScriptClassArrayIterator elements(holder, elementClass);
    ScriptInstanceRef element;
    while (elements.Next(element))
    {
        if (steps.enter != nullptr && !steps.enter(state.backend))
            continue;
        ScriptTransferCursor cursor = range;
        ScriptTransferRunState elementState = StateOf(element);
        RunScriptTransferCommandRange(cursor, state.backend, elementState);
        if (steps.leave != nullptr)
            steps.leave(state.backend);
    }
    outer.next = range.end;
}

void SkipScriptNestedCommands(int32_t count, ScriptTransferRunState& state)
{
    state.cursor->next = SubRange(*state.cursor, count).end;
}

void RunScriptNestedCommands(const ScriptInstanceRef& nested, int32_t count, ScriptTransferRunState& state)
{
    ScriptTransferCursor& outer = *state.cursor;
    ScriptTransferCursor cursor = SubRange(outer, count);
    const ScriptTransferCommand* end = cursor.end;
    ScriptTransferRunState nestedState = StateOf(nested);
    RunScriptTransferCommandRange(cursor, state.backend, nestedState);
    outer.next = end;
}

ScriptingObject ResolveScriptReference(InstanceID id, ScriptingClassPtr fieldClass, const char* fieldName, int transferFlags)
{
    if (id == 0)
        return nullptr;
    ScriptingObject object = ScriptingWrapperForInstanceID(id, transferFlags);
    if (object == nullptr || fieldClass == nullptr || ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), fieldClass))
        return object;
    WarningString(FormatString("The object referenced by serialized field '%s' is a '%s', not a '%s'; the field is left empty",
                               fieldName != nullptr ? fieldName : "", ScriptingClassGetName(ScriptingObjectGetClass(object)),
                               ScriptingClassGetName(fieldClass))
                      .c_str());
    return nullptr;
}

ScriptingArrayPtr ScriptHolderArrayFor(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, uint32_t n)
{
    if (holder.array != nullptr && holder.count == int32_t(n))
        return holder.array;
    ScriptingArrayPtr array = elementClass != nullptr ? ScriptingArrayNew(elementClass, ScriptingClassGetArrayElementSize(elementClass), int32_t(n)) : nullptr;
    if (array == nullptr)
    {
        ErrorString(FormatString("Could not create an array of %u elements of '%s' for serialized script data", n,
                                 elementClass != nullptr ? ScriptingClassGetName(elementClass) : "")
                        .c_str());
        return nullptr;
    }
    holder = ScriptArrayHolder{array, int32_t(n)};
    return array;
}

void StoreScriptValueElements(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, const char* fieldName, const void* values, uint32_t n,
                              size_t size)
{
    ScriptingArrayPtr array = ScriptHolderArrayFor(holder, elementClass, n);
    if (array == nullptr || n == 0)
        return;
    const uint32_t elementSize = ScriptingClassGetArrayElementSize(elementClass);
    if (elementSize != size)
    {
        ErrorString(FormatString("Serialized script array '%s' holds elements of %u bytes where %u were read; the elements are not set",
                                 fieldName != nullptr ? fieldName : "", elementSize, unsigned(size))
                        .c_str());
        return;
    }
    std::memcpy(array->Elements(), values, size_t(n) * size);
}
