#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/GameDataBase.h"

namespace VarnelEngine {
class GUIWindow;
class ShaderDescriptor;
}  // namespace VarnelEngine

namespace Dewdrop {

// The assets every screen and every level shares, loaded once after the logos. Every asset
// is also entered in the holder's lists, which release it.
class GameData : public GameFramework::GameDataBase {
public:
    // One menu model: its content name below "ui\menus\" and its loading flags.
    struct MenuModelEntry {
        std::string name;
        std::uint32_t flags;
    };

    explicit GameData(VarnelEngine::Engine* engine);
    ~GameData() override;

    // Only a broken background list ends the program; every other asset falls back to its
    // manager's default (a box model, the default descriptor, the default particle system).
    void Load() override;

    // "data\ui\menus\background\background.ini": N, then N entries of a model name, a
    // decoration flag and the first stage. Decorations are skipped here.
    void LoadBackgroundList();

    static const std::vector<MenuModelEntry>& MenuModelList();
    // A menu model by its name below "ui\menus\" (for instance
    // "models\main_menu\button_0.mlf"); null when not loaded.
    VarnelEngine::Model* GetMenuModel(const std::string& name) const;

    std::vector<VarnelEngine::Model*> backgroundModels;
    std::vector<int> backgroundEntries;
    std::vector<int> backgroundFromStage;
    VarnelEngine::Model* characterModel = nullptr;
    std::array<VarnelEngine::Model*, 4> characterTextModels{};
    VarnelEngine::ShaderUser* characterShader = nullptr;
    std::array<VarnelEngine::Model*, 6> cellModels{};
    std::array<VarnelEngine::ShaderUser*, 6> cellShaders{};
    std::vector<VarnelEngine::Model*> borderModels;
    VarnelEngine::Model* butterflyModel = nullptr;
    std::vector<VarnelEngine::ShaderUser*> butterflyShaders;
    VarnelEngine::Model* shadowModel = nullptr;
    std::vector<VarnelEngine::ShaderUser*> shadowShaders;
    std::array<VarnelEngine::Model*, 3> bonusModels{};
    std::array<VarnelEngine::ParticleSystem*, 4> sceneParticles{};
    // Parallel to MenuModelList().
    std::vector<VarnelEngine::Model*> menuModels;
    std::array<VarnelEngine::ParticleSystem*, 5> guiParticles{};
    // Empty windows at the back of the GUI; the in-level screen builds its windows below
    // screenParent.
    VarnelEngine::GUIWindow* screenRoot = nullptr;
    VarnelEngine::GUIWindow* screenParent = nullptr;

    bool IsLoaded() const { return loaded; }

private:
    void CreateScreenWindows();
    VarnelEngine::Model* LoadModel(const std::string& name, std::uint32_t flags);
    VarnelEngine::ShaderUser* LoadTextures(const std::string& colour, const std::string& opacity);
    // Registers the descriptor and holds its textures for as long as the data is loaded.
    VarnelEngine::ShaderUser* Keep(const VarnelEngine::ShaderDescriptor& descriptor);
    VarnelEngine::ParticleSystem* LoadParticles(const std::string& name);

    bool loaded = false;
};

}  // namespace Dewdrop
