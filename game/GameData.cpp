/*
 * Loads the models, shaders and particle systems used by the menus and the board, and creates the
 * two GUI windows that screens are placed under. Each loaded item goes into a member slot, and
 * LoadModel, Keep and LoadParticles also append it to the models, shaders or particleSystems list.
 * When the matching manager is absent, these loaders return null and record nothing. Load must run
 * first: it reads the menu background list from its ini file, turning any file error into a
 * FatalError, and then loads character, cell, border, butterfly, shadow and bonus art plus the
 * scene particles. After that it creates the screen windows, loads every path in MenuModelList
 * into menuModels in the same order, loads the GUI particles, and sets loaded. GetMenuModel
 * depends on that ordering, because it finds a model by name at the same index in MenuModelList
 * and menuModels.
 */
#include "game/GameData.h"

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "game/ButterflyAtlas.h"

namespace Dewdrop {

namespace {

constexpr std::uint32_t kColoured = 0x20;  // vertices carry a colour
// More background pieces than this means a damaged count.
constexpr int kMaxBackgroundEntries = 4096;

// The paths are relative; Load prefixes each one with "ui\\menus\\". The order of this list sets
// the index each model gets in menuModels.
std::vector<GameData::MenuModelEntry> BuildMenuModelList() {
    std::vector<GameData::MenuModelEntry> list;
    auto add = [&list](const std::string& name, std::uint32_t flags) {
        list.push_back({name, flags});
    };
    // A copy of add whose captured reference points at the same list, so both append to one
    // vector; it is used for names assembled at run time.
    auto addBuilt = add;
    add("models\\background\\text_area.mlf", 0);
    add("models\\small_window\\window.mlf", kColoured);
    add("models\\small_window\\window_area.mlf", 0);
    add("models\\small_window\\edit.mlf", kColoured);
    add("models\\small_window\\button_0.mlf", 0);
    add("models\\small_window\\button_1.mlf", 0);
    add("models\\small_window\\button_centre.mlf", 0);
    add("models\\big_window\\window.mlf", kColoured);
    add("models\\big_window\\window_area.mlf", 0);
    add("models\\big_window\\button_0.mlf", 0);
    add("models\\big_window\\button_1.mlf", 0);
    add("models\\big_window\\button_2.mlf", 0);
    add("models\\main_menu\\window.mlf", kColoured);
    add("models\\main_menu\\window_area.mlf", 0);
    // With i from 0 to 6 this adds seven buttons, button_0.mlf to button_6.mlf.
    for (int i = 0; i <= 6; ++i) {
        addBuilt("models\\main_menu\\button_" + std::to_string(i) + ".mlf", 0);
    }
    add("models\\start_game\\window.mlf", kColoured);
    add("models\\start_game\\window_area.mlf", 0);
    add("models\\start_game\\button_0.mlf", 0);
    add("models\\start_game\\button_1.mlf", 0);
    add("models\\options\\fullscreen_check_box.mlf", 0);
    add("models\\options\\resolution_button_left.mlf", 0);
    add("models\\options\\resolution_button_right.mlf", 0);
    add("models\\options\\resolution_text.mlf", kColoured);
    add("models\\options\\resolution_text_area.mlf", 0);
    add("models\\options\\slider_music.mlf", 0);
    add("models\\options\\slider_sound.mlf", 0);
    // Each row adds four entries, for example "models\\options\\language_button_left.mlf" through
    // "models\\options\\language_text_area.mlf".
    for (const char* row : {"language", "hint"}) {
        const std::string stem = std::string("models\\options\\") + row;
        add(stem + "_button_left.mlf", 0);
        add(stem + "_button_right.mlf", 0);
        add(stem + "_text.mlf", kColoured);
        add(stem + "_text_area.mlf", 0);
    }
    for (int i = 0; i <= 3; ++i) {
        addBuilt("models\\profiles\\button_" + std::to_string(i) + ".mlf", 0);
    }
    add("models\\profiles\\scroll.mlf", 0);
    add("models\\profiles\\text.mlf", kColoured);
    add("models\\game_logic_menu\\relax_check_box.mlf", 0);
    add("models\\game_logic_menu\\fullscreen_check_box.mlf", 0);
    add("models\\game_logic_menu\\slider_music.mlf", 0);
    add("models\\game_logic_menu\\slider_sound.mlf", 0);
    add("models\\controls\\button_arrow_up.mlf", kColoured);
    add("models\\controls\\button_arrow_down.mlf", kColoured);
    add("models\\controls\\button_arrow_left.mlf", kColoured);
    add("models\\controls\\button_arrow_right.mlf", kColoured);
    // Each of the seven buttons adds three entries, 21 in all; only button_main_menu.mlf gets
    // flags 0, and the other six button models get kColoured.
    for (const char* button :
         {"button_main_menu", "button_big", "button_small", "button_game_logic_mode",
          "button_game_logic_minimize", "button_game_logic_maximize", "button_game_logic_close"}) {
        const std::string stem = std::string("models\\controls\\") + button;
        addBuilt(stem + ".mlf", std::string(button) == "button_main_menu" ? 0 : kColoured);
        addBuilt(stem + "_selection_area.mlf", 0);
        addBuilt(stem + "_text_area.mlf", 0);
    }
    add("models\\controls\\upgrade.mlf", kColoured);
    add("models\\controls\\check_box.mlf", kColoured);
    add("models\\controls\\scroll_h.mlf", kColoured);
    add("models\\controls\\scroll_h_toddler.mlf", kColoured);
    add("models\\controls\\scroll_h_toddler_min.mlf", 0);
    add("models\\controls\\scroll_h_toddler_max.mlf", 0);
    add("models\\controls\\scroll_h_button_increase.mlf", 0);
    add("models\\controls\\scroll_h_button_decrease.mlf", 0);
    add("models\\controls\\scroll_v.mlf", kColoured);
    add("models\\controls\\scroll_v_toddler.mlf", kColoured);
    add("models\\controls\\scroll_v_toddler_min.mlf", 0);
    add("models\\controls\\scroll_v_toddler_max.mlf", 0);
    add("models\\controls\\scroll_v_button_increase.mlf", 0);
    add("models\\controls\\scroll_v_button_decrease.mlf", 0);
    // Through Load's prefix these resolve to paths such as "ui\\menus\\map\\models\\start.mlf".
    add("map\\models\\start.mlf", kColoured);
    add("map\\models\\finish.mlf", kColoured);
    add("map\\models\\check_point.mlf", kColoured);
    add("map\\models\\path.mlf", kColoured);
    add("map\\models\\path_check_point.mlf", kColoured);
    // Nineteen names; only mana.mlf and energy.mlf are loaded with kColoured.
    for (const char* name :
         {"background.mlf", "menu_button.mlf", "level_name_text_area.mlf", "level_name.mlf",
          "level_name_title_text_area.mlf", "score_text_area.mlf", "score.mlf",
          "score_title_text_area.mlf", "mode_button.mlf", "minimize_button.mlf",
          "maximize_window_button.mlf", "maximize_fullscreen_button.mlf", "close_button.mlf",
          "mana_background.mlf", "mana.mlf", "mana_text_area.mlf", "energy_background.mlf",
          "energy.mlf", "energy_text_area.mlf"}) {
        const std::string n = name;
        addBuilt("models\\game_logic\\" + n, n == "mana.mlf" || n == "energy.mlf" ? kColoured : 0);
    }
    add("models\\level_complete\\frame.mlf", kColoured);
    add("models\\level_complete\\upgrade.mlf", 0);
    add("models\\level_complete\\mana_background.mlf", kColoured);
    add("models\\level_complete\\mana.mlf", kColoured);
    add("models\\level_complete\\mana_text_area.mlf", 0);
    return list;
}

}  // namespace

// Built once on the first call; Load and GetMenuModel read this same vector, which is what keeps
// their indices in step.
const std::vector<GameData::MenuModelEntry>& GameData::MenuModelList() {
    static const std::vector<MenuModelEntry> list = BuildMenuModelList();
    return list;
}

GameData::GameData(VarnelEngine::Engine* engine) : GameDataBase(engine) {}

// Without an engine or GUI manager nothing is destroyed. Otherwise the child screenParent goes
// before its parent screenRoot.
GameData::~GameData() {
    VarnelEngine::GUIManager* gui = engine ? engine->guiManager : nullptr;
    if (gui) {
        gui->DestroyWindow(screenParent);
        gui->DestroyWindow(screenRoot);
    }
}

// Returns early when there is no GUI manager or when screenRoot already exists, so a second call
// does not create a second pair of windows.
void GameData::CreateScreenWindows() {
    VarnelEngine::GUIManager* gui = engine ? engine->guiManager : nullptr;
    if (!gui || screenRoot) {
        return;
    }
    using VarnelEngine::WINDOW_LAYER_BACK;
    using VarnelEngine::WINDOW_VISIBLE;
    screenRoot = gui->CreateWindow(WINDOW_VISIBLE | WINDOW_LAYER_BACK, {0, 0}, {0, 0});
    // Created as a child of screenRoot, with order 100 set right after.
    screenParent = gui->CreateWindow(WINDOW_VISIBLE, {0, 0}, {0, 0}, screenRoot);
    screenParent->SetOrder(100);
}

// Without a model manager this returns null and records nothing; otherwise whatever LoadUnlisted
// returns is appended to models before it is handed back.
VarnelEngine::Model* GameData::LoadModel(const std::string& name, std::uint32_t flags) {
    if (!modelManager) {
        return nullptr;
    }
    VarnelEngine::Model* model = modelManager->LoadUnlisted(name, flags);
    models.push_back(model);
    return model;
}

VarnelEngine::ShaderUser* GameData::LoadTextures(const std::string& colour,
                                                 const std::string& opacity) {
    return Keep(VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(colour, opacity));
}

// Registers the descriptor and records the resulting user in shaders; without a shader manager it
// returns null and records nothing.
VarnelEngine::ShaderUser* GameData::Keep(const VarnelEngine::ShaderDescriptor& descriptor) {
    if (!shaderManager) {
        return nullptr;
    }
    VarnelEngine::ShaderUser* user = shaderManager->Register(descriptor);
    shaders.push_back(user);
    return user;
}

VarnelEngine::ParticleSystem* GameData::LoadParticles(const std::string& name) {
    if (!particleSystemManager) {
        return nullptr;
    }
    VarnelEngine::ParticleSystem* system = particleSystemManager->Load(name, nullptr);
    particleSystems.push_back(system);
    return system;
}

// A linear search that pairs MenuModelList[i] with menuModels[i]; the loop stops at the shorter of
// the two, so it returns null before Load has filled menuModels. For example,
// "models\\small_window\\window.mlf" is entry 1 and gives menuModels[1]; names are passed without
// the "ui\\menus\\" prefix.
VarnelEngine::Model* GameData::GetMenuModel(const std::string& name) const {
    const auto& list = MenuModelList();
    for (std::size_t i = 0; i < list.size() && i < menuModels.size(); ++i) {
        if (name == list[i].name) {
            return menuModels[i];
        }
    }
    return nullptr;
}

// The file holds a count, then for each entry a name, a decoration value and a first stage. The
// three background vectors stay parallel, and backgroundEntries keeps each entry's position in the
// file. For example, with count 3 and entry 1 a decoration, the result is {0, 2}.
void GameData::LoadBackgroundList() {
    if (!fileManager) {
        return;
    }
    const std::string path = "data\\ui\\menus\\background\\background.ini";
    try {
        auto file = fileManager->OpenTextual(path, false);
        const int count = file->ReadInt();
        // A count outside 0 to 4096 throws here and is handled by the catch below, like any other
        // file error.
        if (count < 0 || count > kMaxBackgroundEntries) {
            throw VarnelEngine::FileError("Incorrect entry count " + std::to_string(count) +
                                          " in \"" + path + "\" file");
        }
        for (int i = 0; i < count; ++i) {
            // The name is the first non-empty word: line ends read as empty words.
            std::string name;
            do {
                if (!file->ReadString(name, true)) {
                    throw VarnelEngine::FileError("Unexpected end of \"" + path + "\" file");
                }
            } while (name.empty());
            // Both numbers are read before the decoration check, so a skipped entry still consumes
            // its fields and the next name starts in the right place.
            const int decoration = file->ReadInt();
            const int fromStage = file->ReadInt();
            if (decoration != 0) {
                continue;  // the background window builds decorations itself
            }
            backgroundModels.push_back(
                LoadModel("ui\\menus\\background\\models\\" + name + ".mlf", kColoured));
            backgroundEntries.push_back(i);
            backgroundFromStage.push_back(fromStage);
        }
    } catch (const VarnelEngine::FileError& e) {
        if (messageManager) {
            messageManager->Fatal(e.text);
        }
        throw VarnelEngine::FatalError(e.text);
    }
}

void GameData::Load() {
    // Runs first, so a damaged background file stops loading before any other asset is requested.
    LoadBackgroundList();

    characterModel = LoadModel("ui\\menus\\character\\character.mlf", kColoured);
    // With i from 0 to 3 this loads text_size1.mlf to text_size4.mlf.
    for (int i = 0; i < 4; ++i) {
        characterTextModels[i] = LoadModel(
            "ui\\menus\\character\\text_size" + std::to_string(i + 1) + ".mlf", kColoured);
    }
    // Without a shader manager, characterShader keeps whatever value it had and is not recorded in
    // shaders.
    if (shaderManager) {
        // The face animation: one texture of 16 x 16 frames.
        VarnelEngine::ShaderDescriptor atlas =
            VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(
                "ui\\menus\\textures\\character_color.jpg",
                "ui\\menus\\textures\\character_alpha.jpg");
        // The sheet is 16 columns by 16 rows, so 16 x 16 = 256 frames.
        atlas.stages[0].kind = VarnelEngine::ShaderDescriptor::kSpriteSheet;
        atlas.stages[0].columns = 16;
        atlas.stages[0].rows = 16;
        atlas.stages[0].frameCount = 256;
        characterShader = shaderManager->Register(atlas);
        shaders.push_back(characterShader);
    }

    const char* cellNames[6] = {"cell_empty",  "cell_single", "cell_double",
                                "cell_select", "cell_block",  "cell_tip"};
    for (int i = 0; i < 6; ++i) {
        cellModels[i] =
            LoadModel(std::string("game_objects\\cell\\") + cellNames[i] + ".mlf", kColoured);
    }
    const char* cellTextures[6] = {"cell_1", "cell_1_closed", "cell_1_blocked",
                                   "cell_2", "cell_2_closed", "cell_2_blocked"};
    // Each call loads a colour texture such as "game_objects\\cell\\textures\\cell_1.jpg" into
    // cellShaders at the same index.
    for (int i = 0; i < 6; ++i) {
        cellShaders[i] = LoadTextures(
            std::string("game_objects\\cell\\textures\\") + cellTextures[i] + ".jpg", "");
    }
    for (int i = 0; i < 6; ++i) {
        borderModels.push_back(
            LoadModel("game_objects\\board_border\\border_" + std::to_string(i) + ".mlf", 0));
    }
    butterflyModel = LoadModel("game_objects\\butterfly\\butterfly.mlf", kColoured);
    // Wings and shadows both run for ButterflyAtlas::kColours, so index i of butterflyShaders and
    // index i of shadowShaders come from the same colour index.
    for (int i = 0; i < ButterflyAtlas::kColours; ++i) {
        butterflyShaders.push_back(Keep(ButterflyAtlas::WingsShader(i)));
    }
    shadowModel = LoadModel("game_objects\\shadow\\shadow.mlf", kColoured);
    for (int i = 0; i < ButterflyAtlas::kColours; ++i) {
        shadowShaders.push_back(Keep(ButterflyAtlas::ShadowShader(i)));
    }
    const char* bonusNames[3] = {"item_destruction", "combination_destruction",
                                 "color_destruction"};
    for (int i = 0; i < 3; ++i) {
        bonusModels[i] =
            LoadModel(std::string("game_objects\\bonuses\\") + bonusNames[i] + ".mlf", kColoured);
    }
    const char* sceneNames[4] = {"butterfly_appear", "butterfly_disappear", "butterfly_swap",
                                 "mana_cell"};
    for (int i = 0; i < 4; ++i) {
        sceneParticles[i] =
            LoadParticles(std::string("ui\\menus\\particles\\") + sceneNames[i] + ".psf");
    }

    // Placed after the game-object assets and before the menu models; the guard inside means a
    // repeated call leaves the existing windows as they are.
    CreateScreenWindows();

    // One push for every list entry, null included when there is no model manager, so menuModels
    // stays aligned index for index with MenuModelList.
    for (const MenuModelEntry& entry : MenuModelList()) {
        menuModels.push_back(LoadModel("ui\\menus\\" + entry.name, entry.flags));
    }

    const char* guiNames[5] = {"upgrade", "cursor_train", "cursor_click", "mana_to_progress",
                               "mana_progress"};
    for (int i = 0; i < 5; ++i) {
        guiParticles[i] =
            LoadParticles(std::string("ui\\menus\\particles\\") + guiNames[i] + ".psf");
    }
    // Set only at the end, so an exception from LoadBackgroundList leaves it unset.
    loaded = true;
}

}  // namespace Dewdrop
