#include "ScriptApi/Records/GUILayoutRecords.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/MathClasses.h"

namespace VexelEngine
{
    ManagedClassRecord LayoutEntry_Class;
    ManagedClassRecord WordWrapLayoutEntry_Class;

    void WordWrapLayoutEntry_CalcWidth(WordWrapLayoutEntry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->minWidth != 0.0f && self->maxWidth != 0.0f)
            return;
        float minWidth = 0.0f;
        float maxWidth = 0.0f;
        GUIStyle_CalcMinMaxWidth(self->m_Style, self->m_Content, &minWidth, &maxWidth, nullptr);
        if (self->minWidth == 0.0f)
            self->minWidth = minWidth;
        if (self->maxWidth == 0.0f)
            self->maxWidth = maxWidth;
    }

    void WordWrapLayoutEntry_CalcHeight(WordWrapLayoutEntry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_ForcedMinHeight != 0.0f && self->m_ForcedMaxHeight != 0.0f)
            return;
        const float height = GUIStyle_CalcHeight(self->m_Style, self->m_Content, self->rect.width, nullptr);
        self->minHeight = self->m_ForcedMinHeight != 0.0f ? self->m_ForcedMinHeight : height;
        self->maxHeight = self->m_ForcedMaxHeight != 0.0f ? self->m_ForcedMaxHeight : height;
    }

    namespace
    {
        MethodRecord s_CalcWidth = MakeMethod<&WordWrapLayoutEntry_CalcWidth>("CalcWidth", kMethodVirtual);
        MethodRecord s_CalcHeight = MakeMethod<&WordWrapLayoutEntry_CalcHeight>("CalcHeight", kMethodVirtual);
    }

    void DefineGUILayoutRecordClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        ManagedClassBuilder(image, LayoutEntry_Class, ns, "LayoutEntry", &::Object_Class, sizeof(LayoutEntry_Instance))
            .Field("minWidth", offsetof(LayoutEntry_Instance, minWidth), kTypeR4, &::Single_Class)
            .Field("maxWidth", offsetof(LayoutEntry_Instance, maxWidth), kTypeR4, &::Single_Class)
            .Field("minHeight", offsetof(LayoutEntry_Instance, minHeight), kTypeR4, &::Single_Class)
            .Field("maxHeight", offsetof(LayoutEntry_Instance, maxHeight), kTypeR4, &::Single_Class)
            .Field("rect", offsetof(LayoutEntry_Instance, rect), kTypeValueType, &Rect_Class)
            .Field("m_Style", offsetof(LayoutEntry_Instance, m_Style), kTypeClass, &GUIStyle_Class, kFieldAttrPrivate);
        ManagedClassBuilder(image, WordWrapLayoutEntry_Class, ns, "WordWrapLayoutEntry", &LayoutEntry_Class, sizeof(WordWrapLayoutEntry_Instance))
            .Sealed()
            .Field("m_Content", offsetof(WordWrapLayoutEntry_Instance, m_Content), kTypeClass, &GUIContent_Class, kFieldAttrPrivate)
            .Field("m_ForcedMinHeight", offsetof(WordWrapLayoutEntry_Instance, m_ForcedMinHeight), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("m_ForcedMaxHeight", offsetof(WordWrapLayoutEntry_Instance, m_ForcedMaxHeight), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Method(s_CalcWidth)
            .Method(s_CalcHeight);
    }
}
