#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include <atomic>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptSerialization/ScriptGUIStyleValue.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
    const char* const kSourceFile = "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder";

    std::atomic<ScriptGUIStyleClassGetter> s_GUIStyleClassGetter{nullptr};

    bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
    {
        return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(klass, base);
    }

    bool IsNestableKind(int32_t kind)
    {
        return kind == kScriptKindValueType || kind == kScriptKindClass;
    }

    void LogDepthLimit(ScriptingClassPtr classWalked)
    {
        const char* namespaze = ScriptingClassGetNamespace(classWalked);
        const char* name = ScriptingClassGetName(classWalked) != nullptr ? ScriptingClassGetName(classWalked) : "";
        std::string className = namespaze != nullptr && namespaze[0] != '\0' ? FormatString("%s::%s", namespaze, name) : std::string(name);
        // Lists are also built on loading threads; the set of scripts belongs to the main thread.
        InstanceID context = 0;
        if (CurrentThread::IsMainThread())
            if (MonoScript* script = FindMonoScriptByClass(GetScriptingManager().GetMonoScripts(), classWalked))
                context = script->GetInstanceID();
        std::string message = FormatString(
            "Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one or more of your serialized classes.",
            className.c_str());
        EmitLogMessage(message.c_str(), 0, kSourceFile, 0, kLogModeError, context, 0, 0);
    }

    void LogUnsupportedEnum(ScriptingClassPtr enumClass, ScriptingFieldPtr field)
    {
        ScriptingClassPtr declaring = field != nullptr ? ScriptingFieldGetParent(field) : nullptr;
        char* typeName = ClassGetFullName(enumClass);
        std::string message = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName != nullptr ? typeName : "",
                                            field != nullptr ? ScriptingFieldGetName(field) : "",
                                            declaring != nullptr ? ScriptingClassGetName(declaring) : "");
        FreeNative(typeName);
        EmitLogMessage(message.c_str(), 0, kSourceFile, 0, kLogModeError, 0, 0, 0);
    }

    // A slot's command of the table. GUI style values move through the native style operations:
    // without them such a field gets no command in any backend, so it takes no bytes and
    // misaligns nothing.
    ScriptTransferCommandFunction SlotFunction(const ScriptTransferCommandFunction* table, ScriptValueSlot slot)
    {
        if (slot == kScriptSlotNone || (slot == kScriptSlotGUIStyle && GetScriptGUIStyleOperations() == nullptr))
            return nullptr;
        return table[slot];
    }

    // SlotFunction, reporting a GUI style field without command once per class, when its reading
    // list is built.
    ScriptTransferCommandFunction SlotCommand(const ScriptFieldDescriptor& descriptor, ScriptValueSlot slot,
                                              const ScriptTransferCommandFunction* table)
    {
        ScriptTransferCommandFunction function = SlotFunction(table, slot);
        if (function != nullptr || slot != kScriptSlotGUIStyle)
            return function;
        if (descriptor.key.kind == kScriptTransferStreamedDataReader)
        {
            ScriptingClassPtr declaring = ScriptingFieldGetParent(descriptor.field);
            WarningString(FormatString("Serialized field '%s' of class '%s' holds a GUIStyle, which is not serialized without the GUI module; "
                                       "the field is skipped",
                                       descriptor.name != nullptr ? descriptor.name : "",
                                       declaring != nullptr ? ScriptingClassGetName(declaring) : "")
                              .c_str());
        }
        return nullptr;
    }

    bool IsInScriptAssembly(ScriptingImagePtr image)
    {
        const int32_t count = ScriptingGetAssemblyImageCount();
        for (int32_t i = 0; i < count; ++i)
            if (ScriptingGetAssemblyImage(i) == image)
                return true;
        return false;
    }

    ScriptTransferBuildContext NestedContext(const ScriptFieldDescriptor& descriptor, ScriptingClassPtr klass, int32_t depth)
    {
        return ScriptTransferBuildContext{klass, klass, descriptor.common, depth, descriptor.key, descriptor.functions};
    }

    bool OnlyReferences(const ScriptFieldDescriptor& descriptor)
    {
        return descriptor.key.onlyFieldsWithReferences != 0;
    }

    void AppendAll(ScriptTransferCommandList& list, const ScriptTransferCommandList& nested)
    {
        for (size_t i = 0; i < nested.Size(); ++i)
            list.Append(nested.commands[i]);
    }
}

void SetScriptGUIStyleClassGetter(ScriptGUIStyleClassGetter getter)
{
    s_GUIStyleClassGetter.store(getter, std::memory_order_release);
}

ScriptingClassPtr GetScriptGUIStyleClass()
{
    ScriptGUIStyleClassGetter getter = s_GUIStyleClassGetter.load(std::memory_order_acquire);
    return getter != nullptr ? getter() : nullptr;
}

bool IsScriptArrayOrList(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    return static_cast<int32_t>(klass->typeCode) == kScriptKindArray || ScriptingClassIsGenericList(klass);
}

ScriptingClassPtr GetScriptArrayOrListElementClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    if (static_cast<int32_t>(klass->typeCode) == kScriptKindArray)
        return klass->elementClass;
    ScriptingFieldPtr items = ScriptingGenericListItemsField(klass);
    if (items == nullptr || ScriptingFieldGetTypeClass(items) == nullptr)
        return nullptr;
    return ScriptingFieldGetTypeClass(items)->elementClass;
}

bool IsInlinableSerializableClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    if ((ScriptingClassGetFlags(klass) & kScriptClassSerializable) == 0 || ScriptingClassIsAbstract(klass) ||
        ScriptingClassIsInterfaceOrGenericParameter(klass))
        return false;
    ScriptingImagePtr image = ScriptingClassGetImage(klass);
    return image != ScriptingGetCorlib() && IsInScriptAssembly(image);
}

void FillScriptFieldCommandData(ScriptFieldCommandData& data, ScriptingFieldPtr field)
{
    ScriptingClassPtr klass = ScriptingFieldGetTypeClass(field);
    data.field = field;
    data.fieldName = ScriptingFieldGetName(field);
    data.className = klass != nullptr ? ScriptingClassGetName(klass) : nullptr;
    data.klass = klass;
    data.kind = ScriptingFieldGetTypeKind(field);
    data.offset = static_cast<int32_t>(ScriptingFieldGetOffset(field));
}

ScriptValueSlot ChooseScriptValueSlot(ScriptingClassPtr klass, int32_t kind, ScriptingFieldPtr field, const CommonScriptingClasses& common,
                                      int32_t& metaFlags, bool& canHoldReferences)
{
    canHoldReferences = false;
    switch (kind)
    {
        case kScriptKindString: return kScriptSlotString;
        case kScriptKindSByte: return kScriptSlotSInt8;
        case kScriptKindByte: return kScriptSlotUInt8;
        case kScriptKindBool: metaFlags |= kScriptFieldMetaBool; return kScriptSlotUInt8;
        case kScriptKindShort: return kScriptSlotSInt16;
        case kScriptKindUShort: return kScriptSlotUInt16;
        case kScriptKindChar: metaFlags |= kScriptFieldMetaChar; return kScriptSlotUInt16;
        case kScriptKindInt: return kScriptSlotInt32;
        case kScriptKindUInt: return kScriptSlotUInt32;
        case kScriptKindLong: return kScriptSlotInt64;
        case kScriptKindULong: return kScriptSlotUInt64;
        case kScriptKindFloat: return kScriptSlotFloat;
        case kScriptKindDouble: return kScriptSlotDouble;
        default: break;
    }
    if (klass == nullptr)
        return kScriptSlotNone;
    // An entry the assembly lacks is null and matches nothing.
    const struct
    {
        ScriptingClassPtr klass;
        ScriptValueSlot slot;
    } byIdentity[] = {{common.vector3, kScriptSlotVector3},     {common.vector2, kScriptSlotVector2}, {common.vector4, kScriptSlotVector4},
                      {common.rect, kScriptSlotRect},           {common.quaternion, kScriptSlotQuaternion},
                      {common.matrix4x4, kScriptSlotMatrix4x4}, {common.bounds, kScriptSlotBounds},   {common.color, kScriptSlotColor},
                      {common.color32, kScriptSlotColor32},     {common.layerMask, kScriptSlotLayerMask}};
    for (const auto& entry : byIdentity)
        if (entry.klass != nullptr && entry.klass == klass)
            return entry.slot;
    if (ScriptingClassIsEnum(klass))
    {
        const int32_t base = klass->underlyingClass != nullptr ? klass->underlyingClass->typeCode : 0;
        if (base == kScriptKindInt)
            return kScriptSlotInt32;
        if (base == kScriptKindByte)
            return kScriptSlotUInt8;
        LogUnsupportedEnum(klass, field);
        return kScriptSlotNone;
    }
    if (common.animationCurve != nullptr && klass == common.animationCurve)
        return kScriptSlotAnimationCurve;
    if (common.gradient != nullptr && klass == common.gradient)
        return kScriptSlotGradient;
    if (common.rectOffset != nullptr && klass == common.rectOffset)
        return kScriptSlotRectOffset;
    ScriptingClassPtr guiStyle = GetScriptGUIStyleClass();
    if (guiStyle != nullptr && klass == guiStyle)
    {
        canHoldReferences = true;
        return kScriptSlotGUIStyle;
    }
    if (kind == kScriptKindClass && DerivesFrom(klass, common.object))
    {
        canHoldReferences = true;
        return kScriptSlotObjectReference;
    }
    return kScriptSlotNone;
}

ScriptTransferCommandFunction ChooseScriptFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptFieldCommandData& data, uint8_t& refs)
{
    bool references = false;
    ScriptValueSlot slot = ChooseScriptValueSlot(descriptor.klass, descriptor.kind, descriptor.field, *descriptor.common, data.metaFlags, references);
    refs = references ? 1 : 0;
    return SlotFunction(descriptor.functions->fieldCommands, slot);
}

ScriptTransferCommandFunction ChooseScriptArrayElementFunction(const ScriptFieldDescriptor& arrayDescriptor, ScriptFieldCommandData& data, uint8_t& refs)
{
    bool references = false;
    ScriptValueSlot slot = ChooseScriptValueSlot(arrayDescriptor.elementClass, arrayDescriptor.elementKind, arrayDescriptor.field,
                                                 *arrayDescriptor.common, data.metaFlags, references);
    refs = references ? 1 : 0;
    return SlotFunction(arrayDescriptor.functions->elementFunctions, slot);
}

bool DescribeScriptField(ScriptFieldDescriptor& descriptor, ScriptingFieldPtr field, ScriptingClassPtr classWalked,
                         const ScriptTransferBuildContext& context, ScriptTransferCommandList& list)
{
    descriptor = ScriptFieldDescriptor{};
    descriptor.field = field;
    descriptor.klass = ScriptingFieldGetTypeClass(field);
    descriptor.kind = ScriptingFieldGetTypeKind(field);
    descriptor.attributes = static_cast<int32_t>(ScriptingFieldGetFlags(field));
    descriptor.name = ScriptingFieldGetName(field);
    descriptor.key = context.key;
    descriptor.metaFlags = 0;
    descriptor.depth = context.depth;
    descriptor.common = context.common;
    descriptor.functions = context.functions;
    return ShouldTransferScriptField(list, classWalked, context.depth, descriptor, *context.common);
}

bool ShouldTransferScriptField(ScriptTransferCommandList& list, ScriptingClassPtr classWalked, int32_t depth, ScriptFieldDescriptor& descriptor,
                               const CommonScriptingClasses& common)
{
    descriptor.metaFlags = kScriptFieldMetaDefault;
    if ((descriptor.attributes & kScriptFieldExcludedAttributes) != 0)
        return false;
    if (descriptor.kind == kScriptKindClass)
    {
        if (DerivesFrom(descriptor.klass, GetBuiltinScriptingClasses().multicastDelegate))
            return false;
        // A class cannot contain itself; an engine object field of its own class is a reference.
        ScriptingClassPtr declaring = ScriptingFieldGetParent(descriptor.field);
        if (descriptor.klass != nullptr && descriptor.klass == (declaring != nullptr ? declaring : classWalked) &&
            !DerivesFrom(descriptor.klass, common.object))
            return false;
    }
    if (depth >= kScriptSerializationDepthLimit && (descriptor.kind == kScriptKindClass || IsScriptArrayOrList(descriptor.klass)))
    {
        if (list.depthLimitReported == 0)
        {
            LogDepthLimit(classWalked);
            list.depthLimitReported = 1;
        }
        return false;
    }
    if (descriptor.name == nullptr || std::strchr(descriptor.name, '.') != nullptr)
        return false;
    if ((descriptor.attributes & kScriptFieldAccessMask) == kScriptFieldPublic)
        return true;
    if (common.serializePrivateVariables != nullptr && ScriptingClassHasAttribute(classWalked, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr && ScriptingFieldHasAttribute(descriptor.field, common.serializeField);
}

void AddScriptFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptTransferCommandList& list)
{
    if (IsScriptArrayOrList(descriptor.klass))
    {
        AddScriptArrayFieldCommand(descriptor, list);
        return;
    }
    ScriptTransferCommand command = {};
    ScriptFieldCommandData& data = command.data.field;
    FillScriptFieldCommandData(data, descriptor.field);
    data.metaFlags = descriptor.metaFlags;
    data.classTransferred = descriptor.klass;
    data.kindTransferred = descriptor.kind;

    bool references = false;
    ScriptValueSlot slot = ChooseScriptValueSlot(descriptor.klass, descriptor.kind, descriptor.field, *descriptor.common, data.metaFlags, references);
    if (slot != kScriptSlotNone)
    {
        // A value of a known slot is never inlined, even when this backend has no command for it.
        command.function = SlotCommand(descriptor, slot, descriptor.functions->fieldCommands);
        if (command.function != nullptr && !(OnlyReferences(descriptor) && !references))
            list.Append(command);
        return;
    }
    // Enums that fit no slot were reported by the choice and stay absent.
    if (!IsNestableKind(descriptor.kind) || ScriptingClassIsEnum(descriptor.klass) || !IsInlinableSerializableClass(descriptor.klass))
        return;

    ScriptTransferCommandList nested;
    nested.depthLimitReported = list.depthLimitReported;
    BuildScriptTransferCommands(NestedContext(descriptor, descriptor.klass, descriptor.depth + 1), nested, false);
    // The message is logged at most once for the whole build.
    if (nested.depthLimitReported)
        list.depthLimitReported = 1;
    if (descriptor.functions->nestedClassCommand == nullptr || (OnlyReferences(descriptor) && nested.Empty()))
        return;
    command.function = descriptor.functions->nestedClassCommand;
    data.nestedCommandCount = static_cast<int32_t>(nested.Size());
    list.Append(command);
    AppendAll(list, nested);
}

void AddScriptArrayFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptTransferCommandList& list)
{
    ScriptingClassPtr elementClass = GetScriptArrayOrListElementClass(descriptor.klass);
    if (elementClass == nullptr)
        return;
    ScriptFieldDescriptor arrayDescriptor = descriptor;
    arrayDescriptor.elementClass = elementClass;
    arrayDescriptor.elementKind = elementClass->typeCode;
    arrayDescriptor.depth = descriptor.depth + 1;

    ScriptTransferCommand command = {};
    ScriptFieldCommandData& data = command.data.field;
    FillScriptFieldCommandData(data, descriptor.field);
    data.metaFlags = descriptor.metaFlags;
    data.classTransferred = elementClass;
    data.kindTransferred = arrayDescriptor.elementKind;
    command.function = descriptor.functions->arrayCommand;

    bool references = false;
    ScriptValueSlot slot = ChooseScriptValueSlot(elementClass, arrayDescriptor.elementKind, descriptor.field, *descriptor.common, data.metaFlags, references);
    if (slot != kScriptSlotNone)
    {
        ScriptTransferCommandFunction element = SlotCommand(descriptor, slot, descriptor.functions->elementFunctions);
        if (element == nullptr || command.function == nullptr || (OnlyReferences(descriptor) && !references))
            return;
        data.elementFunction = reinterpret_cast<void*>(element);
        list.Append(command);
        return;
    }
    if (IsNestableKind(arrayDescriptor.elementKind) && !ScriptingClassIsEnum(elementClass))
        AddScriptClassArrayCommand(arrayDescriptor, command, list);
}

void AddScriptClassArrayCommand(const ScriptFieldDescriptor& arrayDescriptor, ScriptTransferCommand& command, ScriptTransferCommandList& list)
{
    ScriptingClassPtr elementClass = arrayDescriptor.elementClass;
    if (!IsInlinableSerializableClass(elementClass))
        return;
    // The element list keeps its own depth-limit flag.
    ScriptTransferCommandList elements;
    BuildScriptTransferCommands(NestedContext(arrayDescriptor, elementClass, arrayDescriptor.depth), elements, false);
    const ScriptTransferBackendFunctions& functions = *arrayDescriptor.functions;
    if (functions.arrayCommand == nullptr || functions.classArrayElementCommand == nullptr)
        return;
    if (OnlyReferences(arrayDescriptor) && elements.Empty())
        return;
    ScriptFieldCommandData& data = command.data.field;
    data.elementFunction = reinterpret_cast<void*>(functions.classArrayElementCommand);
    data.nestedCommandCount = static_cast<int32_t>(elements.Size());
    data.elementClassName = ScriptingClassGetName(elementClass);
    command.function = functions.arrayCommand;
    list.Append(command);
    AppendAll(list, elements);
}

void AddSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod, ScriptingClassPtr receiverInterface, ScriptingClassPtr klass,
                                     const ScriptTransferBuildContext& context, ScriptTransferCommandList& list, bool isAfterDeserialize,
                                     bool isBeforeSerialize)
{
    if (interfaceMethod == nullptr || receiverInterface == nullptr || context.functions->callbackCommand == nullptr)
        return;
    if (!DerivesFrom(klass, receiverInterface))
        return;
    // The implementation is resolved on a throw-away instance made without a constructor; the
    // collector reclaims it.
    ScriptingObject probe = ScriptingObjectNew(klass);
    if (probe == nullptr)
        return;
    ScriptingMethodPtr resolved = ScriptingObjectGetVirtualMethod(interfaceMethod, probe);
    if (resolved == nullptr || (resolved->flags & kMethodAbstract) != 0)
        return;
    ScriptTransferCommand command = {};
    command.function = context.functions->callbackCommand;
    command.data.callback.method = resolved;
    command.data.callback.methodExtra = 0;
    command.data.callback.isBeforeSerialize = isBeforeSerialize ? 1 : 0;
    command.data.callback.isAfterDeserialize = isAfterDeserialize ? 1 : 0;
    list.Append(command);
}

void BuildScriptTransferCommands(const ScriptTransferBuildContext& context, ScriptTransferCommandList& list, bool isBaseClassPass)
{
    ScriptingClassPtr klass = context.classWalked;
    if (klass == nullptr || context.functions == nullptr || context.common == nullptr)
        return;
    EnsureClassLayout(klass);
    const CommonScriptingClasses& common = *context.common;
    if (!isBaseClassPass)
        AddSerializationCallbackCommand(common.iSerializationCallbackReceiver_OnBeforeSerialize, common.iSerializationCallbackReceiver,
                                        context.classBuilt, context, list, false, true);

    // The most basic script class's fields come first; the walk stops below the engine's base classes.
    ScriptingClassPtr parent = ScriptingClassGetParent(klass);
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject && parent != common.object)
    {
        ScriptTransferBuildContext baseContext = context;
        baseContext.classWalked = parent;
        BuildScriptTransferCommands(baseContext, list, true);
    }

    for (int32_t i = 0; i < klass->fieldCount; ++i)
    {
        ScriptingFieldPtr field = &klass->fields[i];
        ScriptFieldDescriptor descriptor;
        if (DescribeScriptField(descriptor, field, klass, context, list))
            AddScriptFieldCommand(descriptor, list);
    }

    if (!isBaseClassPass)
        AddSerializationCallbackCommand(common.iSerializationCallbackReceiver_OnAfterDeserialize, common.iSerializationCallbackReceiver,
                                        context.classBuilt, context, list, true, false);
}
