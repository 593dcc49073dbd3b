/*
 * Audits a game install through a headless engine and gathers the problems it finds as text lines,
 * each kept once. Run builds a Context holding the engine, its log and its file manager. It reads
 * every file of the install, and of an optional test install, then runs the level, language,
 * sound, map, shared data and menu background audits in that order. The later audits depend on the
 * level manager and language codes that earlier ones store in the Context. After each step,
 * Collect turns the warnings and errors the engine logged into problems tagged with where they
 * arose. Both Run and ReportBoardCoverage keep the engine's log and settings in a scratch folder
 * that they remove at the end.
 */
#include "tools/content-audit/ContentAudit.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/files/PackFile.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/sound/SoundFileReader.h"
#include "framework/FontTableLoader.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManagerBase.h"
#include "game/BoardFile.h"
#include "game/Character.h"
#include "game/GameContentLists.h"
#include "game/GameData.h"
#include "game/GameLogicData.h"
#include "game/LevelManager.h"
#include "game/LevelRecord.h"
#include "game/MapFile.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "tools/content-audit/BoardCoverage.h"

namespace GameTools {

namespace fs = std::filesystem;
using VarnelEngine::MessageKind;

namespace {

// Every menu background, title and decoration model is loaded with vertex colours.
constexpr std::uint32_t kColoured = VarnelEngine::ModelFlags::kVertexColors;
// Font ids the game draws with; 0 (console, statistics) and 10 (floating scores) draw a few
// texts only and are checked against those.
constexpr int kFontCount = 11;
constexpr int kConsoleFont = 0;
constexpr int kScoreFont = 10;

// char16_t never exceeds 0xFFFF, so "U+FFFF" plus its terminator fits in the buffer. For example
// 0xE9 gives "U+00E9".
std::string Hex(char16_t c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    return buffer;
}

// Joins at most limit items and counts the rest. For example a, b, c, d with limit 2 gives "a, b
// and 2 more".
std::string JoinFirst(const std::vector<std::string>& items, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) {
        out += (i ? ", " : "") + items[i];
    }
    if (items.size() > limit) {
        out += " and " + std::to_string(items.size() - limit) + " more";
    }
    return out;
}

// Gives "(x, y)", such as "(3, 5)".
std::string CellName(const Dewdrop::CellRecord& cell) {
    std::string name = std::to_string(cell.x);
    name.insert(0, 1, '(');
    name += ", " + std::to_string(cell.y) + ")";
    return name;
}

// Returns the lowercased text after the last dot, or empty when there is none. "Music\\Theme.OGG"
// gives "ogg".
std::string Extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : VarnelEngine::ToLower(name.substr(dot + 1));
}

// Swaps the extension for .srf: "models\\a.mlf" gives "models\\a.srf". A name without a dot keeps
// its whole text and gains ".srf".
std::string SiblingDescriptor(const std::string& contentName) {
    return contentName.substr(0, contentName.rfind('.')) + ".srf";
}

// Texture frames of the first stage of a descriptor: the state frames of one-frame controls.
unsigned TextureFrames(const VarnelEngine::ShaderDescriptor& d) {
    // A descriptor with no stages, or a single texture, counts as one frame. A sprite sheet that
    // states no frame count counts columns times rows, so a 2 x 2 sheet gives 4. Any other case
    // takes the stated count, but at least 1.
    if (d.stageCount == 0) {
        return 1;
    }
    const auto& s = d.stages[0];
    if (s.kind == VarnelEngine::ShaderDescriptor::kSingle) {
        return 1;
    }
    if (s.kind == VarnelEngine::ShaderDescriptor::kSpriteSheet && s.frameCount == 0) {
        return s.columns * s.rows;
    }
    return std::max(1u, s.frameCount);
}

// Button captions by the control set that draws them (window tables of the menus).
struct CaptionSet {
    // The file name is joined to the controls folder by TextAreaWidth to measure the caption's
    // room.
    const char* textArea;  // below "ui\menus\models\controls\"
    // Font ids each caption of the set is measured in.
    std::vector<int> fonts;
    // Text keys drawn on these buttons. A key absent from a language's texts is skipped here and
    // reported by the key comparison instead.
    std::vector<const char*> keys;
};

const std::vector<CaptionSet>& CaptionSets() {
    // Built once, on the first call.
    static const std::vector<CaptionSet> sets = {
        {"button_big_text_area.mlf",
         {1},
         {"OK", "YES", "NO", "CANCEL", "BACK", "CONTINUE", "EXIT", "GAME_LOGIC_PAUSED_RESUME",
          "GAME_LOGIC_EXIT_OK", "CONTINUE_GAME_LOGIC_CONTINUE_GAME", "CONTINUE_GAME_LOGIC_NEW_GAME",
          "OPTIONS_APPLY", "OPTIONS_DEFAULTS", "GAME_LOGIC_MENU_EXIT", "GAME_LOGIC_MENU_RETURN",
          "LEVEL_COMPLETE_UPGRADE", "START_GAME_CONTINUE", "START_GAME_START",
          "GAME_OVER_TRY_AGAIN"}},
        {"button_small_text_area.mlf",
         {1},
         {"PROFILES_NEW", "PROFILES_RENAME", "PROFILES_DELETE", "PROFILES_DONE"}},
        {"button_main_menu_text_area.mlf",
         {7, 8, 9},
         {"MAIN_MENU_START", "MAIN_MENU_HIGH_SCORES", "MAIN_MENU_OPTIONS",
          "MAIN_MENU_CHANGE_PROFILE", "MAIN_MENU_SHOW_PLACE", "MAIN_MENU_CREDITS",
          "MAIN_MENU_EXIT"}},
    };
    return sets;
}

}  // namespace

// State shared by every audit step. The engine, log and file pointers are set by Run. The level
// manager and language codes are filled by AuditLevels and AuditLanguages for the later steps to
// read.
struct ContentAudit::Context {
    VarnelEngine::Engine* engine = nullptr;
    VarnelEngine::MessageManager* log = nullptr;
    VarnelEngine::FileManager* files = nullptr;
    std::ostream* progress = nullptr;
    std::vector<std::string> problems;
    std::unique_ptr<Dewdrop::LevelManager> levels;
    std::vector<std::string> languageCodes;

    // A linear search drops exact repeats while keeping the order in which problems were first
    // seen.
    void Problem(const std::string& text) {
        if (std::find(problems.begin(), problems.end(), text) == problems.end()) {
            problems.push_back(text);
        }
    }
    // Every warning, error and fatal message the readers logged since the last call.
    void Collect(const std::string& where) {
        // Plain messages are skipped. Any kind other than Warning is labelled "error". Clearing
        // the frame messages afterwards means each call reports only what was logged since the
        // previous one, so every step collects right after its own loads.
        for (const auto& m : log->GetFrameMessages()) {
            if (m.kind == MessageKind::Plain) {
                continue;
            }
            std::string text = m.text;
            // Trailing newlines and spaces, then leading newlines, are trimmed so each problem
            // stays on one line.
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
                text.pop_back();
            }
            while (!text.empty() && text.front() == '\n') {
                text.erase(0, 1);
            }
            const char* kind = m.kind == MessageKind::Warning ? "warning" : "error";
            Problem(where + ": " + kind + ": " + text);
        }
        log->ClearFrameMessages();
    }
    void Step(const std::string& what) {
        if (progress) {
            *progress << "content-audit: " << what << "\n";
        }
    }
    // A model through the model manager, as the game loads it (a failure is logged).
    void LoadModel(const std::string& name, std::uint32_t flags) {
        // A missing file is reported by name, yet the load still runs so that whatever the model
        // manager logs reaches the next Collect.
        if (!files->Exists(VarnelEngine::FileManager::MakeDataPath(name))) {
            Problem("\"" + name + "\" is missing");
        }
        // Unlisted models belong to the caller; only the log of the load matters here.
        delete engine->modelManager->LoadUnlisted(name, flags);
    }
    // Registers a texture descriptor and removes it at once. Only the messages logged during
    // loading matter, and the caller collects them.
    void LoadTextures(const std::string& colour, const std::string& opacity) {
        auto* user = engine->shaderManager->Register(
            VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(colour, opacity));
        engine->shaderManager->Remove(user);
    }
};

namespace {

// The width of a model's box, read by the engine's model reader; 0 when unreadable.
float ModelWidth(ContentAudit::Context& c, const std::string& path);

float TextAreaWidth(ContentAudit::Context& c, const std::string& name) {
    return ModelWidth(c, "data\\ui\\menus\\models\\controls\\" + name);
}

// The width is the x extent of the model's first box. A read error becomes a problem and yields 0,
// which every caller treats as a reason to skip its width check.
float ModelWidth(ContentAudit::Context& c, const std::string& path) {
    try {
        auto file = c.files->OpenBinary(path, false, true);
        const auto model = VarnelEngine::ModelFile::Read(*file, path);
        return model.boxes.empty() ? 0.0f : model.boxes[0].localMax.x - model.boxes[0].localMin.x;
    } catch (const VarnelEngine::Error& e) {
        c.Problem(path + ": " + e.text);
    }
    return 0.0f;
}

// The game's engine without display or sound, its log and settings kept in scratch.
VarnelEngine::EngineParameters HeadlessParameters(const std::string& installPath,
                                                  const fs::path& scratch) {
    // Both the log folder and the config folder point into the scratch folder, which the callers
    // remove after the engine is gone.
    VarnelEngine::EngineParameters p;
    p.applicationName = "Dewdrop Content Audit";
    p.version = 100;
    p.logEnabled = false;
    p.logFolder = scratch.string();
    p.configFolder = scratch.string();
    p.saveConfigOnExit = false;
    p.dataFolderName = "Data";
    p.installPath = installPath;
    p.headless = true;
    return p;
}

// The name combines the process id with a per-process counter, so each call gets its own folder.
// For example, the second call in process 4242 uses dewdrop_content_audit_4242_1. The counter is
// atomic so concurrent calls still differ.
fs::path ScratchFolder() {
    static std::atomic<int> runs{0};
    const fs::path scratch =
        fs::temp_directory_path() /
        ("dewdrop_content_audit_" + std::to_string(::getpid()) + "_" + std::to_string(runs++));
    fs::create_directories(scratch);
    return scratch;
}

}  // namespace

// The engine takes relative paths from the executable's folder; the audit from the caller's.
ContentAudit::ContentAudit(std::string installPath, std::string testInstallPath)
    : installPath(fs::absolute(installPath).lexically_normal().string()),
      testInstallPath(testInstallPath.empty()
                          ? std::string()
                          : fs::absolute(testInstallPath).lexically_normal().string()) {}

ContentAudit::~ContentAudit() = default;

// The engine lives in an inner block so it is destroyed before the scratch folder holding its log
// and settings is removed.
bool ContentAudit::ReportBoardCoverage(std::ostream& out) {
    if (!fs::is_directory(fs::path(installPath) / "Data")) {
        out << "board coverage: no \"Data\" folder in \"" << installPath << "\"\n";
        return false;
    }
    const fs::path scratch = ScratchFolder();
    bool passes = false;
    {
        VarnelEngine::Engine engine(HeadlessParameters(installPath, scratch));
        passes = BoardCoverage::Report(engine, out);
    }
    fs::remove_all(scratch);
    return passes;
}

// Without a "Data" folder the audit reports a single problem and never starts an engine.
std::vector<std::string> ContentAudit::Run(std::ostream* progress) {
    const fs::path scratch = ScratchFolder();

    Context c;
    c.progress = progress;
    if (!fs::is_directory(fs::path(installPath) / "Data")) {
        c.Problem("no \"Data\" folder in \"" + installPath + "\"");
        fs::remove_all(scratch);
        return c.problems;
    }
    {
        VarnelEngine::Engine engine(HeadlessParameters(installPath, scratch));
        c.engine = &engine;
        c.log = engine.messageManager;
        c.files = engine.fileManager;
        // A machine without a sound device is no fault of the content.
        c.log->ClearFrameMessages();

        // Reading everything first means that damaged files are reported even when no later audit
        // opens them.
        ReadEveryFile(c, installPath);
        if (!testInstallPath.empty()) {
            if (!fs::is_directory(fs::path(testInstallPath) / "Data")) {
                c.Problem("no \"Data\" folder in \"" + testInstallPath + "\"");
            } else {
                // The test install gets its own file manager, swapped into the Context only for
                // this read. The audits that follow see the game's files again.
                VarnelEngine::FileManager testFiles("Data", c.log, testInstallPath);
                VarnelEngine::FileManager* gameFiles = std::exchange(c.files, &testFiles);
                ReadEveryFile(c, testInstallPath);
                c.files = gameFiles;
            }
        }
        AuditLevels(c);
        AuditLanguages(c);
        AuditSounds(c);
        AuditMap(c);
        AuditSharedData(c);
        AuditMenuBackground(c);
        // A last collection catches anything logged since the final audit, such as messages from
        // unloading.
        c.Collect("release");
    }
    fs::remove_all(scratch);
    return c.problems;
}

// Every file of the data folder and its packs through the reader of its kind, so that a
// damaged file is found even when nothing opens it yet.
void ContentAudit::ReadEveryFile(Context& c, const std::string& root) {
    // The set merges loose files with pack entries, so a path present in both is read once, and it
    // reads them in sorted order. Loose names are lowercased, use backslashes and gain a "data\\"
    // prefix.
    c.Step("reading every file of " + root);
    std::set<std::string> names;
    const fs::path data = fs::path(root) / "Data";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string relative = fs::relative(entry.path(), data).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        // Pack files themselves are not read as content; their entries are added from the file
        // manager's packs below.
        if (Extension(relative) != "pak") {
            names.insert("data\\" + VarnelEngine::ToLower(relative));
        }
    }
    for (const auto& pack : c.files->GetPackFiles()) {
        for (const auto& [name, extent] : pack->GetEntries()) {
            names.insert(name);
        }
    }
    for (const std::string& path : names) {
        const std::string ext = Extension(path);
        // Readers that take content names get the path without "data\\":
        // "data\\audio\\menu\\click.ogg" becomes "audio\\menu\\click.ogg".
        const std::string content = path.rfind("data\\", 0) == 0 ? path.substr(5) : path;
        // Counts every name tried, including those whose extension has no reader.
        ++filesRead;
        try {
            if (ext == "mlf") {
                auto file = c.files->OpenBinary(path, false, true);
                VarnelEngine::ModelFile::Read(*file, path);
            } else if (ext == "srf") {
                VarnelEngine::ShaderDescriptor d(*c.files, content, c.log);
            } else if (ext == "psf") {
                auto file = c.files->OpenBinary(path, false, true);
                VarnelEngine::ParticleSystemFile::Read(*file, path);
            } else if (ext == "fnt") {
                VarnelEngine::GUIFont font(c.log, c.files, nullptr, nullptr, nullptr);
                font.Load(path);
                if (font.GetGlyphs().empty()) {
                    c.Problem("\"" + path + "\" has no glyphs");
                }
            } else if (ext == "jpg" || ext == "jpeg" || ext == "tga" || ext == "bmp") {
                VarnelEngine::Image picture(c.log);
                if (!picture.Load(*c.files, path, c.log)) {
                    c.Problem("\"" + path + "\" is not a readable picture");
                }
            } else if (ext == "ogg" || ext == "wav") {
                auto reader = VarnelEngine::SoundFileReader::Open(c.files, c.log, content);
                // Decodes the whole sound in 64 KiB chunks. Reading stops at the end or at a call
                // that returns no bytes, and a sound that yields no bytes at all is reported.
                std::vector<std::uint8_t> buffer(1 << 16);
                std::uint64_t total = 0;
                bool atEnd = false;
                while (!atEnd) {
                    std::uint32_t got = 0;
                    reader->Read(buffer.data(), std::uint32_t(buffer.size()), got, atEnd);
                    total += got;
                    if (got == 0) {
                        break;
                    }
                }
                if (total == 0) {
                    c.Problem("\"" + path + "\" gives no sound");
                }
            } else if (ext == "blf") {
                auto file = c.files->OpenBinary(path, false, true);
                // The board file is read whole. An empty file skips the read and parses an empty
                // buffer.
                std::vector<std::uint8_t> bytes(file->GetSize());
                if (!bytes.empty()) {
                    file->Read(bytes.size(), bytes.data());
                }
                Dewdrop::BoardFile::Parse(bytes, path, c.log);
            } else if (ext == "ini") {
                auto file = c.files->OpenTextual(path, false);
                std::u16string line;
                // Reads line by line until the end or a failed read. Only what the reader throws
                // or logs counts as a problem.
                while (!file->IsAtEnd() && file->ReadWideString(line)) {
                }
            }
        } catch (const VarnelEngine::Error& e) {
            // Each engine error names its file. The Collect that follows also assigns anything
            // logged during the read to this path.
            c.Problem(path + ": " + e.text);
        }
        c.Collect(path);
    }
}

// Stores the level manager in the Context for the map, shared data, menu background and language
// checks. If the catalogue fails to load, those checks skip everything that needs it.
void ContentAudit::AuditLevels(Context& c) {
    c.Step("level catalogue, boards, cameras and scenery");
    try {
        c.levels = std::make_unique<Dewdrop::LevelManager>(
            c.log, GameFramework::LevelManagerBase::FromFiles(*c.files));
    } catch (const VarnelEngine::Error& e) {
        c.Problem("level catalogue: " + e.text);
    }
    c.Collect("level catalogue");
    if (!c.levels) {
        return;
    }
    if (c.levels->GetStageCount() == 0) {
        c.Problem("level catalogue: no stages");
    }
    std::set<std::string> loaded;
    for (unsigned s = 0; s < c.levels->GetStageCount(); ++s) {
        const unsigned count = c.levels->GetLevelCount(s);
        if (count == 0) {
            c.Problem("stage " + std::to_string(s) + ": no levels (the stage would never end)");
        }
        for (unsigned l = 0; l < count; ++l) {
            const Dewdrop::LevelRecord* level = c.levels->GetLevelRecord(s, l);
            const std::string where = "level " + std::to_string(s + 1) + "-" +
                                      std::to_string(l + 1) + " (" + level->name + ")";
            // One or two colours refill into groups forever; more than five have no texture.
            if (level->colorCount < 3 || level->colorCount > 5) {
                c.Problem(where + ": " + std::to_string(level->colorCount) + " colours");
            }
            // Written as !(x > 0) so that NaN is reported along with zero and negative factors.
            if (!(level->energyFactor > 0)) {
                c.Problem(where + ": energy factor " + std::to_string(level->energyFactor));
            }
            if (level->progressWeight < 1) {
                c.Problem(where + ": progress weight " + std::to_string(level->progressWeight));
            }
            // The newline separator keeps the name "ab" with scenery "c" distinct from "a" with
            // "bc". Repeats of the same pair are checked for their numbers but not loaded again.
            if (!loaded.insert(level->name + "\n" + level->environmentName).second) {
                continue;  // levels sharing a board and scenery share their files
            }
            Dewdrop::GameLogicData data(c.engine, c.levels->GetStageRecord(s), level);
            try {
                data.Load();
            } catch (const VarnelEngine::Error& e) {
                c.Problem(where + ": " + e.text);
                c.Collect(where);
                continue;
            }
            c.Collect(where);
            const auto& camera = data.GetCameraValues();
            if (std::all_of(camera.begin(), camera.end(), [](float v) { return v == 0; })) {
                c.Problem(where + ": camera values are all zero");
            }
            const Dewdrop::BoardLayout& board = data.GetLayout();
            // Cells keyed by coordinates, used to detect duplicates and to look up neighbours
            // below.
            std::map<std::pair<std::uint32_t, std::uint32_t>, const Dewdrop::CellRecord*> cells;
            int layers = 0;
            for (const auto& cell : board.cells) {
                const std::string at = CellName(cell);
                if (cell.x >= board.width || cell.y >= board.height) {
                    c.Problem(where + ": cell " + at + " outside the board");
                }
                // All cells must share the parity of x + y with the first cell. If the first cell
                // is (0, 0), then (1, 1) passes and (1, 0) is reported.
                if ((cell.x + cell.y) % 2 != (board.cells[0].x + board.cells[0].y) % 2) {
                    c.Problem(where + ": cell " + at + " off the hexagonal grid");
                }
                if (!cells.emplace(std::pair{cell.x, cell.y}, &cell).second) {
                    c.Problem(where + ": two cells at " + at);
                }
                // A cell's type adds to the layer count, so a board where every type is 0 has
                // nothing to clean.
                layers += cell.type;
            }
            if (layers == 0) {
                c.Problem(where + ": no layer to clean");
            }
            // The six neighbours on this grid lie two rows apart in the same column, or one column
            // and one row apart, which matches the parity rule above.
            static const int kNeighbours[6][2] = {{0, 2},  {0, -2}, {1, 1},
                                                  {1, -1}, {-1, 1}, {-1, -1}};
            for (const auto& cell : board.cells) {
                if (!cell.closed) {
                    continue;
                }
                // A closed cell passes when any of its six neighbour positions holds an open cell.
                // Positions with no cell do not count.
                bool opens = false;
                for (const auto& d : kNeighbours) {
                    const auto it = cells.find({cell.x + d[0], cell.y + d[1]});
                    opens = opens || (it != cells.end() && !it->second->closed);
                }
                if (!opens) {
                    c.Problem(where + ": closed cell " + CellName(cell) +
                              " has no open neighbour and never opens");
                }
            }
        }
    }
}

// For each language that has a font table, it loads the fonts and texts. It then checks glyph
// coverage, caption widths, guide bubble lines and the per-stage texts. Last, it compares text
// keys across languages.
void ContentAudit::AuditLanguages(Context& c) {
    GameFramework::LanguageManager languages("", c.files);
    c.Collect("languages");
    std::map<std::string, std::set<std::string>> keysOf;
    for (const auto& info : languages.GetLanguages()) {
        const std::string& code = info->code;
        const std::string table = GameFramework::LanguageManager::FontTablePath(code);
        // A language without a font table is skipped entirely. It is left out of languageCodes, so
        // its title models are never checked and its keys are not compared.
        if (!c.files->Exists(table)) {
            c.Problem("language \"" + code + "\": font table \"" + table + "\" is missing");
            continue;
        }
        c.Step("fonts and texts of \"" + code + "\"");
        c.languageCodes.push_back(code);
        // A new font manager for each language, so fonts from one table never satisfy another
        // language's checks.
        VarnelEngine::GUIFontManager fonts(c.log, c.files, c.engine->modelManager,
                                           c.engine->guiManager->GetCamera());
        GameFramework::FontTableLoader(c.log, c.files, &fonts).Load(code);
        for (int id = 0; id < kFontCount; ++id) {
            const VarnelEngine::GUIFont* font = fonts.GetFont(id);
            if (!font) {
                c.Problem(table + ": no font " + std::to_string(id));
            } else if (font->GetMaterial()) {
                // The font's pictures, through the texture manager as the font draws them.
                auto* user = c.engine->shaderManager->Register(*font->GetMaterial());
                c.engine->shaderManager->Remove(user);
            }
        }
        // Messages from loading the table and font textures are collected under the table's path.
        c.Collect(table);

        VarnelEngine::GUITextManager texts(c.log, c.files);
        // A second manager holds only the statistics texts, because font 0 is checked against
        // those alone.
        VarnelEngine::GUITextManager statistics(c.log, c.files);
        for (const std::string& name : Dewdrop::GameContentLists::TextFiles()) {
            const std::string path = "data\\ui\\texts\\" + code + "\\" + name + ".ini";
            texts.LoadFile(path);
            if (name == "statistics") {
                statistics.LoadFile(path);
            }
        }
        c.Collect("texts of \"" + code + "\"");
        auto& keys = keysOf[code];
        for (const auto& [key, text] : texts.GetTexts()) {
            keys.insert(key);
        }

        // Every character a text of this language shows must have a glyph in the fonts
        // that draw it (a missing glyph is skipped without a trace on screen).
        auto needGlyphs = [&](int id, const VarnelEngine::GUITextManager& source) {
            const VarnelEngine::GUIFont* font = fonts.GetFont(id);
            if (!font) {
                return;
            }
            std::map<char16_t, std::string> missing;  // character -> first key using it
            for (const auto& [key, text] : source.GetTexts()) {
                for (char16_t ch : text) {
                    // Spaces are skipped. The map keeps the first key that uses each missing
                    // character and lists the characters in code order.
                    if (ch != u' ' && !font->HasGlyph(ch) && !missing.count(ch)) {
                        missing[ch] = key;
                    }
                }
            }
            std::vector<std::string> list;
            for (const auto& [ch, key] : missing) {
                list.push_back(Hex(ch) + " (" + key + ")");
            }
            if (!list.empty()) {
                c.Problem(table + ": font " + std::to_string(id) + " lacks " +
                          std::to_string(list.size()) +
                          " characters of the texts: " + JoinFirst(list, 6));
            }
        };
        // Fonts 1 to 9 are checked against every text. Font 0 is checked only against statistics,
        // and font 10 only against the characters of a floating score.
        for (int id = 1; id < kFontCount; ++id) {
            if (id != kScoreFont) {
                needGlyphs(id, texts);
            }
        }
        needGlyphs(kConsoleFont, statistics);
        VarnelEngine::GUITextManager score(c.log, c.files);
        score.SetEntry("floating score", u"+-0123456789");
        needGlyphs(kScoreFont, score);

        // Captions are drawn centred in their button's text area and must fit inside it.
        for (const auto& set : CaptionSets()) {
            // An unreadable text area gives width 0, and the check skips that whole set.
            const float width = TextAreaWidth(c, set.textArea);
            for (int id : set.fonts) {
                const VarnelEngine::GUIFont* font = fonts.GetFont(id);
                if (!font || width <= 0) {
                    continue;
                }
                for (const char* key : set.keys) {
                    if (!texts.HasText(key)) {
                        continue;  // reported with the keys
                    }
                    // The first member of MeasureText is the width compared with the room
                    // available.
                    const float w = font->MeasureText(texts.GetText(key), 0).first;
                    if (w > width) {
                        c.Problem("texts of \"" + code + "\": " + key + " is " +
                                  std::to_string(int(std::ceil(w))) + " units wide in font " +
                                  std::to_string(id) + ", its button shows " +
                                  std::to_string(int(width)));
                    }
                }
            }
        }

        // The guide's lines are typed one per strip of its bubble and must fit the strip.
        {
            // The room of one line is the bubble model's width less both margins. If the model
            // cannot be read the strip goes negative or zero, and the checks below are skipped.
            const float strip = ModelWidth(c, "data\\ui\\menus\\character\\text_size1.mlf") -
                                Dewdrop::Character::kBubbleMarginLeft -
                                Dewdrop::Character::kBubbleMarginRight;
            const VarnelEngine::GUIFont* font = fonts.GetFont(Dewdrop::Character::kPrintFont);
            for (const auto& [key, text] : texts.GetTexts()) {
                // Only guide lines are measured: keys starting with CHARACTER_, excluding their
                // _SIZE companions.
                if (!font || strip <= 0 || key.rfind("CHARACTER_", 0) != 0 ||
                    key.ends_with("_SIZE")) {
                    continue;
                }
                const float w = font->MeasureText(text, 0).first;
                if (w > strip) {
                    c.Problem("texts of \"" + code + "\": " + key + " is " +
                              std::to_string(int(std::ceil(w))) +
                              " units wide, the guide's bubble shows " +
                              std::to_string(int(strip)));
                }
            }
        }

        // Texts whose number follows the catalogue.
        const float titleWidth =
            ModelWidth(c, "data\\ui\\menus\\models\\background\\text_area.mlf");
        // These checks need the catalogue and are skipped when it failed to load.
        if (c.levels) {
            for (unsigned s = 0; s < c.levels->GetStageCount(); ++s) {
                const std::string key = "CHARACTER_UPGRADE_" + std::to_string(s);
                // The text passes if either the key or its _SIZE companion is present.
                if (!texts.HasText(key) && !texts.HasText(key + "_SIZE")) {
                    c.Problem("texts of \"" + code + "\": no " + key + " for stage " +
                              std::to_string(s + 1));
                }
                // A finished stage's name titles the level complete window and the stage
                // reward (title panel, font 1); its line stands where a level's goal is.
                const struct {
                    // The key of the stage text being checked.
                    std::string key;
                    // The font that draws it.
                    int font;
                    // The room it must fit. Zero or less skips the width check but not the
                    // presence check.
                    float width;
                } stageTexts[] = {
                    {Dewdrop::GUILevelCompleteWindow::StageNameKey(s), 1, titleWidth},
                    {Dewdrop::GUILevelCompleteWindow::StageLineKey(s),
                     Dewdrop::GUIMenuWindow::kBodyFont,
                     Dewdrop::GUILevelCompleteWindow::kGoalWidth},
                };
                for (const auto& t : stageTexts) {
                    const VarnelEngine::GUIFont* font = fonts.GetFont(t.font);
                    if (!texts.HasText(t.key)) {
                        c.Problem("texts of \"" + code + "\": no " + t.key + " for stage " +
                                  std::to_string(s + 1));
                    } else if (font && t.width > 0) {
                        const float w = font->MeasureText(texts.GetText(t.key), 0).first;
                        if (w > t.width) {
                            c.Problem("texts of \"" + code + "\": " + t.key + " is " +
                                      std::to_string(int(std::ceil(w))) + " units wide, it has " +
                                      std::to_string(int(t.width)));
                        }
                    }
                }
            }
        }
        // Four praise lines must exist, again accepting either a key or its _SIZE companion.
        for (int n = 0; n < 4; ++n) {
            const std::string key = "CHARACTER_PRAISE_" + std::to_string(n);
            if (!texts.HasText(key) && !texts.HasText(key + "_SIZE")) {
                c.Problem("texts of \"" + code + "\": no " + key);
            }
        }
    }
    if (c.languageCodes.empty()) {
        c.Problem("no language has a font table");
    }
    // A key that one language has and another lacks shows as a missing text there.
    std::set<std::string> all;
    // Builds the union of every language's keys. std::set keeps both sides sorted, as
    // set_difference requires.
    for (const auto& [code, keys] : keysOf) {
        all.insert(keys.begin(), keys.end());
    }
    for (const auto& [code, keys] : keysOf) {
        std::vector<std::string> missing;
        // For example, if "en" has A and B and "de" has only A, then "de" is reported as missing
        // B.
        std::set_difference(all.begin(), all.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        if (!missing.empty()) {
            c.Problem("texts of \"" + code + "\": " + std::to_string(missing.size()) +
                      " keys missing: " + JoinFirst(missing, 8));
        }
    }
}

void ContentAudit::AuditSounds(Context& c) {
    c.Step("sounds and music");
    // ChooseFile picks a file name for the stem ending in ".". That name must exist under "data\\"
    // and must open with a sample rate other than zero.
    auto check = [&c](const std::string& folder, const std::string& file) {
        const std::string stem = "audio\\" + folder + "\\" + file + ".";
        const std::string name = VarnelEngine::SoundFileReader::ChooseFile(c.files, stem);
        if (!c.files->Exists("data\\" + name)) {
            c.Problem("sound \"" + name + "\" is missing");
            return;
        }
        auto reader = VarnelEngine::SoundFileReader::Open(c.files, c.log, name);
        if (reader->GetSampleRate() == 0) {
            c.Problem("sound \"" + name + "\" gives no sound");
        }
        // Anything logged while opening is collected under the sound's name.
        c.Collect(name);
    };
    for (const auto& s : Dewdrop::GameContentLists::Sounds()) {
        check(s.folder, s.file);
    }
    for (const char* file : Dewdrop::GameContentLists::GuiSounds()) {
        check("menu", file);
    }
    for (const auto& t : Dewdrop::GameContentLists::Tracks()) {
        check("music", t.file);
    }
}

void ContentAudit::AuditMap(Context& c) {
    c.Step("stage map");
    const std::string path = Dewdrop::MapFile::kFileName;
    std::vector<Dewdrop::MapMarkRecord> marks;
    try {
        marks = Dewdrop::MapFile::Load(*c.files);
    } catch (const VarnelEngine::Error& e) {
        c.Problem(path + ": " + e.text);
        return;
    }
    // An empty map is reported the same way as one whose first mark is not the start.
    if (marks.empty() || marks[0].kind != Dewdrop::MapMarkRecord::Start) {
        c.Problem(path + ": the first mark is not the start");
    }
    if (!c.levels) {
        return;
    }
    // One mark per level in path order; a finish mark after the last level may stand for a
    // level that does not exist (it always shows "ahead").
    const unsigned stages = c.levels->GetStageCount();
    std::set<std::pair<unsigned, unsigned>> marked;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const auto& m = marks[i];
        const std::string level = std::to_string(m.stage + 1) + "-" + std::to_string(m.level + 1);
        const bool exists = m.stage < stages && m.level < c.levels->GetLevelCount(m.stage);
        // Accepted only as the very last mark, standing one past the final level of the last
        // stage. With 3 stages and 5 levels in the last stage, a last Finish mark at stage index
        // 2, level index 5 is allowed.
        const bool trailingFinish =
            i + 1 == marks.size() && m.kind == Dewdrop::MapMarkRecord::Finish &&
            m.stage + 1 == stages && m.level == c.levels->GetLevelCount(m.stage);
        if (!exists && !trailingFinish) {
            c.Problem(path + ": mark " + std::to_string(i) + " stands for level " + level +
                      ", which the catalogue does not have");
        } else if (exists && !marked.insert({m.stage, m.level}).second) {
            c.Problem(path + ": two marks for level " + level);
        }
    }
    std::vector<std::string> unmarked;
    for (unsigned s = 0; s < stages; ++s) {
        for (unsigned l = 0; l < c.levels->GetLevelCount(s); ++l) {
            if (!marked.count({s, l})) {
                unmarked.push_back(std::to_string(s + 1) + "-" + std::to_string(l + 1));
            }
        }
    }
    // For example: "12 marks for 14 levels; no mark for 2-3, 3-1".
    if (!unmarked.empty()) {
        c.Problem(path + ": " + std::to_string(marks.size()) + " marks for " +
                  std::to_string(marked.size() + unmarked.size()) + " levels; no mark for " +
                  JoinFirst(unmarked, 8));
    }
}

// Loads the game's shared data and checks that every menu model it names exists. It also checks
// that the models the game animates have at least the frames the game plays.
void ContentAudit::AuditSharedData(Context& c) {
    c.Step("shared game data");
    Dewdrop::GameData data(c.engine);
    try {
        data.Load();
    } catch (const VarnelEngine::Error& e) {
        c.Problem("shared game data: " + e.text);
    }
    c.Collect("shared game data");
    // Nothing further is checked when loading failed; the error was already recorded.
    if (!data.IsLoaded()) {
        return;
    }
    // Every model the shared data names exists (a missing one loads as a box).
    for (const auto& entry : Dewdrop::GameData::MenuModelList()) {
        const std::string name = "data\\ui\\menus\\" + entry.name;
        if (!c.files->Exists(name)) {
            c.Problem("\"" + name + "\" is missing");
        }
    }
    // Frames the code plays: model frames, or for controls the frames of their texture.
    auto frames = [&c](const VarnelEngine::Model* model, const std::string& name,
                       bool stateFrames) -> unsigned {
        // A missing model counts as 0 frames. For controls with at most one model frame, the
        // frames of the sibling .srf texture are counted instead. If that descriptor cannot be
        // read, the model's count stands.
        unsigned count = model ? model->GetFrameCount() : 0;
        if (stateFrames && count <= 1) {
            try {
                VarnelEngine::ShaderDescriptor d(*c.files, SiblingDescriptor(name), nullptr);
                count = std::max(count, TextureFrames(d));
            } catch (const VarnelEngine::Error&) {
            }
        }
        return count;
    };
    auto need = [&](const VarnelEngine::Model* model, const std::string& name, unsigned least,
                    bool stateFrames) {
        const unsigned got = frames(model, name, stateFrames);
        if (got < least) {
            c.Problem("\"" + name + "\" has " + std::to_string(got) + " frames, the game plays " +
                      std::to_string(least));
        }
    };
    need(data.characterModel, "ui\\menus\\character\\character.mlf", 253, false);
    need(data.butterflyModel, "game_objects\\butterfly\\butterfly.mlf", 76, false);
    need(data.shadowModel, "game_objects\\shadow\\shadow.mlf", 76, false);
    need(data.cellModels[3], "game_objects\\cell\\cell_select.mlf", 51, false);
    const auto& list = Dewdrop::GameData::MenuModelList();
    // Walks the name list and the loaded models together, stopping at the shorter of the two.
    for (std::size_t i = 0; i < list.size() && i < data.menuModels.size(); ++i) {
        const std::string& n = list[i].name;
        const std::string name = "ui\\menus\\" + n;
        // Text areas are excluded from the button rule, since their names also start with
        // "button_".
        const bool area = n.find("_area") != std::string::npos;
        // The branches are tried in order, and each model matches at most one. Names that match
        // none are not frame checked.
        if (n.rfind("map\\models\\", 0) == 0) {
            need(data.menuModels[i], name, 6, true);
        } else if (n == "models\\controls\\upgrade.mlf" && c.levels) {
            // Two stage pictures per stage for the level complete window.
            need(data.menuModels[i], name, 2 * c.levels->GetStageCount(), true);
        } else if (n == "models\\controls\\check_box.mlf") {
            need(data.menuModels[i], name, 8, true);
        } else if (n == "models\\controls\\scroll_h.mlf" || n == "models\\controls\\scroll_v.mlf") {
            need(data.menuModels[i], name, 3, true);
        } else if (n.rfind("models\\controls\\button_", 0) == 0 && !area) {
            need(data.menuModels[i], name, 4, true);
        } else if (n.find("_toddler.mlf") != std::string::npos) {
            need(data.menuModels[i], name, 4, true);
        }
    }
}

// Loads the menu background decorations, title models, cursors, console panel and icon. Anything
// they log is collected under each part's name.
void ContentAudit::AuditMenuBackground(Context& c) {
    c.Step("menu background, titles, cursors and icon");
    const std::string list = "data\\ui\\menus\\background\\background.ini";
    unsigned decorations = 0;
    try {
        auto file = c.files->OpenTextual(list, false);
        // The file starts with an entry count. Each entry then holds a name followed by a
        // decoration flag and a first stage.
        const int count = file->ReadInt();
        for (int i = 0; i < count; ++i) {
            std::string name;
            // Empty strings before a name are skipped. Running out of text throws, and the catch
            // below records it.
            do {
                if (!file->ReadString(name, true)) {
                    throw VarnelEngine::FileError("Unexpected end of \"" + list + "\" file");
                }
            } while (name.empty());
            const int decoration = file->ReadInt();
            const int fromStage = file->ReadInt();
            const int stages = c.levels ? int(c.levels->GetStageCount()) : 0;
            // The first stage may run from 0 up to the stage count. For example, with 3 stages, 3
            // passes and 4 is reported. The upper bound is only checked when the catalogue loaded.
            if (fromStage < 0 || (c.levels && fromStage > stages)) {
                c.Problem(list + ": \"" + name + "\" from stage " + std::to_string(fromStage));
            }
            if (decoration != 0) {
                ++decorations;
                c.LoadModel("ui\\menus\\background\\models\\" + name + ".mlf", kColoured);
            }
        }
    } catch (const VarnelEngine::Error& e) {
        c.Problem(list + ": " + e.text);
    }
    // Also reported when the file failed before any decoration was read.
    if (decorations == 0) {
        c.Problem(list + ": no decoration");
    }
    c.Collect(list);

    for (const char* name : {"frame", "logo_brightmoss", "mount_title", "mount_text", "text_appear",
                             "text", "text_area"}) {
        c.LoadModel(std::string("ui\\menus\\models\\background\\") + name + ".mlf", kColoured);
    }
    c.Collect("menu background");
    // Only languages that have a font table are checked for title tables.
    for (const std::string& code : c.languageCodes) {
        const std::string table = "data\\ui\\menus\\models\\background\\title_" + code + ".ini";
        try {
            auto file = c.files->OpenTextual(table, false);
            const int count = file->ReadInt();
            // A count outside 1 to 64 is reported, and at most 64 title models are loaded either
            // way.
            if (count < 1 || count > 64) {
                c.Problem(table + ": " + std::to_string(count) + " title models");
            }
            for (int i = 0; i < count && i < 64; ++i) {
                c.LoadModel("ui\\menus\\models\\background\\title_" + code + "_" +
                                std::to_string(i) + ".mlf",
                            kColoured);
            }
        } catch (const VarnelEngine::Error& e) {
            c.Problem(table + ": " + e.text);
        }
        c.Collect(table);
    }

    // The game cursor is loaded as a colour texture with a separate opacity texture.
    c.LoadTextures("ui\\cursors\\cursor.jpg", "ui\\cursors\\cursor_alpha.jpg");
    c.Collect("game cursor");
    c.LoadTextures("ui\\console\\console.jpg", "32bit");
    c.Collect("console panel");
    // Both pictures must load, and only the system cursor must also be 64 x 64.
    for (const char* name : {"data\\ui\\cursors\\system_cursor.tga", "data\\ui\\icon.tga"}) {
        VarnelEngine::Image picture(c.log);
        if (!picture.Load(*c.files, name, c.log)) {
            c.Problem(std::string("\"") + name + "\" is not a readable picture");
        } else if (std::string(name).find("cursor") != std::string::npos &&
                   (picture.GetWidth() != 64 || picture.GetHeight() != 64)) {
            c.Problem(std::string("\"") + name + "\" is not 64 x 64");
        }
        c.Collect(name);
    }
}

}  // namespace GameTools
