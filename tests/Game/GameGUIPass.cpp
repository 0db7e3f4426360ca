#include "tests/Game/GameGUIPass.h"
#include <algorithm>
#include <map>
#include <optional>
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextEditState.h"
#include "tests/IMGUI/ScopedDefaultSkin.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace imguitest;

namespace
{
    ManagedClassRecord s_GUIBehaviour_Class;
    std::map<MonoBehaviour*, std::function<void()>> s_Functions;
    std::vector<GameGUIPass::Drawing>* s_Drawn = nullptr;
    std::string s_FocusName;
    bool s_Focus = false;
    bool s_Blur = false;

    void OnGUI(VexelEngine::Object_Instance* self, const MethodRecord*)
    {
        if (s_Blur)
        {
            s_Blur = false;
            VexelEngine::GUIUtility_set_keyboardControl(nullptr, 0, nullptr);
        }
        auto it = s_Functions.find(static_cast<MonoBehaviour*>(self->m_NativeObjectPtr));
        if (it != s_Functions.end())
            it->second();
        if (s_Focus)
        {
            s_Focus = false;
            VexelEngine::GUI_FocusControl(nullptr, StringFromUtf8(s_FocusName.c_str()), nullptr);
        }
    }
    MethodRecord s_OnGUI = MakeMethod<&OnGUI>("OnGUI");

    bool IsRepaint() { return VexelEngine::Event_get_type(VexelEngine::Event_get_current(nullptr, nullptr), nullptr) == VexelEngine::kEventRepaint; }

    // Records a drawing of a repaint; the tests' skin has no font to draw it with, so the real
    // drawing runs only in the other events, where the controls handle their input.
    void Record(const VexelEngine::Rect* rect, ManagedObjectHeader* content)
    {
        if (s_Drawn == nullptr || content == nullptr || rect == nullptr || !IsRepaint())
            return;
        // The rect is in the top clip's coordinates; the clip's origin takes it back to the screen.
        const Vector2f origin = GetGUIState(0)->m_ClipState.ClipPoint(Vector2f(0.0f, 0.0f));
        const VexelEngine::Color tint = VexelEngine::GUI_get_color(nullptr, nullptr);
        s_Drawn->push_back(GameGUIPass::Drawing{ManagedTestText::Utf8(reinterpret_cast<VexelEngine::GUIContent_Instance*>(content)->m_Text),
                                                rect->x - origin.x, rect->y - origin.y, rect->width, rect->height, tint.r, tint.g, tint.b,
                                                tint.a, VexelEngine::GUI_get_enabled(nullptr, nullptr) != 0});
    }

    namespace Calls = VexelEngine::InternalCalls;
    Calls::GUI_INTERNAL_CALL_DoLabel::Type s_Label = nullptr;
    Calls::GUI_INTERNAL_CALL_DoButton::Type s_Button = nullptr;
    Calls::GUIStyle_INTERNAL_CALL_Internal_Draw2::Type s_Draw = nullptr;
    Calls::GUI_INTERNAL_CALL_DoToggle::Type s_Toggle = nullptr;
}

void DefineGameTestGUIClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_GUIBehaviour_Class, "GameTests", "GUIBehaviour", &VexelEngine::MonoBehaviour_Class,
                        sizeof(VexelEngine::Object_Instance))
        .Method(s_OnGUI);
}

struct GameGUIPass::State
{
    ScopedDefaultSkin skin;
    ScopedCallDouble<Calls::Application_get_platform> desktop{[] { return int32_t(2); }};
    ScopedCallDouble<Calls::Font_HasCharacter> font{[](ManagedObjectHeader*, uint16_t) { return ManagedBool(1); }};

    std::optional<ScopedCallDouble<Calls::GUI_INTERNAL_CALL_DoLabel>> label;
    std::optional<ScopedCallDouble<Calls::GUI_INTERNAL_CALL_DoButton>> button;
    std::optional<ScopedCallDouble<Calls::GUIStyle_INTERNAL_CALL_Internal_Draw2>> draw;
    std::optional<ScopedCallDouble<Calls::GUI_INTERNAL_CALL_DoToggle>> toggle;
    std::vector<GameGUIPass::Drawing> drawn;
    // The text fields' input method state: the scene's input manager, or one for the pass.
    InputManager* input = nullptr;
};

GameGUIPass::GameGUIPass(std::function<void()> onGUI)
{
    GetGUIEventManager().Clear();
    CreateIMGUIModule();
    m_State = std::make_unique<State>();
    if (GetManagerFromContext(kInputManager) == nullptr)
    {
        m_State->input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
        m_State->input->SetDefaultValues();
        SetManagerInContext(kInputManager, m_State->input);
    }
    // The tests' skin has no font, so its texts measure nothing: the controls get a fixed height
    // (the boxes, which also style groups, keep theirs).
    using namespace VexelEngine;
    for (GUISkinStyleIndex index : {kSkinStyleLabel, kSkinStyleButton, kSkinStyleTextField, kSkinStyleToggle})
        static_cast<GUIStyle*>(GUISkin_GetBuiltinStyle(m_State->skin.Skin(), index)->m_Handle)->m_FixedHeight = kGameGUIRowHeight;
    s_Label = ByName<Calls::GUI_INTERNAL_CALL_DoLabel>();
    s_Button = ByName<Calls::GUI_INTERNAL_CALL_DoButton>();
    s_Draw = ByName<Calls::GUIStyle_INTERNAL_CALL_Internal_Draw2>();
    s_Toggle = ByName<Calls::GUI_INTERNAL_CALL_DoToggle>();
    m_State->toggle.emplace([](VexelEngine::Rect* r, int32_t id, ManagedBool value, ManagedObjectHeader* c, void* s) {
        Record(r, c);
        return IsRepaint() ? value : s_Toggle(r, id, value, c, s);
    });
    m_State->label.emplace([](VexelEngine::Rect* r, ManagedObjectHeader* c, void* s) {
        Record(r, c);
        if (!IsRepaint())
            s_Label(r, c, s);
    });
    m_State->button.emplace([](VexelEngine::Rect* r, ManagedObjectHeader* c, void* s) {
        Record(r, c);
        return IsRepaint() ? ManagedBool(0) : s_Button(r, c, s);
    });
    m_State->draw.emplace([](void* t, VexelEngine::Rect* r, ManagedObjectHeader* c, int32_t id, ManagedBool on) {
        Record(r, c);
        if (!IsRepaint())
            s_Draw(t, r, c, id, on);
    });
    const char* components[] = {"Transform", nullptr};
    m_Object = &CreateGameObject("GUI pass", components);
    m_Object->SetActive(false);
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(*m_Object, MonoBehaviour::kClassID, &s_GUIBehaviour_Class, nullptr));
    behaviour->SetUseGUILayout(true);
    s_Functions[behaviour] = std::move(onGUI);
    m_Object->SetActive(true);
}

GameGUIPass::~GameGUIPass()
{
    s_Functions.clear();
    DestroyObjectHighLevel(m_Object);
    s_Drawn = nullptr;
    if (m_State->input != nullptr)
    {
        SetManagerInContext(kInputManager, nullptr);
        Object::DeleteObject(m_State->input);
    }
    m_State.reset();
    DestroyIMGUIModule();
    GetGUIEventManager().Clear();
}

void GameGUIPass::Repaint()
{
    m_State->drawn.clear();
    s_Drawn = &m_State->drawn;
    GUIManager::RepaintDisplay(0);
    s_Drawn = nullptr;
}

namespace
{
    void Send(const InputEvent& event)
    {
        GetGUIEventManager().QueueEvent(event);
        GUIManager::ProcessQueuedEvents();
        GetGUIEventManager().Clear();
    }
    InputEvent MakeEvent(int64_t type, float x, float y)
    {
        InputEvent event(0);
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        return event;
    }
}

void GameGUIPass::Click(float x, float y)
{
    Send(MakeEvent(InputEvent::kMouseDown, x, y));
    Send(MakeEvent(InputEvent::kMouseUp, x, y));
}

void GameGUIPass::Type(const std::string& text)
{
    for (char c : text)
    {
        InputEvent key = MakeEvent(InputEvent::kKeyDown, 0, 0);
        key.character = uint16_t(uint8_t(c));
        Send(key);
    }
}

void GameGUIPass::Key(uint16_t keyCode)
{
    InputEvent key = MakeEvent(InputEvent::kKeyDown, 0, 0);
    key.keyCode = keyCode;
    Send(key);
}

const std::vector<GameGUIPass::Drawing>& GameGUIPass::Drawn() const { return m_State->drawn; }

std::vector<std::string> GameGUIPass::DrawnTexts() const
{
    std::vector<std::string> texts;
    for (const Drawing& drawing : m_State->drawn)
        texts.push_back(drawing.text);
    return texts;
}

bool GameGUIPass::WasDrawn(const std::string& text) const { return Find(text) != nullptr; }

const GameGUIPass::Drawing* GameGUIPass::Find(const std::string& text, int nth) const
{
    if (nth < 0)
    {
        for (auto it = m_State->drawn.rbegin(); it != m_State->drawn.rend(); ++it)
            if (it->text == text && ++nth == 0)
                return &*it;
        return nullptr;
    }
    for (const Drawing& drawing : m_State->drawn)
        if (drawing.text == text && nth-- == 0)
            return &drawing;
    return nullptr;
}

bool GameGUIPass::ClickOn(const std::string& text, int nth)
{
    Repaint();
    const Drawing* found = Find(text, nth);
    if (found == nullptr)
        return false;
    const Drawing target = *found;
    Click(target.x + target.width / 2.0f, target.y + target.height / 2.0f);
    return true;
}

namespace
{
    void SelectFocusedText()
    {
        const int32_t id = VexelEngine::GUIUtility_get_keyboardControl(nullptr, nullptr);
    auto* editor = reinterpret_cast<VexelEngine::TextEditState_Instance*>(VexelEngine::GUIUtility_GetStateObject(
        nullptr, TypeFromHandle(&VexelEngine::TextEditState_Class), id, nullptr));
        if (editor != nullptr)
            VexelEngine::TextEditState_SelectAll(editor, nullptr);
    }
}

bool GameGUIPass::FocusOn(const std::string& text, int nth)
{
    if (!ClickOn(text, nth))
        return false;
    SelectFocusedText();
    return true;
}

void GameGUIPass::FocusField(const std::string& controlName)
{
    s_FocusName = controlName;
    s_Focus = true;
    Repaint();
    Repaint();
    SelectFocusedText();
}

void GameGUIPass::Blur()
{
    s_Blur = true;
    Repaint();
}
