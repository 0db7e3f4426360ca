#include "Platform/WidgetKit/KitTween.h"
#include <algorithm>
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitWidgets.h"

ManagedClassRecord KitTween_Class;
ManagedClassRecord KitPlayTweenOnClick_Class;

using namespace VexelEngine;

namespace
{
    KitTween_Statics* TweenStatics() { return WidgetKit::StaticsOf<KitTween_Statics>(KitTween_Class); }

    struct CurrentTweenScope
    {
        explicit CurrentTweenScope(KitTween_Instance* tween) : previous(TweenStatics()->current) { TweenStatics()->current = tween; }
        ~CurrentTweenScope() { TweenStatics()->current = previous; }
        KitTween_Instance* previous;
    };

    void KitTween_ctor(KitTween_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->duration = 1.0f;
        self->direction = 1;
        self->onFinished = NewEventDelegateList();
    }

    void KitPlayTweenOnClick_ctor(KitPlayTweenOnClick_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->playDirection = 1;
    }

    void KitPlayTweenOnClick_OnClick(KitPlayTweenOnClick_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (Behaviour_get_enabled(self, nullptr) == 0)
            return;
        GameObject_Instance* target = WidgetKit::Alive(self->tweenTarget) ? self->tweenTarget : WidgetKit::GameObjectOf(self);
        ManagedArray* tweens = GameObject_GetComponents(target, TypeFromHandle(&KitTween_Class), nullptr);
        for (int32_t i = 0, count = tweens != nullptr ? int32_t(tweens->GetLength()) : 0; i < count; ++i)
            if (auto* tween = static_cast<KitTween_Instance*>(IsInst(ArrayElement<ManagedObjectHeader*>(tweens, i), &KitTween_Class)))
            {
                const bool forward = self->playDirection != 0 ? self->playDirection > 0 : tween->direction < 0;
                // A tween that played to its end once would end again at once: it starts over.
                if (self->resetOnPlay != 0)
                {
                    tween->factor = forward ? 0.0f : 1.0f;
                    KitTween_Sample(tween, tween->factor, nullptr);
                }
                KitTween_Play(tween, forward ? 1 : 0, nullptr);
            }
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};

    MethodRecord s_TweenMethods[] = {
        MakeMethod<&KitTween_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&KitTween_Play>("Play"), s_Bool),
        MakeMethod<&KitTween_PlayForward>("PlayForward"),
        MakeMethod<&KitTween_PlayReverse>("PlayReverse"),
        WithParameterClasses(MakeMethod<&KitTween_Sample>("Sample"), s_Float),
        MakeMethod<&KitTween_Update>("Update"),
        MakeMethod<&KitTween_get_current>("get_current", kMethodStatic, &KitTween_Class),
    };
    MethodRecord s_PlayOnClickMethods[] = {
        MakeMethod<&KitPlayTweenOnClick_ctor>(".ctor"),
        MakeMethod<&KitPlayTweenOnClick_OnClick>(WidgetKit::kClickMessage),
    };
}

void KitTween_Play(KitTween_Instance* self, ManagedBool forward, const MethodRecord*)
{
    NullCheck(self);
    self->direction = forward != 0 ? 1 : -1;
    WidgetKit::RegistryAdd(TweenStatics()->list, self);
    Behaviour_set_enabled(self, 1, nullptr);
}

void KitTween_PlayForward(KitTween_Instance* self, const MethodRecord*) { KitTween_Play(self, 1, nullptr); }
void KitTween_PlayReverse(KitTween_Instance* self, const MethodRecord*) { KitTween_Play(self, 0, nullptr); }

void KitTween_Sample(KitTween_Instance* self, float factor, const MethodRecord*)
{
    NullCheck(self);
    const Vector4& a = self->from;
    const Vector4& b = self->to;
    // The ends are the end values themselves, not a sum that rounds.
    const Vector4 value = factor <= 0.0f   ? a
                          : factor >= 1.0f ? b
                                           : Vector4{a.x + (b.x - a.x) * factor, a.y + (b.y - a.y) * factor, a.z + (b.z - a.z) * factor,
                                                     a.w + (b.w - a.w) * factor};
    switch (self->property)
    {
        case kKitTweenPosition:
            Transform_set_localPosition(WidgetKit::TransformOf(self), Vector3{value.x, value.y, value.z}, nullptr);
            break;
        case kKitTweenScale:
            Transform_set_localScale(WidgetKit::TransformOf(self), Vector3{value.x, value.y, value.z}, nullptr);
            break;
        case kKitTweenAlpha:
            if (auto* widget = WidgetKit::FindComponent<KitWidget_Instance>(WidgetKit::GameObjectOf(self), &KitWidget_Class))
                KitWidget_set_alpha(widget, value.x, nullptr);
            else if (auto* panel = WidgetKit::FindComponent<KitPanel_Instance>(WidgetKit::GameObjectOf(self), &KitPanel_Class))
                KitPanel_set_alpha(panel, value.x, nullptr);
            break;
        case kKitTweenColor:
            if (auto* widget = WidgetKit::FindComponent<KitWidget_Instance>(WidgetKit::GameObjectOf(self), &KitWidget_Class))
                KitWidget_set_color(widget, Color{value.x, value.y, value.z, value.w}, nullptr);
            break;
        default:
            break;
    }
}

void KitTween_Update(KitTween_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const float delta = self->ignoreTimeScale != 0 ? WidgetKit::RealDeltaTime() : WidgetKit::ScaledDeltaTime();
    const float step = self->duration > 0.0f ? delta / self->duration : 1.0f;
    self->factor = std::clamp(self->factor + step * float(self->direction), 0.0f, 1.0f);
    KitTween_Sample(self, self->factor, nullptr);
    const bool done = self->direction > 0 ? self->factor >= 1.0f : self->factor <= 0.0f;
    if (!done)
        return;
    Behaviour_set_enabled(self, 0, nullptr);
    CurrentTweenScope scope(self);
    EventDelegate_Execute_List(nullptr, self->onFinished, nullptr);
}

KitTween_Instance* KitTween_get_current(void*, const MethodRecord*) { return TweenStatics()->current; }

ManagedList* KitTween_GetList()
{
    WidgetKit::RegistryPrune(TweenStatics()->list);
    return TweenStatics()->list;
}

void DefineKitTweenClasses(ManagedImage* image)
{
    ManagedClassBuilder tween(image, KitTween_Class, "", "KitTween", &MonoBehaviour_Class, sizeof(KitTween_Instance));
    tween.Field("property", offsetof(KitTween_Instance, property), kTypeI4, &::Int32_Class)
        .Field("from", offsetof(KitTween_Instance, from), kTypeValueType, &Vector4_Class)
        .Field("to", offsetof(KitTween_Instance, to), kTypeValueType, &Vector4_Class)
        .Field("duration", offsetof(KitTween_Instance, duration), kTypeR4, &::Single_Class)
        .Field("factor", offsetof(KitTween_Instance, factor), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("direction", offsetof(KitTween_Instance, direction), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("ignoreTimeScale", offsetof(KitTween_Instance, ignoreTimeScale), kTypeBoolean, &::Boolean_Class)
        .Field("onFinished", offsetof(KitTween_Instance, onFinished), kTypeGenericInst, EventDelegateListClass())
        .StaticField("current", offsetof(KitTween_Statics, current), kTypeClass, &KitTween_Class, kFieldAttrPrivate)
        .StaticField("list", offsetof(KitTween_Statics, list), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(KitTween_Statics));
    for (MethodRecord& method : s_TweenMethods)
        tween.Method(method);
    ManagedClassBuilder play(image, KitPlayTweenOnClick_Class, "", "KitPlayTweenOnClick", &MonoBehaviour_Class, sizeof(KitPlayTweenOnClick_Instance));
    play.Field("tweenTarget", offsetof(KitPlayTweenOnClick_Instance, tweenTarget), kTypeClass, &GameObject_Class)
        .Field("playDirection", offsetof(KitPlayTweenOnClick_Instance, playDirection), kTypeI4, &::Int32_Class)
        .Field("resetOnPlay", offsetof(KitPlayTweenOnClick_Instance, resetOnPlay), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_PlayOnClickMethods)
        play.Method(method);
}
