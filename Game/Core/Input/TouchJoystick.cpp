#include "Game/Core/Input/TouchJoystick.h"
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord JoystickBounds_Class;
ManagedClassRecord TouchJoystick_Class;

namespace
{
    constexpr int32_t kPhaseEnded = 3;
    constexpr int32_t kPhaseCancelled = 4;

    TouchJoystick_Statics* Guarded()
    {
        StaticConstructorGuard(&TouchJoystick_Class);
        return TouchJoystickStatics();
    }

    void TouchJoystick_cctor(void*, const MethodRecord*)
    {
        TouchJoystick_Statics* statics = TouchJoystickStatics();
        statics->allJoysticks = nullptr;
        statics->joysticksFound = 0;
        statics->tapInterval = kTouchJoystickTapInterval;
    }

    void TouchJoystick_ctor(TouchJoystick_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->activeFingerId = -1;
        self->thumbBounds = static_cast<JoystickBounds_Instance*>(NewManagedObject(&JoystickBounds_Class));
    }

    float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

    // The dead zone of one axis: inside it 0, beyond it the value or, normalised, its distance past
    // the zone rescaled to 0..1 with the value's sign (0 counts as positive).
    float ApplyDeadZone(float value, float zone, bool normalize)
    {
        const float magnitude = std::fabs(value);
        if (magnitude < zone)
            return 0.0f;
        if (!normalize)
            return value;
        return (value < 0.0f ? -1.0f : 1.0f) * (magnitude - zone) / (1.0f - zone);
    }

    void SetAlpha(TouchJoystick_Instance* self, float alpha)
    {
        if (!WidgetKit::Alive(self->gui))
            return;
        Color colour = GUITexture_get_color(self->gui, nullptr);
        colour.a = alpha;
        GUITexture_set_color(self->gui, colour, nullptr);
    }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_Cctor = MakeMethod<&TouchJoystick_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&TouchJoystick_ctor>(".ctor"),
        MakeMethod<&TouchJoystick_Start>("Start"),
        MakeMethod<&TouchJoystick_Update>("Update"),
        MakeMethod<&TouchJoystick_ResetJoystick>("ResetJoystick"),
        MakeMethod<&TouchJoystick_IsFingerDown>("IsFingerDown", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&TouchJoystick_ReleaseFinger>("ReleaseFinger"), s_Int),
        MakeMethod<&TouchJoystick_Deactivate>("Deactivate"),
    };
}

TouchJoystick_Statics* TouchJoystickStatics() { return WidgetKit::StaticsOf<TouchJoystick_Statics>(TouchJoystick_Class); }

bool IsTouchPlatform()
{
    const int32_t platform = Application_get_platform(nullptr, nullptr);
    return platform == kTouchPlatformPhone || platform == kTouchPlatformOther;
}

void TouchJoystick_Start(TouchJoystick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!IsTouchPlatform())
    {
        TouchJoystick_Deactivate(self, nullptr);
        return;
    }
    self->gui = static_cast<GUITexture_Instance*>(Component_GetComponent(self, TypeFromHandle(&GUITexture_Class), nullptr));
    // Without its texture element the joystick has nothing to follow: it stays idle.
    if (!WidgetKit::Alive(self->gui))
        return;
    auto* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
    const Vector3 position = Transform_get_position(transform, nullptr);
    self->restInset = GUITexture_get_pixelInset(self->gui, nullptr);
    self->restInset.x += position.x * float(VEXEL_ICALL(Screen_get_width)());
    self->restInset.y += position.y * float(VEXEL_ICALL(Screen_get_height)());
    Transform_set_position(transform, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
    // The position now lives in the inset: the element keeps its place on screen, and a thumb
    // read before its first reset (a touch elsewhere on the first frame) reads its rest, not the
    // unmoved inset at the screen's corner.
    GUITexture_set_pixelInset(self->gui, self->restInset, nullptr);
    if (self->isTouchPad != 0)
    {
        if (GUITexture_get_texture(self->gui, nullptr) != nullptr)
            self->touchArea = self->restInset;
        return;
    }
    self->halfSize = Vector2{self->restInset.width * 0.5f, self->restInset.height * 0.5f};
    self->restCenter = Vector2{self->restInset.x + self->halfSize.x, self->restInset.y + self->halfSize.y};
    NullCheck(self->thumbBounds);
    self->thumbBounds->min = Vector2{self->restInset.x - self->halfSize.x, self->restInset.y - self->halfSize.y};
    self->thumbBounds->max = Vector2{self->restInset.x + self->halfSize.x, self->restInset.y + self->halfSize.y};
}

void TouchJoystick_ResetJoystick(TouchJoystick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->gui))
        GUITexture_set_pixelInset(self->gui, self->restInset, nullptr);
    self->activeFingerId = -1;
    self->stickValue = Vector2{0.0f, 0.0f};
    self->fingerStart = Vector2{0.0f, 0.0f};
    if (self->isTouchPad != 0)
        SetAlpha(self, kTouchPadIdleAlpha);
}

void TouchJoystick_Update(TouchJoystick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TouchJoystick_Statics* statics = Guarded();
    if (statics->joysticksFound == 0)
    {
        statics->allJoysticks = Object_FindObjectsOfType(nullptr, TypeFromHandle(&TouchJoystick_Class), nullptr);
        statics->joysticksFound = 1;
    }
    if (self->tapWindowLeft > 0.0f)
        self->tapWindowLeft -= VEXEL_ICALL(Time_get_deltaTime)();
    else
        self->tapCount = 0;

    const bool pad = self->isTouchPad != 0;
    const int32_t count = Input_get_touchCount(nullptr, nullptr);
    if (count == 0)
        TouchJoystick_ResetJoystick(self, nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        Touch touch = Input_GetTouch(nullptr, i, nullptr);
        const Vector2 offset{touch.position.x - self->halfSize.x, touch.position.y - self->halfSize.y};
        bool hit = false;
        if (pad)
            hit = Rect_Contains(&self->touchArea, touch.position, nullptr) != 0;
        else if (WidgetKit::Alive(self->gui))
            hit = GUIElement_HitTest(self->gui, Vector3{touch.position.x, touch.position.y, 0.0f}, nullptr) != 0;

        if (hit && self->activeFingerId != touch.fingerId)
        {
            if (pad)
            {
                SetAlpha(self, kTouchPadHeldAlpha);
                self->fingerStart = touch.position;
            }
            self->activeFingerId = touch.fingerId;
            if (self->tapWindowLeft > 0.0f)
                self->tapCount += 1;
            else
            {
                self->tapCount = 1;
                self->tapWindowLeft = statics->tapInterval;
            }
            if (ManagedArray* all = statics->allJoysticks)
                for (int32_t j = 0; j < all->GetLength(); ++j)
                {
                    auto* other = all->At<TouchJoystick_Instance*>(j);
                    if (other != self && WidgetKit::Alive(other) && other->activeFingerId == touch.fingerId)
                        TouchJoystick_ResetJoystick(other, nullptr);
                }
        }

        if (self->activeFingerId != touch.fingerId)
            continue;
        if (touch.tapCount > self->tapCount)
            self->tapCount = touch.tapCount;
        if (pad)
        {
            // A zero-sized area cannot be hit, so the divisors are never zero here.
            self->stickValue.x = Clamp((touch.position.x - self->fingerStart.x) / (self->touchArea.width * 0.5f), -1.0f, 1.0f);
            self->stickValue.y = Clamp((touch.position.y - self->fingerStart.y) / (self->touchArea.height * 0.5f), -1.0f, 1.0f);
        }
        else if (WidgetKit::Alive(self->gui))
        {
            NullCheck(self->thumbBounds);
            const Rect current = GUITexture_get_pixelInset(self->gui, nullptr);
            const Rect moved{Clamp(offset.x, self->thumbBounds->min.x, self->thumbBounds->max.x),
                             Clamp(offset.y, self->thumbBounds->min.y, self->thumbBounds->max.y), current.width, current.height};
            GUITexture_set_pixelInset(self->gui, moved, nullptr);
        }
        if (touch.phase == kPhaseEnded || touch.phase == kPhaseCancelled)
            TouchJoystick_ResetJoystick(self, nullptr);
    }

    if (!pad && WidgetKit::Alive(self->gui))
    {
        // A thumb without size has no travel: its value stays 0 rather than dividing by zero.
        const Rect inset = GUITexture_get_pixelInset(self->gui, nullptr);
        self->stickValue.x = self->halfSize.x != 0.0f ? (inset.x + self->halfSize.x - self->restCenter.x) / self->halfSize.x : 0.0f;
        self->stickValue.y = self->halfSize.y != 0.0f ? (inset.y + self->halfSize.y - self->restCenter.y) / self->halfSize.y : 0.0f;
    }
    const bool normalize = self->normalizeOutput != 0;
    self->stickValue.x = ApplyDeadZone(self->stickValue.x, self->deadZone.x, normalize);
    self->stickValue.y = ApplyDeadZone(self->stickValue.y, self->deadZone.y, normalize);
}

ManagedBool TouchJoystick_IsFingerDown(TouchJoystick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->activeFingerId != -1 ? 1 : 0;
}

void TouchJoystick_ReleaseFinger(TouchJoystick_Instance* self, int32_t fingerId, const MethodRecord*)
{
    NullCheck(self);
    if (self->activeFingerId == fingerId)
        TouchJoystick_ResetJoystick(self, nullptr);
}

void TouchJoystick_Deactivate(TouchJoystick_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(Component_get_gameObject(self, nullptr), 0, nullptr);
    Guarded()->joysticksFound = 0;
}

void ResetTouchJoystickStatics()
{
    StaticConstructorGuard(&TouchJoystick_Class);
    TouchJoystick_cctor(nullptr, nullptr);
}

void DefineTouchJoystickClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, JoystickBounds_Class, "", "JoystickBounds", &::Object_Class, sizeof(JoystickBounds_Instance))
        .Field("min", offsetof(JoystickBounds_Instance, min), kTypeValueType, &Vector2_Class, kFieldAttrPublic)
        .Field("max", offsetof(JoystickBounds_Instance, max), kTypeValueType, &Vector2_Class, kFieldAttrPublic);

    using T = TouchJoystick_Instance;
    using S = TouchJoystick_Statics;
    ManagedClassBuilder builder(image, TouchJoystick_Class, "", "TouchJoystick", &MonoBehaviour_Class, sizeof(T));
    builder.Field("isTouchPad", offsetof(T, isTouchPad), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("touchArea", offsetof(T, touchArea), kTypeValueType, &Rect_Class, kFieldAttrPublic)
        .Field("deadZone", offsetof(T, deadZone), kTypeValueType, &Vector2_Class, kFieldAttrPublic)
        .Field("normalizeOutput", offsetof(T, normalizeOutput), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("stickValue", offsetof(T, stickValue), kTypeValueType, &Vector2_Class, kFieldAttrPublic)
        .Field("tapCount", offsetof(T, tapCount), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("activeFingerId", offsetof(T, activeFingerId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("tapWindowLeft", offsetof(T, tapWindowLeft), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("fingerStart", offsetof(T, fingerStart), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        .Field("gui", offsetof(T, gui), kTypeClass, &GUITexture_Class, kFieldAttrPrivate)
        .Field("restInset", offsetof(T, restInset), kTypeValueType, &Rect_Class, kFieldAttrPrivate)
        .Field("thumbBounds", offsetof(T, thumbBounds), kTypeClass, &JoystickBounds_Class, kFieldAttrPrivate)
        .Field("halfSize", offsetof(T, halfSize), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        .Field("restCenter", offsetof(T, restCenter), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        // Declared as the engine's object array that the scene search gives: naming this class's
        // own array here would lay the class out before its static block is sized.
        .StaticField("allJoysticks", offsetof(S, allJoysticks), kTypeSzArray, ArrayClassOf(&VexelEngine::Object_Class), kFieldAttrPrivate)
        .StaticField("joysticksFound", offsetof(S, joysticksFound), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("tapInterval", offsetof(S, tapInterval), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&GUITexture_Class)});
}
