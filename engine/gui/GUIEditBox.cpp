/*
 * A one-line text field that takes key events from the window and keeps a caret index plus the
 * index of the first character on screen. Each update it queues its shown text and a blinking
 * caret as GUI text. HandleKey changes the text and caret, then Refit, StepBackView and
 * AdvanceCaret move the view so the caret and the caret glyph fit in visibleWidth. Every width is
 * measured with the measure font, so without a font nothing scrolls. The caret never passes
 * maxLength - 1, so in a full box it sits on the last character.
 */
#include "engine/gui/GUIEditBox.h"

#include <algorithm>
#include <cmath>

#include "engine/config/Controls.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"

namespace VarnelEngine {

GUIEditBox::GUIEditBox(MessageManager* log, GUIFontManager* fontManager,
                       GUITextManager* textManager, TimerManager* timerManager,
                       GUISoundManager* sounds, Controls* controls, Window* window, unsigned flags,
                       GUIPoint position, GUIPoint size, int fontId, const Color& colour,
                       GUIPoint textOffset, int maxLength, float maxTextWidth, float visibleWidth,
                       GUIWindow* parent)
    : GUIWindow(log, fontManager, textManager, flags, position, size, parent),
      timerManager(timerManager),
      sounds(sounds),
      controls(controls),
      window(window),
      fontId(fontId),
      measureFontId(fontId),
      textColour(colour),
      textOffset(textOffset),
      caretString(1, caretCharacter),
      maxLength(std::max(maxLength, 1)),
      maxTextWidth(maxTextWidth),
      visibleWidth(visibleWidth) {}

float GUIEditBox::Width(const std::u16string& s) const {
    GUIFont* font = fontManager ? fontManager->GetFont(measureFontId) : nullptr;
    return font ? font->MeasureText(s, 0, -1).first : 0.0f;
}

// Drops characters from the left of the view until the text from firstVisible to the caret, plus
// the caret glyph, fits in visibleWidth.
void GUIEditBox::Refit() {
    while (firstVisible < caret &&
           Width(text.substr(firstVisible, caret - firstVisible) + caretString) > visibleWidth) {
        ++firstVisible;
    }
}

void GUIEditBox::StepBackView() {
    // The view scrolls back only when the caret has reached its first character, by five
    // characters or to 0; for example, firstVisible 3 with caret 3 gives firstVisible 0.
    if (caret == firstVisible) {
        firstVisible -= std::min(5, firstVisible);
        Refit();
    }
}

void GUIEditBox::AdvanceCaret() {
    // First finds where the view would start with the caret at the end of the text (refitted),
    // then moves the caret one place on. If the text from the old view start through the new caret
    // does not fit, the view jumps five characters but never past refitted; for example, f 0 with
    // refitted 2 gives 2, not 5.
    int c = caret, f = firstVisible;
    int length = int(text.size());
    caret = std::min(length, maxLength - 1);
    firstVisible = 0;
    Refit();
    int refitted = firstVisible;
    caret = std::min(c + 1, maxLength - 1);
    std::u16string upToCaret = f < int(text.size()) ? text.substr(f, caret - f + 1) : u"";
    if (Width(upToCaret + caretString) > visibleWidth) {
        firstVisible = std::min(f + 5, refitted);
    } else {
        firstVisible = f;
    }
}

bool GUIEditBox::HandleKey(bool isCharacter, char16_t code) {
    int length = int(text.size());
    if (!isCharacter) {
        switch (code) {
            case kBackspace:
                if (caret < 1) {
                    return false;
                }
                // At length maxLength the caret is clamped onto the last character, so the
                // character under it is removed and the caret stays put.
                if (length == maxLength && caret == maxLength - 1) {
                    text.erase(caret, 1);  // a full box: the caret sits on the last character
                } else {
                    text.erase(caret - 1, 1);
                    --caret;
                    StepBackView();
                }
                return true;
            case kEnd:
                caret = std::min(length, maxLength - 1);
                Refit();
                // Navigation keys return false because the text is unchanged, so no change sound
                // plays.
                return false;
            case kHome:
                caret = firstVisible = 0;
                return false;
            case kLeft:
                if (caret >= 1) {
                    --caret;
                    StepBackView();
                }
                return false;
            case kRight:
                if (caret < length) {
                    AdvanceCaret();
                }
                return false;
            case kInsert:
                overwrite = !overwrite;
                return false;
            case kDelete:
                if (caret < length) {
                    text.erase(caret, 1);
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
    GUIFont* font = fontManager ? fontManager->GetFont(fontId) : nullptr;
    // A space is accepted even when the font has no glyph for it; any other character needs one.
    if (code != 32 && (!font || !font->HasGlyph(code))) {
        return false;
    }
    auto fits = [&](const std::u16string& candidate) {
        return int(candidate.size()) <= maxLength && Width(candidate) <= maxTextWidth;
    };
    // An insert must keep both the character count and the drawn width within their limits, or the
    // key is ignored. Overwriting inside the text replaces one character and keeps the length.
    if (!overwrite || caret >= length) {
        std::u16string candidate = text;
        candidate.insert(std::size_t(std::min(caret, length)), 1, code);
        if (!fits(candidate)) {
            return false;
        }
        text = candidate;
    } else {
        text[caret] = code;
    }
    AdvanceCaret();
    return true;
}

void GUIEditBox::SetText(const std::u16string& newText) {
    text = newText;
    // Works like End: the caret goes to the end, at most maxLength - 1, and the view is refitted
    // from the start.
    caret = std::min(int(text.size()), maxLength - 1);
    firstVisible = 0;
    Refit();
}

std::u16string GUIEditBox::GetShownText() const {
    std::u16string shown = firstVisible < int(text.size()) ? text.substr(firstVisible) : u"";
    // Trims characters from the right until what is left fits in visibleWidth.
    while (!shown.empty() && Width(shown) > visibleWidth) {
        shown.pop_back();
    }
    return shown;
}

bool GUIEditBox::Update(GUIPoint point, bool held, bool pressed) {
    if (!GUIWindow::Update(point, held, pressed)) {
        return false;
    }
    Color c = textColour;
    // Text and caret fade with the window's material alpha.
    c.a *= GetMaterialColour().a;
    bool changed = false;
    if (editable && controls && !controls->inputBlocked && window && window->IsKeyEventPending()) {
        changed = HandleKey(window->IsKeyCharacter(), char16_t(window->GetKeyCode()));
        std::uint16_t next = 0;
        while (window->TakeQueuedCharacter(next)) {
            // HandleKey comes first so the || never skips it, and changed stays true once any key
            // has changed the text.
            changed = HandleKey(true, char16_t(next)) || changed;
        }
    }
    std::u16string shown = GetShownText();
    if (!shown.empty()) {
        AddText(textOffset, c, 0, fontId, shown, 0, -1);
    }
    // With a fixed frame time (replays, tests) the caret follows the frames, not the wall
    // clock, so the same input gives the same pictures.
    float now = 0.0f;
    if (timerManager && timerManager->GetFixedFrameTime() > 0) {
        blinkClock += timerManager->GetFrameTime();
        now = blinkClock;
    } else if (timerManager) {
        now = timerManager->GetMainTimer()->GetTime();
    }
    // The caret shows during even 0.4-second periods: at 0.5 s, floor(1.25) is 1 and it is hidden;
    // at 0.9 s the value is 2 and it is shown.
    if (editable && long(std::floor(now / 0.4f)) % 2 == 0) {
        // The caret is placed after the width of the text between the view start and the caret.
        float x = textOffset.x + Width(text.substr(std::min<std::size_t>(firstVisible, text.size()),
                                                   std::max(0, caret - firstVisible)));
        AddText({x, textOffset.y}, c, 0, fontId, caretString, 0, -1);
    }
    if (changed && sounds) {
        // Plays one sound per update, however many keys changed the text.
        sounds->Play(kChangeSound);
    }
    return true;
}

}  // namespace VarnelEngine
