/*
 * Types a text into a GUI window one letter at a time, erasing a replaced text backwards before
 * typing the new one. SetText only records the target; Update, once per frame, moves progress by
 * frame time times speed and draws the partial string at the whole text's aligned place.
 */
#include "framework/GUITextPrinter.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/TimerManager.h"

namespace GameTools {

using namespace VarnelEngine;

GUITextPrinter::GUITextPrinter(const Color& colour, TimerManager* timerManager,
                               GUIFontManager* fontManager, GUITextManager* textManager,
                               GUIPoint offset, GUIWindow* window, int alignment, float speed,
                               int fontId)
    : timerManager(timerManager),
      fontManager(fontManager),
      textManager(textManager),
      window(window),
      alignment(alignment),
      speed(speed),
      fontId(fontId),
      offset(offset),
      colour(colour) {}

void GUITextPrinter::SetText(const std::u16string& text) {
    // Finished stays true only if it was true and the text is unchanged, so a new text clears it
    // until Update has drawn it whole.
    finished = finished && text == targetText;
    targetText = text;
}

void GUITextPrinter::SetTextKey(const std::string& key) {
    SetText(textManager ? textManager->GetText(key) : u"UNKNOWN");
}

void GUITextPrinter::Reset() {
    targetText.clear();
    shownText.clear();
    progress = 0;
    finished = true;
}

void GUITextPrinter::Update() {
    if (!window) {
        return;
    }
    float dt = timerManager ? timerManager->GetFrameTime() : 0.0f;
    std::u16string whole;
    // While the old text is still shown, progress counts down over it; near zero the target
    // replaces it and typing restarts from nothing.
    if (targetText != shownText) {
        progress -= dt * speed;
        whole = shownText;
        if (progress < 0.0001f) {
            progress = 0;
            shownText = targetText;
        }
    } else {
        // Progress is capped just above the length, so floor then yields the whole text and no
        // more.
        progress = std::min(progress + dt * speed, float(targetText.size()) + 0.0001f);
        whole = targetText;
    }
    float ax = 0, ay = 0, zx = 0, zy = 0;
    if (fontManager) {
        // The aligned position minus the unaligned one is the shift alignment gives the whole
        // text; the partial text is drawn with it.
        fontManager->GetTextPosition(*window, fontId, whole, alignment, offset.x, offset.y, 0, -1,
                                     ax, ay);
        fontManager->GetTextPosition(*window, fontId, whole, 0, offset.x, offset.y, 0, -1, zx, zy);
    }
    auto count = std::size_t(std::max(0.0f, std::floor(progress)));
    std::u16string partial = whole.substr(0, std::min(count, whole.size()));
    window->AddText({ax - zx + offset.x, ay - zy + offset.y}, colour, 0, fontId, partial, 0, -1);
    // Example: target "Hi", progress 1.5 draws "H" and is not finished; at 2.0001 "Hi" is drawn
    // and finished.
    finished = partial == targetText;
}

}  // namespace GameTools
