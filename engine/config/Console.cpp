#include "engine/config/Console.h"

#include <algorithm>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"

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

std::u16string ToU16(const std::string& text) {
    std::u16string out;
    for (wchar_t c : NarrowToWide(text)) {
        out.push_back(c <= 0xFFFF ? static_cast<char16_t>(c) : u'?');
    }
    return out;
}

std::string ToNarrow(const std::u16string& text) {
    return WideToNarrow(std::wstring(text.begin(), text.end()));
}

std::u16string ToLowerU16(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}
}  // namespace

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
      fontId(fontId),
      background(background) {
    config->Register("ui_console_alpha", ConfigType::Float, FloatToText(alpha, 4), true,
                     &this->alpha);
    config->Register("ui_console_size", ConfigType::Float, FloatToText(size, 4), true, &this->size);
    config->Register("ui_console_speed", ConfigType::Float, FloatToText(speed, 4), true,
                     &this->speed);
    config->Register("ui_console_key", ConfigType::String, consoleKey, true, &this->consoleKey);
    config->Register("say", ConfigType::String, "", false, &sayText);
    SetLayout(nullptr, 800, 600, kDefaultFontHeight);
}

Console::~Console() {
    // The values stay with the configuration as text, so they are still saved; the storage
    // dies with the console.
    for (const char* name :
         {"ui_console_alpha", "ui_console_size", "ui_console_speed", "ui_console_key", "say"}) {
        config->Unregister(name);
    }
}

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
    if (controls && controls->WasKeyPressed(consoleKey)) {
        ToggleOpen();
    }
    Move(timerManager ? timerManager->GetFrameTime() : 0);
    Window* window = Window::GetInstance();
    if (controls && !controls->inputBlocked && window && window->IsKeyEventPending()) {
        if (!window->IsKeyCharacter()) {
            HandleKey(window->GetKeyCode());
        } else if (inputFocused && window->GetKeyCode() >= 32 && input.size() < kMaxInput) {
            input.push_back(static_cast<char16_t>(window->GetKeyCode()));
        }
    }
}

void Console::ShowFrameMessages() {
    for (const MessageRecord& message : log->GetFrameMessages()) {
        const Color& colour = message.kind == MessageKind::Plain     ? kWhite
                              : message.kind == MessageKind::Warning ? kGrey
                                                                     : kRed;
        // The log's texts carry their own line breaks.
        AddLine(colour, ToU16(message.text));
    }
}

void Console::ToggleOpen() {
    if (state == Opening || state == Open) {
        state = Closing;
        inputFocused = false;
    } else {
        state = Opening;
        visible = true;
        input.clear();
    }
}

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
            scroll = std::min(scroll + 1, std::max(GetRowCount() - 1, 0));
            break;
        case KeyPageDown:
            scroll = std::max(scroll - 1, 0);
            break;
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
        case 8:
            if (!input.empty()) {
                input.pop_back();
            }
            break;
        default:
            break;
    }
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
    if (input.empty() || input == u"\\") {
        return;
    }
    const std::u16string line = input;
    input.clear();
    std::string name;
    const int result = config->Execute(ToNarrow(line), &name);
    if (result == ConfigResult::EmptyLine) {
        return;
    }
    history.push_back(line[0] == u'\\' ? line : u"\\" + line);
    historyIndex = static_cast<int>(history.size());
    AddLine(kBlue, prompt + line + u"\n");
    std::u16string quotedName(1, u'"');
    quotedName += ToU16(name);
    quotedName += u'"';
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
    input = text.substr(0, kMaxInput);
}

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
    rowWidth = ends ? 0 : rowWidth + Measure(piece);
}

void Console::TrimLines() {
    if (lines.size() > kMaxLines) {
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kMaxLines));
    }
}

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
