// What the commands of nested classes, arrays and lists work on: the object or inline value of a
// nested field (made when missing), the item array of an array or list field, and the element
// run states of a class array.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommands.h"

// An object (isObject 1) or the raw data of an inline value (isObject 0), with its class.
struct ScriptInstanceRef
{
    uint8_t isObject;
    void* instance;
    ScriptingClassPtr klass;
};

// The instance a nested-class command's commands run on. A structure field is addressed in
// place; a class field that is null gets a new object (parameterless constructor) stored into
// it. Without instance: a structure gives null, a class a throw-away object that is not stored.
ScriptInstanceRef GetNestedScriptInstance(const ScriptFieldCommandData& data, const ScriptTransferRunState& state);
// The object a class field holds; a null field gets a new object, stored when store is set.
// {1, null, null} without instance; a null instance when the object cannot be made.
ScriptInstanceRef GetOrCreateScriptFieldObject(ScriptingFieldPtr field, const ScriptTransferRunState& state, bool store);

// Calls "InternalOnAfterDeserialize" of the GUI style class (or a base class) on a filled
// VexelEngine.GUIStyle object; does nothing without the GUI module or the method.
void InvokeInternalOnAfterDeserialize(ScriptingObject guiStyle);

// The item array of an array field, or of a generic list field (whose list object is made, but not
// stored, when the field is null).
class ScriptArrayFieldAccessor
{
public:
    ScriptArrayFieldAccessor(ScriptingFieldPtr field, const ScriptTransferRunState& state);

    // {array, length} for an array, {array, count} for a list; {null, -1} without array or instance.
    ScriptArrayHolder Get() const;
    // Stores the holder's array (and, for a list, its count and the list object) back.
    void Set(const ScriptArrayHolder& holder) const;
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }
    bool IsArray() const { return m_IsArray; }

private:
    ScriptingFieldPtr m_ItemsField = nullptr;
    ScriptInstanceRef m_ItemsPlace = {1, nullptr, nullptr};
    ScriptingClassPtr m_ElementClass = nullptr;
    bool m_IsArray = false;
    ScriptingFieldPtr m_ListField = nullptr;
    ScriptInstanceRef m_ListPlace = {1, nullptr, nullptr};
};

// Walks a class array element by element: value elements in place, reference elements made (and
// stored into the array) when null. Elements beyond the array's length are never visited.
class ScriptClassArrayIterator
{
public:
    ScriptClassArrayIterator(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass);
    // The next element as {isObject, instance, class}; false after the last.
    bool Next(ScriptInstanceRef& element);
    int32_t GetIndex() const { return m_Index; }

private:
    ScriptingArrayPtr m_Array;
    int32_t m_Count;
    int32_t m_Index = -1;
    ScriptingClassPtr m_ElementClass;
    uint32_t m_ElementSize;
};

// Runs the element class's commands (count commands after the current one of the state's
// cursor) over every element of the holder's array, from their first command each time, and
// moves the cursor's next past them.
void RunScriptClassArrayElements(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t count, ScriptTransferRunState& state);
// The same with a backend's steps around each element: enter (false skips the element's
// commands) before, leave after every entered element.
struct ScriptClassElementSteps
{
    bool (*enter)(void* backend);
    void (*leave)(void* backend);
};
void RunScriptClassArrayElements(const ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t count, ScriptTransferRunState& state,
                                 const ScriptClassElementSteps& steps);
// Moves the cursor's next past the count commands after the current one without running them.
void SkipScriptNestedCommands(int32_t count, ScriptTransferRunState& state);
// Runs the count commands after the current one over the nested instance and moves the cursor
// past them (the nested-class commands of every backend).
void RunScriptNestedCommands(const ScriptInstanceRef& nested, int32_t count, ScriptTransferRunState& state);

// The managed object of a stored or remapped reference (null for id 0 or an object that is
// neither loaded nor loadable). The object's class must be the field's class or derive from it:
// compiled script code reads a field by its declared type, so an object of another class stays
// out of it, with a warning naming the field.
ScriptingObject ResolveScriptReference(InstanceID id, ScriptingClassPtr fieldClass, const char* fieldName, int transferFlags);

// The holder's array when its count is n, otherwise a new array of exactly n elements of
// elementClass set into the holder. Null when the runtime cannot make one (the holder stays).
ScriptingArrayPtr ScriptHolderArrayFor(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, uint32_t n);
// Copies n values of size bytes each (the elements' managed layout) into the holder's array,
// made or replaced by ScriptHolderArrayFor. Elements of another size are reported and not set.
void StoreScriptValueElements(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, const char* fieldName, const void* values, uint32_t n,
                              size_t size);
