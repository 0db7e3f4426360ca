#include "Platform/WidgetKit/KitActivateOnClick.h"

ManagedClassRecord KitActivateOnClick_Class;

using namespace VexelEngine;

namespace
{
    void KitActivateOnClick_ctor(KitActivateOnClick_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->state = 1;
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&KitActivateOnClick_ctor>(".ctor"),
        MakeMethod<&KitActivateOnClick_OnClick>(WidgetKit::kClickMessage),
    };
}

void KitActivateOnClick_OnClick(KitActivateOnClick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Behaviour_get_enabled(self, nullptr) == 0)
        return;
    GameObject_Instance* target = WidgetKit::Alive(self->target) ? self->target : WidgetKit::GameObjectOf(self);
    GameObject_SetActive(target, self->state != 0 ? 1 : 0, nullptr);
}

void DefineKitActivateOnClickClasses(ManagedImage* image)
{
    using T = KitActivateOnClick_Instance;
    ManagedClassBuilder builder(image, KitActivateOnClick_Class, "", "KitActivateOnClick", &MonoBehaviour_Class, sizeof(T));
    builder.Field("target", offsetof(T, target), kTypeClass, &GameObject_Class).Field("state", offsetof(T, state), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
