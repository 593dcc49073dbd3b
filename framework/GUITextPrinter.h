#pragma once

#include <string>

#include "engine/gui/GUIWindow.h"
#include "engine/render/Color.h"

namespace VarnelEngine {
class GUIFontManager;
class GUITextManager;
class TimerManager;
}  // namespace VarnelEngine

namespace GameTools {

// Prints a text into a window letter by letter; a new text first erases the old one
// backwards at the same speed. The partial text stands where the whole text will stand.
class GUITextPrinter {
public:
    GUITextPrinter(const VarnelEngine::Color& colour, VarnelEngine::TimerManager* timerManager,
                   VarnelEngine::GUIFontManager* fontManager,
                   VarnelEngine::GUITextManager* textManager, VarnelEngine::GUIPoint offset,
                   VarnelEngine::GUIWindow* window, int alignment, float speed, int fontId);
    virtual ~GUITextPrinter() = default;

    void SetText(const std::u16string& text);
    void SetTextKey(const std::string& key);
    void Reset();
    // Once per frame.
    void Update();

    bool IsFinished() const { return finished; }
    // The colour of the printed text; its alpha lets an owner fade the text.
    void SetColour(const VarnelEngine::Color& value) { colour = value; }
    const VarnelEngine::Color& GetColour() const { return colour; }
    const std::u16string& GetShownText() const { return shownText; }
    float GetProgress() const { return progress; }

private:
    VarnelEngine::TimerManager* timerManager;
    VarnelEngine::GUIFontManager* fontManager;
    VarnelEngine::GUITextManager* textManager;
    VarnelEngine::GUIWindow* window;
    int alignment;
    float speed;
    int fontId;
    VarnelEngine::GUIPoint offset;
    VarnelEngine::Color colour;
    float progress = 0;
    std::u16string targetText;
    std::u16string shownText;
    bool finished = true;
};

}  // namespace GameTools
