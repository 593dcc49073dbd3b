#pragma once

#include <array>
#include <map>
#include <memory>

namespace VarnelEngine {
class Model;
class ModelManager;
class ParticleSystem;
class ParticleSystemManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Bonus;
class GameData;
class Item;
class ItemManager;

// What travels with each butterfly besides its model: the sparkles while it flies in, the
// trail while it flies away, the burst when it crosses to a new cell, and the charm of its
// bonus, placed on it and tinted with its colour.
class ButterflyEffects {
public:
    enum Effect : int { Appear = 0, Disappear = 1, Swap = 2 };
    static constexpr const char* kEffectNames[3] = {"ui\\menus\\particles\\butterfly_appear.psf",
                                                    "ui\\menus\\particles\\butterfly_disappear.psf",
                                                    "ui\\menus\\particles\\butterfly_swap.psf"};

    // particles may be null (no effects); gameData, when loaded, gives the templates.
    ButterflyEffects(const ItemManager& items, VarnelEngine::ModelManager& models,
                     VarnelEngine::ParticleSystemManager* particles, const GameData* gameData);
    virtual ~ButterflyEffects();

    ButterflyEffects(const ButterflyEffects&) = delete;
    ButterflyEffects& operator=(const ButterflyEffects&) = delete;

    // Per frame, after the pool update.
    void Update();

    bool IsEmitting(const Item* item, Effect effect) const;
    // The bonus charm drawn on the butterfly, or none.
    VarnelEngine::Model* GetBonusModel(const Item* item) const;

private:
    struct Companions {
        std::array<VarnelEngine::ParticleSystem*, 3> effects{};
        VarnelEngine::Model* bonusModel = nullptr;
        const Bonus* bonus = nullptr;
        int lastMotion = -1;
    };
    VarnelEngine::ParticleSystem* MakeEffect(int effect);
    void SetEmitting(Companions& c, int effect, bool on);
    void Drop(Companions& c);

    const ItemManager& items;
    VarnelEngine::ModelManager& models;
    VarnelEngine::ParticleSystemManager* particles;
    const GameData* gameData;
    std::map<const Item*, Companions> companions;
    // Read from the files when the game data holds no templates; every effect is a copy the
    // particle manager owns, so removing it frees it.
    std::array<std::unique_ptr<VarnelEngine::ParticleSystem>, 3> templates;
};

}  // namespace Dewdrop
