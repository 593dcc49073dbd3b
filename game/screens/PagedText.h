#pragma once

#include <string>

#include "engine/render/Color.h"

namespace VarnelEngine {
class GUIWindow;
}  // namespace VarnelEngine

namespace Dewdrop {

// A story text shown twelve lines a page. The player turns pages; the old page fades out
// before the next one fades in.
class PagedText {
public:
    static constexpr int kLinesPerPage = 12;
    // Line counts come from the text tables and are drawn every frame, so they are bounded.
    static constexpr int kMaxLines = 64;
    static constexpr float kFadeInRate = 2;
    static constexpr float kFadeOutRate = 4;

    // A count written in decimal: 0 when the text is not a number, at most maxLines.
    static int ParseLineCount(const std::u16string& text, int maxLines = kMaxLines);

    // Starts over with the first page of a text of that many lines (from its size key).
    void Start(const std::u16string& sizeText);
    // The player asks for the next page; true once the last page has been passed.
    bool Advance();
    void Update(float dt);

    int GetLineCount() const { return lineCount; }
    int GetPageCount() const;
    int GetShownPage() const { return shownPage; }
    float GetFade() const { return fade; }
    // The lines on screen: indexes FirstLine() up to FirstLine() + LinesOnPage() − 1.
    int FirstLine() const { return shownPage * kLinesPerPage; }
    int LinesOnPage() const;
    // Queues this frame's lines (lineKey + index) centred on window, the page's fade applied
    // to the colour's alpha.
    void QueueLines(VarnelEngine::GUIWindow* window, const std::string& lineKey,
                    VarnelEngine::Color colour, int fontId) const;

private:
    int lineCount = 0;
    int pageCounter = 0;
    int shownPage = 0;
    float fade = 0;
};

}  // namespace Dewdrop
