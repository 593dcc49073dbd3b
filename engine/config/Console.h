#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace VarnelEngine {

class Config;
class Controls;
class GUIEditBox;
class GUIFont;
class GUIManager;
class GUIWindow;
class MessageManager;
class ShaderDescriptor;
class ShaderManager;
class TimerManager;

// One piece of console text in one colour; a text ends with the piece whose endsText is set,
// pieces before it continue on the same row.
struct ConsoleLine {
    Color colour;
    std::u16string text;
    bool endsText = true;
};

// The drop-down developer console: shows the frame's log messages, executes typed lines as
// configuration commands, completes names, keeps a history and scrolls.
class Console {
public:
    enum State : int { Opening = 0, Open = 1, Closing = 2, Closed = 3 };
    // Windows virtual-key codes the console reacts to.
    enum Key : std::uint16_t {
        KeyTab = 9,
        KeyEnter = 13,
        KeyEscape = 27,
        KeyPageUp = 33,
        KeyPageDown = 34,
        KeyUp = 38,
        KeyDown = 40
    };
    static constexpr std::size_t kMaxInput = 255;
    // Older pieces are dropped beyond this; the console is for the recent past.
    static constexpr std::size_t kMaxLines = 4096;

    using MeasureFunction = std::function<float(const std::u16string&)>;

    Console(TimerManager* timerManager, MessageManager* log, Config* config, Controls* controls,
            ShaderManager* shaderManager, GUIManager* guiManager, const std::string& title,
            const ShaderDescriptor* background, int fontId, const std::string& consoleKey,
            float alpha, float size, float speed);
    virtual ~Console();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Update();
    // Splits at line breaks and where the row would grow wider than the screen.
    void AddLine(const Color& colour, const std::u16string& text);

    // The steps of Update, usable on their own.
    void ShowFrameMessages();
    void ToggleOpen();
    void Move(float frameTime);
    void HandleKey(std::uint16_t virtualKey);
    void Complete();
    void ExecuteInput();

    // Text width in GUI units and the screen it must fit into; until set, a fixed width per
    // character.
    void SetLayout(MeasureFunction measure, float screenWidth, float screenHeight,
                   float fontHeight);

    void SetInput(const std::u16string& text);
    const std::u16string& GetInput() const { return input; }
    int GetState() const { return state; }
    // How far the panel's lower edge is below the top of the screen.
    float GetDrop() const { return drop; }
    bool IsVisible() const { return visible; }
    const std::vector<ConsoleLine>& GetLines() const { return lines; }
    const std::vector<std::u16string>& GetHistory() const { return history; }
    int GetScroll() const { return scroll; }
    int GetRowCount() const;
    float GetAlpha() const { return alpha; }
    const std::u16string& GetTitleLine() const { return titleLine; }
    const std::u16string& GetSeparatorLine() const { return separatorLine; }
    float GetMargin() const { return margin; }
    float GetLineHeight() const { return lineHeight; }
    // The panel and its input box; absent without a GUI manager.
    GUIWindow* GetPanel() const { return panel; }
    GUIEditBox* GetInputBox() const { return inputBox; }

    static const Color kWhite, kGrey, kRed, kBlue, kGreen;
    static const char16_t* const kSpeakerName;

private:
    float Measure(const std::u16string& text) const;
    void AppendPiece(const Color& colour, const std::u16string& text, bool ends);
    void BuildFixedLines();
    void TrimLines();
    void CreatePanel(const ShaderDescriptor* background);
    // Places the panel at the current drop and queues this frame's texts.
    void Draw();
    // The input box shows the input and types into it while the console has the focus.
    void SyncInputBox();

    MessageManager* log;
    TimerManager* timerManager;
    Config* config;
    Controls* controls;
    ShaderManager* shaderManager;
    GUIManager* guiManager;
    int state = Closed;
    std::string consoleKey;
    std::u16string prompt = u"]";
    std::u16string separatorLine;
    std::u16string titleLine;
    std::u16string title;
    float alpha = 0.95f;
    float size = 308;
    float speed = 1000;
    std::string sayText;
    int fontId = 0;
    GUIFont* font = nullptr;
    GUIWindow* panel = nullptr;
    GUIEditBox* inputBox = nullptr;
    std::u16string input;
    int scroll = 0;
    std::vector<ConsoleLine> lines;
    std::vector<std::u16string> history;
    int historyIndex = 0;
    float margin = 0;
    float lineHeight = 0;
    float drop = 0;
    bool visible = false;
    bool inputFocused = false;
    MeasureFunction measure;
    float screenWidth = 800;
    float screenHeight = 600;
    float rowWidth = 0;  // width of the unfinished last row
};

}  // namespace VarnelEngine
