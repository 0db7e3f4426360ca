// Real passes of the immediate-mode GUI for the game's tests: the GUI module, a new default skin and
// an active game object whose script component's OnGUI runs a C++ function; events are queued to
// the GUI manager as the player queues them. Keys take the desktop key path (every character is
// in the font); labels, buttons, text fields and toggles are kGameGUIRowHeight high. The texts of the labels, buttons and boxes drawn by the last repaint are kept.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;
// The height of every label, button, text field and toggle.
constexpr float kGameGUIRowHeight = 20.0f;
struct InputEvent;
void DefineGameTestGUIClasses(struct ManagedImage* image);

class GameGUIPass
{
public:
    explicit GameGUIPass(std::function<void()> onGUI);
    ~GameGUIPass();
    GameGUIPass(const GameGUIPass&) = delete;
    GameGUIPass& operator=(const GameGUIPass&) = delete;

    // The layout and repaint events of one frame.
    void Repaint();
    // Mouse down then up at a GUI position (y runs down), each a pass of its own.
    void Click(float x, float y);
    // One key-down event per character.
    void Type(const std::string& text);
    // A key-down event of a key code without a character (backspace is 8).
    void Key(uint16_t keyCode);
    // What the last Repaint drew (labels, buttons, toggles, boxes), in drawing order: the text, the rect on
    // the screen, the GUI tint it was drawn with and whether the GUI was enabled.
    struct Drawing
    {
        std::string text;
        float x, y, width, height;
        float r, g, b, a;
        bool enabled = true;
    };
    const std::vector<Drawing>& Drawn() const;
    // The texts of the drawings, in order.
    std::vector<std::string> DrawnTexts() const;
    bool WasDrawn(const std::string& text) const;
    // The nth drawing with exactly the text (-1 the last, -2 the one before); null when there are fewer.
    const Drawing* Find(const std::string& text, int nth = 0) const;
    // Repaints, then clicks the middle of the nth drawing with the text; false when none is drawn.
    bool ClickOn(const std::string& text, int nth = 0);
    // Clicks the nth drawing with the text (a text field showing it) and selects its whole text.
    bool FocusOn(const std::string& text, int nth = 0);
    // Takes the keyboard focus away (a focused field draws through its editor, which records
    // nothing) and repaints.
    void Blur();
    // Gives the named control the keyboard focus with its whole text selected (typing replaces it).
    void FocusField(const std::string& controlName);

private:
    struct State;
    std::unique_ptr<State> m_State;
    GameObject* m_Object = nullptr;
};
