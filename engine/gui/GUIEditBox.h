#pragma once

#include <string>

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

class Controls;
class GUIFont;
class GUISoundManager;
class TimerManager;
class Window;

// One line of text entry with a blinking caret, insert and overwrite modes and a view that
// scrolls by five characters when the caret passes its edges.
class GUIEditBox : public GUIWindow {
public:
    static constexpr char16_t kBackspace = 8, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39,
                              kInsert = 45, kDelete = 46;
    static constexpr int kChangeSound = 12;

    GUIEditBox(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
               TimerManager* timerManager, GUISoundManager* sounds, Controls* controls,
               Window* window, unsigned flags, GUIPoint position, GUIPoint size, int fontId,
               const Color& colour, GUIPoint textOffset, int maxLength, float maxTextWidth,
               float visibleWidth, GUIWindow* parent);

    bool Update(GUIPoint point, bool held, bool pressed) override;

    // One key event: a typed character or a virtual key code. True when the text changed.
    bool HandleKey(bool isCharacter, char16_t code);
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return text; }
    int GetCaret() const { return caret; }
    int GetFirstVisible() const { return firstVisible; }
    bool IsOverwrite() const { return overwrite; }
    // The part of the text on screen.
    std::u16string GetShownText() const;

    // The font whose widths decide fitting and scrolling (the drawing font by default).
    void SetMeasureFont(int id) { measureFontId = id; }

    bool editable = true;

private:
    float Width(const std::u16string& s) const;
    void Refit();
    void AdvanceCaret();
    void StepBackView();

    TimerManager* timerManager;
    GUISoundManager* sounds;
    Controls* controls;
    Window* window;
    int fontId;
    int measureFontId;
    Color textColour;
    GUIPoint textOffset;
    char16_t caretCharacter = u'_';
    std::u16string caretString;
    int maxLength;
    float maxTextWidth;
    float visibleWidth;
    bool overwrite = false;
    int caret = 0;
    int firstVisible = 0;
    std::u16string text;
    float blinkClock = 0;  // frame time summed up, for runs with a fixed frame time
};

}  // namespace VarnelEngine
