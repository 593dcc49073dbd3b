/*
 * Keeps a table of named console variables, keyed by lowercase name, each tied to caller-owned
 * int, float, bool or string storage, plus commands that have no storage. Text lines of the form
 * "name value" go through Execute and Store. Load resets every variable to its default, replays
 * the .ini file, and parks lines for unknown names in pendingLines until Register arrives.
 * Unregister detaches a variable but keeps its text, so a later Register restores it. Each frame,
 * Update sets changed flags by comparing storage with the last seen values, and EndFrame clears
 * them; a command is triggered by its ready flag going false.
 */
#include "engine/config/Config.h"

#include <cmath>

#include "engine/files/FileManager.h"
#include "engine/files/TextNumbers.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
// The six characters of the C locale's whitespace set, tested directly so no locale is consulted.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns the slice between the first and last non-space characters; an empty or all-space string
// yields an empty string, because last stops at first.
std::string Trim(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Only A to Z are changed and other bytes pass through, so names match case-insensitively for
// ASCII letters only.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
}  // namespace

Config::Config(const std::string& videoMode, const std::string& configName,
               MessageManager* messageManager, FileManager* fileManager,
               const std::string& configFolder, bool resetModeOnLoad, bool resetFullscreenOnLoad,
               bool fullscreenDefault)
    : messageManager(messageManager),
      fileManager(fileManager),
      resetModeOnLoad(resetModeOnLoad),
      resetFullscreenOnLoad(resetFullscreenOnLoad) {
    // An empty mode falls back to 800x600x32 and also turns resetModeOnLoad off, so a v_mode read
    // from the file is kept by Load.
    std::string mode = videoMode;
    if (mode.empty()) {
        mode = "800x600x32";
        this->resetModeOnLoad = false;
    }
    std::string name = (configName.empty() ? std::string("Varnel Engine") : configName) + ".ini";
    // For example, configName "Game" with folder "cfg" gives cfg\Game.ini, and an empty folder
    // leaves the bare file name.
    path = configFolder.empty() ? name : configFolder + "\\" + name;

    using namespace ConfigType;
    // Each Register call runs ResetToDefault at once, so every bound field holds its default by
    // the end of the constructor.
    Register("reset_config", Command, "", false, nullptr);
    Register("v_mode", String, mode, true, &modeText);
    Register("v_fullscreen", Bool, fullscreenDefault ? "1" : "0", true, &fullscreen);
    Register("v_vsync", Bool, "1", true, &vsync);
    Register("v_brightness", Float, "1.0", true, &brightness);
    Register("v_contrast", Float, "1.0", true, &contrast);
    Register("v_gamma", Float, "1.0", true, &gamma);
    Register("v_window_change_mode", Command, "", false, nullptr);
    // Lines of the largest render target: software GL pays per pixel, so a huge desktop can
    // be drawn smaller and stretched. 0 draws at the desktop's full size.
    Register("v_max_render_height", Integer, "2160", true, &maxRenderHeight);
    Register("r_use_mip_mapping", Bool, "1", true, &useMipMapping);
    Register("r_show_octree_nodes", Bool, "0", true, &showOctreeNodes);
    Register("r_show_faces_edges", Bool, "0", true, &showFacesEdges);
    Register("r_show_faces_normals", Bool, "0", true, &showFacesNormals);
    Register("r_show_mip_maps", Bool, "0", true, &showMipMaps);
    Register("r_texture_anisotropy", Integer, "1", true, &textureAnisotropy);
    Register("c_invert_mouse", Bool, "0", true, &invertMouse);
    Register("sc_take_screenshot", Command, "", false, nullptr);
    Register("sc_take_screenshot_tga", Command, "", false, nullptr);
    Register("sc_take_screenshot_jpg", Command, "", false, nullptr);
    Register("sc_take_screenshot_format", Integer, "0", true, &screenshotFormat);
    Register("sc_start_movie_record", Command, "", false, nullptr);
    Register("sc_stop_movie_record", Command, "", false, nullptr);
    Register("exit", Command, "", false, nullptr);
}

Config::~Config() = default;

// Lowercasing the name makes every lookup case-insensitive; detached entries are still found, so
// callers check detached themselves.
Config::Variable* Config::Find(const std::string& name) {
    auto it = variables.find(LowerAscii(name));
    return it == variables.end() ? nullptr : &it->second;
}

const Config::Variable* Config::Find(const std::string& name) const {
    auto it = variables.find(LowerAscii(name));
    return it == variables.end() ? nullptr : &it->second;
}

// A new name is created, reset to its default, and then fed any line Load parked for it, so a file
// value read before registration still applies. Registering an attached name again changes
// nothing, not even its storage or default. A detached name is rebound to the new storage and
// given back its saved text.
void Config::Register(const std::string& name, int type, const std::string& defaultText, bool saved,
                      void* storage, bool trackChanges) {
    std::string key = LowerAscii(name);
    auto it = variables.find(key);
    if (it == variables.end()) {
        Variable variable;
        variable.type = type;
        variable.saved = saved;
        variable.storage = type == ConfigType::Command ? nullptr : storage;
        variable.defaultText = defaultText;
        // A command at rest is ready; Execute clears ready to signal it, and its owner polls
        // IsReady and re-arms it with SetReady.
        variable.ready = type == ConfigType::Command;
        variable.trackChanges = trackChanges;
        // A tracked variable starts out changed, so its first frame reports it.
        variable.changed = trackChanges;
        variables.emplace(key, std::move(variable));
        ResetToDefault(key);
        auto pending = pendingLines.find(key);
        if (pending != pendingLines.end()) {
            std::string line = pending->second;
            pendingLines.erase(pending);
            Execute(line);
        }
        return;
    }
    Variable& variable = it->second;
    if (variable.detached) {
        variable.storage = variable.type == ConfigType::Command ? nullptr : storage;
        variable.detached = false;
        variable.changed = variable.trackChanges;
        SetValue(key, variable.detachedText);
    }
}

// Drops the storage pointer, so the caller's object no longer needs to outlive the registration.
// The name stays in the table, hidden from IsRegistered, ListNames and the getters, and Save still
// writes the snapshot text.
void Config::Unregister(const std::string& name) {
    Variable* variable = Find(name);
    if (!variable || variable->detached) {
        return;
    }
    variable->detachedText = ValueText(*variable);
    variable->detached = true;
    variable->storage = nullptr;
}

// For example, "V_Gamma 1.5" followed by two backslashes and a note gives the name v_gamma and the
// value 1.5. The name is reported even when unregistered, so Load can park the line.
int Config::Execute(const std::string& line, std::string* nameOut) {
    std::string text = RemoveLeadingBackslashes(Trim(line));
    // Pairs of spaces vanish, scanning from the left: an odd run leaves one space.
    text = ReplaceAll(text, "  ", "");
    if (text.empty()) {
        if (nameOut) {
            nameOut->clear();
        }
        return ConfigResult::EmptyLine;
    }
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end]) && text[end] != '\\') {
        ++end;
    }
    std::string name = LowerAscii(text.substr(0, end));
    if (nameOut) {
        *nameOut = name;
    }
    Variable* variable = Find(name);
    if (!variable || variable->detached) {
        return ConfigResult::Unregistered;
    }
    // Any text after a command's name is ignored.
    if (variable->type == ConfigType::Command) {
        variable->ready = false;
        return ConfigResult::Done;
    }
    std::string value = text.substr(end);
    std::size_t comment = value.find("\\\\");
    if (comment != std::string::npos) {
        value.resize(comment);
    }
    value = Trim(value);
    // A name with no value leaves the stored value as it was.
    if (value.empty()) {
        return ConfigResult::NoValue;
    }
    Store(*variable, value);
    return ConfigResult::Done;
}

// Variables without storage (commands) are skipped. keptText is cleared on every store, so text
// from an earlier non-finite value is never echoed for a new one.
void Config::Store(Variable& variable, const std::string& text) {
    if (!variable.storage) {
        return;
    }
    variable.keptText.clear();
    switch (variable.type) {
        case ConfigType::Integer:
            *static_cast<int*>(variable.storage) = ParseInt(text);
            break;
        case ConfigType::Float: {
            float value = ParseFloat(text);
            // If the text parses to a non-finite value, the default is stored instead (or 0 if
            // that is non-finite too), and the typed text is kept so Save writes it back
            // unchanged.
            if (!std::isfinite(value)) {
                // Consumers clamp their floats; a non-finite one would pass every clamp.
                float fallback = ParseFloat(variable.defaultText);
                value = std::isfinite(fallback) ? fallback : 0.0f;
                variable.keptText = text;
                variable.keptValue = value;
            }
            *static_cast<float*>(variable.storage) = value;
            break;
        }
        case ConfigType::Bool:
            *static_cast<bool*>(variable.storage) = ParseInt(text) != 0;
            break;
        case ConfigType::String:
            *static_cast<std::string*>(variable.storage) = text;
            break;
        default:
            break;
    }
}

void Config::SetValue(const std::string& name, const std::string& text) {
    Variable* variable = Find(name);
    if (!variable || variable->detached || variable->type == ConfigType::Command) {
        return;
    }
    Store(*variable, text);
}

// The kept text is returned only while the float still equals the value stored with it; once code
// changes the float, it is printed with six digits.
std::string Config::ValueText(const Variable& variable) {
    if (variable.detached) {
        return variable.detachedText;
    }
    if (!variable.storage) {
        return {};
    }
    switch (variable.type) {
        case ConfigType::Integer:
            return IntToText(*static_cast<const int*>(variable.storage));
        case ConfigType::Float: {
            float value = *static_cast<const float*>(variable.storage);
            if (!variable.keptText.empty() && value == variable.keptValue) {
                return variable.keptText;
            }
            return FloatToText(value, 6);
        }
        case ConfigType::Bool:
            return BoolToText(*static_cast<const bool*>(variable.storage));
        case ConfigType::String:
            return *static_cast<const std::string*>(variable.storage);
        default:
            return {};
    }
}

std::string Config::GetValueText(const std::string& name) const {
    const Variable* variable = Find(name);
    return variable ? ValueText(*variable) : std::string();
}

std::string Config::GetDefault(const std::string& name) const {
    const Variable* variable = Find(name);
    return variable ? variable->defaultText : std::string();
}

// Commands store nothing, but resetting sets ready back to true, which cancels a trigger still
// pending.
void Config::ResetToDefault(const std::string& name) {
    Variable* variable = Find(name);
    if (!variable || variable->detached) {
        return;
    }
    if (variable->type != ConfigType::Command) {
        Store(*variable, variable->defaultText);
    }
    variable->ready = variable->type == ConfigType::Command;
}

void Config::ResetAll() {
    for (auto& [name, variable] : variables) {
        ResetToDefault(name);
    }
}

bool Config::IsReady(const std::string& name) const {
    const Variable* variable = Find(name);
    return variable && !variable->detached && variable->ready;
}

void Config::SetReady(const std::string& name, bool ready) {
    Variable* variable = Find(name);
    if (variable && !variable->detached) {
        variable->ready = ready;
    }
}

bool Config::IsChanged(const std::string& name) const {
    const Variable* variable = Find(name);
    return variable && variable->changed;
}

bool Config::IsRegistered(const std::string& name) const {
    const Variable* variable = Find(name);
    return variable && !variable->detached;
}

void Config::ListNames(std::vector<std::string>& names) const {
    names.clear();
    for (const auto& [name, variable] : variables) {
        if (!variable.detached) {
            names.push_back(name);
        }
    }
}

// ResetAll first, so variables missing from the file fall back to their defaults. Lines for
// registered names run at once, so a later line wins; for unregistered names emplace keeps the
// first line. The mode and fullscreen resets run last, so they override the file.
void Config::Load() {
    ResetAll();
    pendingLines.clear();
    try {
        auto file = fileManager->OpenTextual(path, false);
        std::string line;
        while (file->ReadString(line, false)) {
            std::string name;
            if (Execute(line, &name) == ConfigResult::Unregistered) {
                pendingLines.emplace(name, line);  // an earlier line stays
            }
        }
    } catch (const FileError&) {
        // No configuration yet: the defaults stand.
    }
    if (resetModeOnLoad) {
        ResetToDefault("v_mode");
    }
    if (resetFullscreenOnLoad) {
        ResetToDefault("v_fullscreen");
    }
}

// Writes one "name value" line per saved non-command variable, including detached ones, in a form
// Execute reads back. If there is no message manager, a file error is dropped silently.
void Config::Save() {
    try {
        auto file = fileManager->OpenTextual(path, true);
        for (const auto& [name, variable] : variables) {
            if (variable.saved && variable.type != ConfigType::Command) {
                file->WriteString(name + " " + ValueText(variable));
                file->WriteNewLine();
            }
        }
        file->Close();
    } catch (const FileError& error) {
        if (messageManager) {
            messageManager->Error(error.text);
        }
    }
}

// reset_config is serviced here: once triggered, it is re-armed and every variable returns to its
// default. Only tracked, attached variables with storage are compared.
void Config::Update() {
    if (!IsReady("reset_config")) {
        SetReady("reset_config", true);
        ResetAll();
    }
    for (auto& [name, variable] : variables) {
        if (variable.detached || !variable.trackChanges || !variable.storage) {
            continue;
        }
        switch (variable.type) {
            case ConfigType::Integer: {
                int value = *static_cast<int*>(variable.storage);
                if (value != variable.lastInt) {
                    variable.changed = true;
                    variable.lastInt = value;
                }
                break;
            }
            case ConfigType::Float: {
                float value = *static_cast<float*>(variable.storage);
                // The last value moves only when the difference exceeds 0.0001. A creep of 0.00005
                // per frame is therefore reported on the third frame, once the total passes the
                // threshold.
                if (std::fabs(value - variable.lastFloat) > 0.0001f) {
                    variable.changed = true;
                    variable.lastFloat = value;
                }
                break;
            }
            case ConfigType::Bool: {
                bool value = *static_cast<bool*>(variable.storage);
                if (value != variable.lastBool) {
                    variable.changed = true;
                    variable.lastBool = value;
                }
                break;
            }
            case ConfigType::String: {
                const auto& value = *static_cast<std::string*>(variable.storage);
                if (value != variable.lastString) {
                    variable.changed = true;
                    variable.lastString = value;
                }
                break;
            }
            default:
                break;
        }
    }
}

// Clears every flag, including those of detached variables. Callers run Update, read IsChanged,
// then call EndFrame, so a change is visible for exactly one frame.
void Config::EndFrame() {
    for (auto& [name, variable] : variables) {
        variable.changed = false;
    }
}

// Unknown, detached or command names, and type mismatches, all return 0; GetInt("v_gamma") is 0
// because v_gamma is a Float.
int Config::GetInt(const std::string& name) const {
    const Variable* v = Find(name);
    return v && !v->detached && v->storage && v->type == ConfigType::Integer
               ? *static_cast<const int*>(v->storage)
               : 0;
}

float Config::GetFloat(const std::string& name) const {
    const Variable* v = Find(name);
    return v && !v->detached && v->storage && v->type == ConfigType::Float
               ? *static_cast<const float*>(v->storage)
               : 0.0f;
}

bool Config::GetBool(const std::string& name) const {
    const Variable* v = Find(name);
    return v && !v->detached && v->storage && v->type == ConfigType::Bool &&
           *static_cast<const bool*>(v->storage);
}

std::string Config::GetString(const std::string& name) const {
    const Variable* v = Find(name);
    return v && !v->detached && v->storage && v->type == ConfigType::String
               ? *static_cast<const std::string*>(v->storage)
               : std::string();
}

// For example, "1024X768x32" is lowercased, split at its two x characters and gives 1024, 768 and
// 32. A bit depth that is not positive becomes 32. Text with fewer than two x characters, or a
// width or height that is not positive, overwrites the outputs with 640x480x16 and returns false.
bool Config::ParseVideoMode(const std::string& text, int& width, int& height, int& bits) {
    std::string lower = LowerAscii(text);
    std::size_t first = lower.find('x');
    std::size_t second = first == std::string::npos ? first : lower.find('x', first + 1);
    if (second != std::string::npos) {
        int w = ParseInt(lower.substr(0, first));
        int h = ParseInt(lower.substr(first + 1, second - first - 1));
        int b = ParseInt(lower.substr(second + 1));
        if (w > 0 && h > 0) {
            width = w;
            height = h;
            bits = b > 0 ? b : 32;
            return true;
        }
    }
    width = 640;
    height = 480;
    bits = 16;
    return false;
}

// The bit depth and the success flag are both discarded, so a v_mode that cannot be parsed reads
// as 640x480.
void Config::GetVideoModeSize(int& width, int& height) const {
    int bits = 0;
    ParseVideoMode(modeText, width, height, bits);
}

}  // namespace VarnelEngine
