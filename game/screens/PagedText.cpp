/*
 * Splits a story text into pages of kLinesPerPage lines, its size taken from a decimal count.
 * Advance moves a page counter, while Update moves the page on screen only after the old page has
 * faded out, so the two can differ for a few frames. QueueLines draws the shown page's lines at
 * the current fade. Start must run before the others for each new text.
 */
#include "game/screens/PagedText.h"

#include <algorithm>

#include "engine/gui/GUIWindow.h"

namespace Dewdrop {

// Leading spaces and tabs are skipped and the digits read until the first non-digit; the running
// value is capped at each step so long inputs cannot overflow. With maxLines 64, "  25x" gives 25,
// "150" gives 64, "-3" and "" give 0.
int PagedText::ParseLineCount(const std::u16string& text, int maxLines) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    long long n = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits = true;
        n = std::min<long long>(n * 10 + (text[i] - u'0'), maxLines);
    }
    return digits ? int(std::clamp<long long>(n, 0, maxLines)) : 0;
}

void PagedText::Start(const std::u16string& sizeText) {
    lineCount = ParseLineCount(sizeText);
    pageCounter = 0;
    shownPage = 0;
    fade = 0;
}

// Rounds up: 25 lines give (25 + 11) / 12 = 3 pages.
int PagedText::GetPageCount() const {
    // An empty text still has its one empty page.
    return std::max(1, (lineCount + kLinesPerPage - 1) / kLinesPerPage);
}

int PagedText::LinesOnPage() const {
    // On page 2 of those 25 lines, 25 − 24 = 1 line remains.
    return std::clamp(lineCount - kLinesPerPage * shownPage, 0, kLinesPerPage);
}

// The counter stops at the page count, one past the last page index, which is the state that
// reports true.
bool PagedText::Advance() {
    if (pageCounter < GetPageCount()) {
        ++pageCounter;
    }
    return pageCounter >= GetPageCount();
}

// After the last page is passed the counter never matches a real page, so the shown page stays and
// its fade stays at 0.
void PagedText::Update(float dt) {
    if (pageCounter == shownPage) {
        fade = std::min(fade + kFadeInRate * dt, 1.0f);
        return;
    }
    fade -= kFadeOutRate * dt;
    if (fade < 0) {
        if (pageCounter < GetPageCount()) {
            shownPage = pageCounter;
        }
        fade = 0;
    }
}

void PagedText::QueueLines(VarnelEngine::GUIWindow* window, const std::string& lineKey,
                           VarnelEngine::Color colour, int fontId) const {
    if (!window) {
        return;
    }
    colour.a *= fade;
    for (int i = 0; i < LinesOnPage(); ++i) {
        // Each line is 20 units from the previous one, from y 247, and names its text by the key
        // plus its absolute line index.
        window->AddTextKey({0, 247 - 20 * float(i)}, colour, VarnelEngine::TEXT_ALIGN_HCENTER,
                           fontId, lineKey, FirstLine() + i);
    }
}

}  // namespace Dewdrop
