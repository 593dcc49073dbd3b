/*
 * Runs the drop-down console each frame. It turns the frame's log messages into coloured pieces
 * wrapped to the screen, opens or closes and slides the panel on the console key, and sends
 * non-character keys to completion, execution, history and scrolling. It then draws the visible
 * rows into a GUI window. Typed text reaches `input` from the GUI edit box, or from raw character
 * events when there is no box, and Enter hands it to Config::Execute. Config holds the console's
 * tunables through the storage pointers registered in the constructor, so those registrations must
 * be removed before the members die. SetLayout's margin, line height, screen size and measure
 * drive wrapping, the fixed lines and row placement.
 */
#include "engine/config/Console.h"

#include <algorithm>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"

namespace VarnelEngine {

const Color Console::kWhite{1, 1, 1, 1};
const Color Console::kGrey{0.5f, 0.5f, 0.5f, 1};
const Color Console::kRed{1, 0, 0, 1};
const Color Console::kBlue{0, 0, 1, 1};
const Color Console::kGreen{0, 1, 0, 1};
const char16_t* const Console::kSpeakerName = u"Console";

namespace {
constexpr float kDefaultFontHeight = 16;
constexpr float kDefaultCharacterWidth = 8;

// Converts through the wide form. Any wide character above 0xFFFF, which a 32-bit wchar_t can
// hold, becomes '?', so the result never contains a surrogate pair.
std::u16string ToU16(const std::string& text) {
    std::u16string out;
    for (wchar_t c : NarrowToWide(text)) {
        out.push_back(c <= 0xFFFF ? static_cast<char16_t>(c) : u'?');
    }
    return out;
}

// Widens each UTF-16 unit on its own, so a surrogate pair arrives as two separate wide units.
std::string ToNarrow(const std::u16string& text) {
    return WideToNarrow(std::wstring(text.begin(), text.end()));
}

// Lowers only ASCII A-Z and leaves other letters as they are. Example: u"Ui_Con" becomes
// u"ui_con".
std::u16string ToLowerU16(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}
}  // namespace

// Binds the console's alpha, size, speed and key to Config. "say" is not saved and feeds sayText,
// which ExecuteInput prints. The first SetLayout gives usable fixed lines even without a GUI
// manager. With one, the layout is redone from the camera size and the font's measure before
// CreatePanel, because the panel and box are sized from those values.
Console::Console(TimerManager* timerManager, MessageManager* log, Config* config,
                 Controls* controls, ShaderManager* shaderManager, GUIManager* guiManager,
                 const std::string& title, const ShaderDescriptor* background, int fontId,
                 const std::string& consoleKey, float alpha, float size, float speed)
    : log(log),
      timerManager(timerManager),
      config(config),
      controls(controls),
      shaderManager(shaderManager),
      guiManager(guiManager),
      title(ToU16(title)),
      fontId(fontId) {
    config->Register("ui_console_alpha", ConfigType::Float, FloatToText(alpha, 4), true,
                     &this->alpha);
    config->Register("ui_console_size", ConfigType::Float, FloatToText(size, 4), true, &this->size);
    config->Register("ui_console_speed", ConfigType::Float, FloatToText(speed, 4), true,
                     &this->speed);
    config->Register("ui_console_key", ConfigType::String, consoleKey, true, &this->consoleKey);
    config->Register("say", ConfigType::String, "", false, &sayText);
    SetLayout(nullptr, 800, 600, kDefaultFontHeight);
    if (guiManager) {
        font = guiManager->GetFontManager()->GetFont(fontId);
        float width = 800, height = 600;
        // A camera without a positive width keeps the 800 x 600 fallback.
        if (const Camera* camera = guiManager->GetCamera(); camera && camera->width > 0) {
            width = camera->width;
            height = camera->height;
        }
        MeasureFunction byFont;
        // Without a font, byFont stays empty and Measure falls back to a fixed width per
        // character.
        if (font) {
            const GUIFont* measured = font;
            byFont = [measured](const std::u16string& text) {
                return measured->MeasureText(text, 0).first;
            };
        }
        SetLayout(byFont, width, height, font ? font->GetSize() : kDefaultFontHeight);
        CreatePanel(background);
    }
}

void Console::CreatePanel(const ShaderDescriptor* background) {
    // Screen-sized, resting just above the top edge until it slides in.
    const unsigned flags = WINDOW_COLOURED | WINDOW_LAYER_FRONT;
    // Draw later places the panel at screenHeight - drop, so it lowers by exactly the current
    // drop.
    const GUIPoint place{0, screenHeight}, extent{screenWidth, screenHeight};
    panel = background ? guiManager->CreateWindow(flags, place, extent, *background, {1, 1})
                       : guiManager->CreateWindow(flags, place, extent);
    const float promptWidth = Measure(prompt);
    // The box takes the width left beside the prompt, kept at least 1. Example: screen 800, font
    // 16 (margin 3.2) and an 8-wide prompt give 800 - 6.4 - 8 = 785.6.
    const float visibleWidth = std::max(screenWidth - 2 * margin - promptWidth, 1.0f);
    // Only the length limits the input; the box scrolls to keep the caret in view.
    inputBox = guiManager->CreateEditBox(
        WINDOW_VISIBLE, {margin + promptWidth, 0}, {visibleWidth, lineHeight}, nullptr, fontId,
        kWhite, {0, 0}, static_cast<int>(kMaxInput), 1e9f, visibleWidth, panel);
    // Typing stays off until the console is fully open; Update copies inputFocused into editable
    // every frame.
    inputBox->editable = false;
}

Console::~Console() {
    // The GUI objects exist only when a GUI manager was given, so only then are they released.
    if (guiManager) {
        guiManager->RemoveEditBox(inputBox);
        guiManager->DestroyWindow(panel);
    }
    // The values stay with the configuration as text, so they are still saved; the storage
    // dies with the console.
    for (const char* name :
         {"ui_console_alpha", "ui_console_size", "ui_console_speed", "ui_console_key", "say"}) {
        // Removing the registrations keeps Config from holding pointers into the destroyed
        // console.
        config->Unregister(name);
    }
}

// Margin and line height follow the font: a font height of 16 gives a margin of 3.2 and a line
// height of 19.2. The fixed lines are rebuilt because their length depends on the measure and the
// width.
void Console::SetLayout(MeasureFunction measureFunction, float width, float height,
                        float fontHeight) {
    measure = std::move(measureFunction);
    screenWidth = width;
    screenHeight = height;
    margin = 0.2f * fontHeight;
    lineHeight = 1.2f * fontHeight;
    BuildFixedLines();
}

float Console::Measure(const std::u16string& text) const {
    return measure ? measure(text) : kDefaultCharacterWidth * static_cast<float>(text.size());
}

// Pads the title with spaces and fills the separator with '^' until the measured text reaches the
// screen width, each at most 255 characters. Example: with the 8-unit fallback and width 800, the
// separator stops at 100 characters, since 800 is not below 800.
void Console::BuildFixedLines() {
    titleLine = title;
    std::size_t spaces = title.size() < 255 ? 255 - title.size() : 0;
    for (std::size_t i = 0; i < spaces && Measure(titleLine) < screenWidth; ++i) {
        titleLine.push_back(u' ');
    }
    separatorLine.clear();
    for (std::size_t i = 0; i < 255 && Measure(separatorLine) < screenWidth; ++i) {
        separatorLine.push_back(u'^');
    }
}

void Console::Update() {
    ShowFrameMessages();
    const bool keyPressed = controls && controls->WasKeyPressed(consoleKey);
    // The box typed during the GUI update; the console key's own character is not input.
    if (inputBox && !keyPressed) {
        input = inputBox->GetText();
    }
    if (keyPressed) {
        ToggleOpen();
    }
    // Without a timer the frame time is 0, so the panel keeps its current drop.
    Move(timerManager ? timerManager->GetFrameTime() : 0);
    Window* window = Window::GetInstance();
    // Raw key events are ignored while Controls blocks input. Characters from code 32 up are
    // appended only when there is no box, only with the focus, and only up to kMaxInput.
    if (controls && !controls->inputBlocked && window && window->IsKeyEventPending()) {
        const std::uint16_t code = window->GetKeyCode();
        if (!window->IsKeyCharacter()) {
            // Editing keys belong to the input box when there is one.
            const bool boxKey = code == GUIEditBox::kBackspace || code == GUIEditBox::kEnd ||
                                code == GUIEditBox::kHome || code == GUIEditBox::kLeft ||
                                code == GUIEditBox::kRight || code == GUIEditBox::kInsert ||
                                code == GUIEditBox::kDelete;
            if (!inputBox || !boxKey) {
                HandleKey(code);
            }
        } else if (!inputBox && inputFocused && code >= 32 && input.size() < kMaxInput) {
            input.push_back(static_cast<char16_t>(code));
        }
    }
    // Pushes changes made by history, completion or Escape back into the box, so the box and
    // `input` show the same text.
    SyncInputBox();
    if (inputBox) {
        inputBox->editable = inputFocused;
    }
    Draw();
}

void Console::SyncInputBox() {
    // Writes only when the texts differ.
    if (inputBox && inputBox->GetText() != input) {
        inputBox->SetText(input);
    }
}

void Console::Draw() {
    if (!panel) {
        return;
    }
    // Moves the panel every frame and uses the configured alpha, so changes made through the
    // configuration show at once.
    panel->position = {0, screenHeight - drop};
    panel->SetColour(Color(1, 1, 1, alpha));
    panel->SetVisible(visible);
    if (!visible) {
        return;
    }
    // Local coordinates: the panel's lower `size` units are on screen when it is open.
    float y = size - margin - lineHeight;
    panel->AddText({margin, y}, kWhite, 0, fontId, titleLine);
    y -= lineHeight;
    panel->AddText({margin, y}, kWhite, 0, fontId, prompt);
    inputBox->position = {margin + Measure(prompt), y};
    if (scroll != 0) {
        y -= lineHeight;
        panel->AddText({margin, y}, kWhite, 0, fontId, separatorLine);
    }
    // Rows from the newest up, `scroll` rows back, as many as fit below the fixed lines.
    std::vector<std::size_t> rowStarts;
    // A row starts at the first piece and after every piece that ends its text. Example: pieces
    // ending false, true, true give rows starting at 0 and 2.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || lines[i - 1].endsText) {
            rowStarts.push_back(i);
        }
    }
    float rowY = margin;
    // Stacks rows upward from the margin until one would overlap the lowest fixed line. Example:
    // size 308, line height 19.2 and margin 3.2 put the prompt at 266.4, so rows fit at 3.2 +
    // 19.2k for k up to 12, which is 13 rows.
    for (std::size_t r = rowStarts.size(); r-- > 0;) {
        if (rowStarts.size() - 1 - r < static_cast<std::size_t>(scroll)) {
            continue;
        }
        if (rowY + lineHeight > y + 0.001f) {
            break;
        }
        // Draws the pieces of one row side by side, each starting where the previous one's
        // measured width ended.
        const std::size_t end = r + 1 < rowStarts.size() ? rowStarts[r + 1] : lines.size();
        float x = margin;
        for (std::size_t i = rowStarts[r]; i < end; ++i) {
            panel->AddText({x, rowY}, lines[i].colour, 0, fontId, lines[i].text);
            x += Measure(lines[i].text);
        }
        rowY += lineHeight;
    }
}

void Console::ShowFrameMessages() {
    for (const MessageRecord& message : log->GetFrameMessages()) {
        // Plain messages are white, warnings grey, and every other kind red.
        const Color& colour = message.kind == MessageKind::Plain     ? kWhite
                              : message.kind == MessageKind::Warning ? kGrey
                                                                     : kRed;
        // The log's texts carry their own line breaks.
        AddLine(colour, ToU16(message.text));
    }
}

// Also reverses mid-slide: a press while Opening starts Closing from the current drop. Opening
// shows the panel and clears the input at once, while the focus comes only when Move finishes.
// Closing removes the focus at once.
void Console::ToggleOpen() {
    if (state == Opening || state == Open) {
        state = Closing;
        inputFocused = false;
    } else {
        state = Opening;
        visible = true;
        input.clear();
        SyncInputBox();
    }
}

// Drop changes by speed times frame time. Example: speed 1000 and a 0.016 frame move it 16 units
// per frame, so a size of 308 opens in about 20 frames. Open keeps drop equal to size, so a size
// changed through the configuration applies at once.
void Console::Move(float frameTime) {
    switch (state) {
        case Opening:
            drop += frameTime * speed;
            if (drop > size) {
                drop = size;
                state = Open;
                inputFocused = true;
            }
            break;
        case Open:
            drop = size;
            break;
        case Closing:
            drop -= frameTime * speed;
            if (drop <= 0) {
                drop = 0;
                visible = false;
                state = Closed;
            }
            break;
        default:
            break;
    }
}

void Console::HandleKey(std::uint16_t virtualKey) {
    // Only the open console has the input focus.
    if (!inputFocused) {
        return;
    }
    switch (virtualKey) {
        case KeyTab:
            Complete();
            break;
        case KeyEnter:
            ExecuteInput();
            break;
        case KeyEscape:
            input.clear();
            break;
        case KeyPageUp:
            // The scroll stops at one row less than the row count, so the oldest row stays
            // visible; with no rows it stays 0.
            scroll = std::min(scroll + 1, std::max(GetRowCount() - 1, 0));
            break;
        case KeyPageDown:
            scroll = std::max(scroll - 1, 0);
            break;
        // historyIndex runs from 0 to history.size(), where the end means a fresh empty line.
        // Example: with 2 entries, Up, Up, Down, Down shows entry 1, entry 0, entry 1, then an
        // empty input.
        case KeyUp:
            if (historyIndex > 0) {
                --historyIndex;
                input = history[static_cast<std::size_t>(historyIndex)];
            }
            break;
        case KeyDown:
            if (historyIndex < static_cast<int>(history.size())) {
                ++historyIndex;
            }
            input = historyIndex < static_cast<int>(history.size())
                        ? history[static_cast<std::size_t>(historyIndex)]
                        : std::u16string();
            break;
        // Code 8 removes the last character of the input.
        case 8:
            if (!input.empty()) {
                input.pop_back();
            }
            break;
        default:
            break;
    }
    SyncInputBox();
}

void Console::Complete() {
    std::u16string prefix = ToLowerU16(input);
    if (prefix.empty() || prefix[0] != u'\\') {
        prefix.insert(prefix.begin(), u'\\');
    }
    std::vector<std::string> names;
    config->ListNames(names);
    std::vector<std::u16string> matches;
    for (const std::string& name : names) {
        std::u16string candidate(1, u'\\');
        candidate += ToU16(name);
        if (candidate.compare(0, prefix.size(), prefix) == 0) {
            matches.push_back(candidate);
        }
    }
    if (matches.empty()) {
        return;
    }
    if (matches.size() == 1) {
        input = matches[0] + u" ";
        return;
    }
    std::size_t common = matches[0].size();
    for (const std::u16string& match : matches) {
        AddLine(kWhite, u"    " + match.substr(1) + u"\n");
        std::size_t i = 0;
        while (i < common && i < match.size() && match[i] == matches[0][i]) {
            ++i;
        }
        common = i;
    }
    input = matches[0].substr(0, common);
}

void Console::ExecuteInput() {
    // Empty input and a bare backslash do nothing and keep the input.
    if (input.empty() || input == u"\\") {
        return;
    }
    const std::u16string line = input;
    input.clear();
    std::string name;
    const int result = config->Execute(ToNarrow(line), &name);
    // A line that Config reports as empty leaves no history entry and no echo.
    if (result == ConfigResult::EmptyLine) {
        return;
    }
    // History entries always start with a backslash, and the index moves past the end, onto the
    // fresh line.
    history.push_back(line[0] == u'\\' ? line : u"\\" + line);
    historyIndex = static_cast<int>(history.size());
    AddLine(kBlue, prompt + line + u"\n");
    std::u16string quotedName(1, u'"');
    quotedName += ToU16(name);
    quotedName += u'"';
    // Prints the value now in sayText as a three-piece row; only the last piece ends the row.
    if (result == ConfigResult::Done && name == "say") {
        AddLine(kWhite, std::u16string(kSpeakerName) + u": \"");
        AddLine(kGreen, ToU16(sayText));
        AddLine(kWhite, u"\"\n");
    } else if (result == ConfigResult::NoValue) {
        AddLine(kWhite, quotedName + u" is \"" + ToU16(config->GetValueText(name)) +
                            u"\", default is \"" + ToU16(config->GetDefault(name)) + u"\"\n");
    } else if (result == ConfigResult::Unregistered) {
        AddLine(kWhite, u"Unknown command " + quotedName + u"\n");
    }
}

void Console::SetInput(const std::u16string& text) {
    // Cuts the text to kMaxInput characters.
    input = text.substr(0, kMaxInput);
    SyncInputBox();
}

// Each segment ending in "\n" becomes an ending piece. A trailing part without a break stays open,
// so the next AddLine continues the same row. Example: "a\nb" gives "a" ending and "b" open, and
// empty text adds nothing.
void Console::AddLine(const Color& colour, const std::u16string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            if (start < text.size()) {
                AppendPiece(colour, text.substr(start), false);
            }
            break;
        }
        AppendPiece(colour, text.substr(start, end - start), true);
        start = end + 1;
    }
    TrimLines();
}

// Grows the piece one character at a time and closes the row before the character that pushes
// rowWidth plus the piece past the width. Example: with the 8-unit fallback and width 793.6, a
// 120-character text gives a 99-character row and then 21 characters. If an open row has no room
// even for the first character, an empty closing piece ends that row.
void Console::AppendPiece(const Color& colour, const std::u16string& text, bool ends) {
    const float width = screenWidth - 2 * margin;
    std::u16string piece;
    for (char16_t c : text) {
        piece.push_back(c);
        // Split before the character that would cross the edge; a row takes at least one.
        if (piece.size() > 1 || rowWidth > 0) {
            if (rowWidth + Measure(piece) > width) {
                piece.pop_back();
                if (!piece.empty() || rowWidth > 0) {
                    lines.push_back({colour, piece, true});
                    piece.clear();
                    rowWidth = 0;
                }
                piece.push_back(c);
            }
        }
    }
    lines.push_back({colour, piece, ends});
    // rowWidth carries an open row's width into the next AppendPiece; an ending piece resets it.
    rowWidth = ends ? 0 : rowWidth + Measure(piece);
}

void Console::TrimLines() {
    // Counts pieces, not rows, so the oldest remaining row can start in the middle.
    if (lines.size() > kMaxLines) {
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kMaxLines));
    }
}

// Counts ending pieces, plus one for an unfinished last row, matching the row starts that Draw
// builds.
int Console::GetRowCount() const {
    int rows = 0;
    for (const ConsoleLine& line : lines) {
        rows += line.endsText ? 1 : 0;
    }
    if (!lines.empty() && !lines.back().endsText) {
        ++rows;
    }
    return rows;
}

}  // namespace VarnelEngine
