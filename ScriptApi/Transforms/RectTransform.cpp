#include "ScriptApi/Transforms/RectTransform.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord RectTransform_Class;
    ManagedClassRecord DrivenPropertiesCallback_Class;

    namespace
    {
        RectTransform_Statics* Statics()
        {
            StaticConstructorGuard(&RectTransform_Class);
            return static_cast<RectTransform_Statics*>(RectTransform_Class.staticFields);
        }

        ManagedDelegate* AsReapply(ManagedDelegate* chain) { return CastClass<ManagedDelegate>(chain, &DrivenPropertiesCallback_Class); }

        void DrivenPropertiesCallback_Invoke(ManagedDelegate* self, RectTransform_Instance* driven, const MethodRecord*)
        {
            InvokeDelegate<void, RectTransform_Instance*>(self, driven);
        }

        ManagedObjectHeader* DrivenPropertiesCallback_BeginInvoke(ManagedDelegate* self, RectTransform_Instance* driven, ManagedDelegate* callback,
                                                                 ManagedObjectHeader* state, const MethodRecord*)
        {
            void* arguments[1] = {driven};
            return DelegateBeginInvoke(self, arguments, callback, state);
        }

        void DrivenPropertiesCallback_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }
    }

    void RectTransform_ctor(RectTransform_Instance* self, const MethodRecord*)
    {
        Transform_ctor(self, nullptr);
    }

    void RectTransform_add_reapplyDrivenProperties(void*, ManagedDelegate* value, const MethodRecord*)
    {
        RectTransform_Statics* statics = Statics();
        statics->reapplyDrivenProperties = AsReapply(DelegateCombine(statics->reapplyDrivenProperties, value));
    }

    void RectTransform_remove_reapplyDrivenProperties(void*, ManagedDelegate* value, const MethodRecord*)
    {
        RectTransform_Statics* statics = Statics();
        statics->reapplyDrivenProperties = AsReapply(DelegateRemove(statics->reapplyDrivenProperties, value));
    }

    void RectTransform_SendReapplyDrivenProperties(void*, RectTransform_Instance* driven, const MethodRecord*)
    {
        // Read once: a subscriber may change the event while it runs.
        ManagedDelegate* subscribers = Statics()->reapplyDrivenProperties;
        if (subscribers != nullptr)
            DrivenPropertiesCallback_Invoke(subscribers, driven, nullptr);
    }

    namespace
    {
        ManagedClassRecord* const s_DrivenParameter[] = {&RectTransform_Class};
        ManagedClassRecord* const s_HandlerParameter[] = {&DrivenPropertiesCallback_Class};

        MethodRecord s_RectTransform_ctor = MakeMethod<&RectTransform_ctor>(".ctor");
        MethodRecord s_AddReapply =
            WithParameterClasses(MakeMethod<&RectTransform_add_reapplyDrivenProperties>("add_reapplyDrivenProperties", kMethodStatic), s_HandlerParameter);
        MethodRecord s_RemoveReapply = WithParameterClasses(
            MakeMethod<&RectTransform_remove_reapplyDrivenProperties>("remove_reapplyDrivenProperties", kMethodStatic), s_HandlerParameter);
        MethodRecord s_SendReapply =
            WithParameterClasses(MakeMethod<&RectTransform_SendReapplyDrivenProperties>("SendReapplyDrivenProperties", kMethodStatic), s_DrivenParameter);

        MethodRecord s_ReapplyInvoke = WithParameterClasses(MakeMethod<&DrivenPropertiesCallback_Invoke>("Invoke", kMethodVirtual), s_DrivenParameter);
        MethodRecord s_ReapplyBeginInvoke = MakeMethod<&DrivenPropertiesCallback_BeginInvoke>("BeginInvoke", kMethodVirtual, &IAsyncResult_Class);
        MethodRecord s_ReapplyEndInvoke = MakeMethod<&DrivenPropertiesCallback_EndInvoke>("EndInvoke", kMethodVirtual);
    }

    // The engine wraps its rect transforms in this class (same registered name).
    void DefineRectTransformClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, DrivenPropertiesCallback_Class, "VexelEngine", "RectTransform/DrivenPropertiesCallback", &::MulticastDelegate_Class,
                            sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_ReapplyInvoke)
            .Method(s_ReapplyBeginInvoke)
            .Method(s_ReapplyEndInvoke);
        ManagedClassBuilder(image, RectTransform_Class, "VexelEngine", "RectTransform", &Transform_Class, sizeof(RectTransform_Instance))
            .StaticField("reapplyDrivenProperties", offsetof(RectTransform_Statics, reapplyDrivenProperties), kTypeClass, &DrivenPropertiesCallback_Class,
                         kFieldAttrPrivate)
            .StaticSize(sizeof(RectTransform_Statics))
            .Method(s_RectTransform_ctor)
            .Method(s_AddReapply)
            .Method(s_RemoveReapply)
            .Method(s_SendReapply);
    }
}
