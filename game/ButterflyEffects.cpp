/*
 * Keeps, for each butterfly shown at least once, a Companions record in a map keyed by the item's
 * address: three particle systems that start and stop with its motion, and a copy of its bonus's
 * model that follows it. Update walks the item pool each frame and must run after the pool's own
 * update. Particle systems are made on first need, copied from the game data's templates when
 * loaded or else from files read once into templates. Records are never erased; the destructor
 * removes every bonus model and particle system.
 */
#include "game/ButterflyEffects.h"

#include <cmath>
#include <numbers>

#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/Bonus.h"
#include "game/GameData.h"
#include "game/Item.h"
#include "game/ItemManager.h"

namespace Dewdrop {

using VarnelEngine::Model;
using VarnelEngine::ParticleSystem;

ButterflyEffects::ButterflyEffects(const ItemManager& items, VarnelEngine::ModelManager& models,
                                   VarnelEngine::ParticleSystemManager* particles,
                                   const GameData* gameData)
    : items(items), models(models), particles(particles), gameData(gameData) {}

ButterflyEffects::~ButterflyEffects() {
    for (auto& [item, c] : companions) {
        // Drop removes the bonus model; particle systems exist only when a particle manager was
        // given.
        Drop(c);
        if (particles) {
            for (ParticleSystem*& effect : c.effects) {
                particles->Remove(effect);
                effect = nullptr;
            }
        }
    }
}

ParticleSystem* ButterflyEffects::MakeEffect(int effect) {
    // Without a particle manager no effect is ever made, and SetEmitting then does nothing.
    if (!particles) {
        return nullptr;
    }
    const ParticleSystem* source =
        gameData && gameData->IsLoaded() ? gameData->sceneParticles[effect] : nullptr;
    if (!source) {
        // The file is read only once per effect; the kept template is copied for every butterfly.
        if (!templates[effect]) {
            templates[effect].reset(particles->Load(kEffectNames[effect], nullptr));
        }
        source = templates[effect].get();
    }
    return particles->Copy(*source);
}

void ButterflyEffects::SetEmitting(Companions& c, int effect, bool on) {
    // A reference to the slot, so a newly made system is stored in the record.
    ParticleSystem*& system = c.effects[effect];
    if (on && !system) {
        system = MakeEffect(effect);
    }
    // Stopping an effect that was never made does not create one, and an effect already in the
    // wanted state is left alone, so a running effect is not restarted each frame.
    if (!system || system->IsEmitting() == on) {
        return;
    }
    if (on) {
        system->Start();
    } else {
        system->Stop();
    }
}

void ButterflyEffects::Drop(Companions& c) {
    models.Remove(c.bonusModel);
    c.bonusModel = nullptr;
    c.bonus = nullptr;
}

bool ButterflyEffects::IsEmitting(const Item* item, Effect effect) const {
    auto it = companions.find(item);
    // An item without a record reports no emission.
    const ParticleSystem* system = it != companions.end() ? it->second.effects[effect] : nullptr;
    return system && system->IsEmitting();
}

Model* ButterflyEffects::GetBonusModel(const Item* item) const {
    auto it = companions.find(item);
    return it != companions.end() ? it->second.bonusModel : nullptr;
}

void ButterflyEffects::Update() {
    for (const auto& owned : items.GetItems()) {
        const Item& item = *owned;
        const bool shown = item.IsVisible() && item.IsAlive();
        auto found = companions.find(&item);
        // Hidden butterflies without a record are skipped so no record is made for them. A record,
        // once made, is still updated while hidden: motion -1 stops all three effects and a null
        // bonus drops the model.
        if (!shown && found == companions.end()) {
            continue;
        }
        Companions& c = companions[&item];
        const int motion = shown ? item.GetMotion() : -1;
        SetEmitting(c, Appear, motion == Item::FlyingIn);
        SetEmitting(c, Disappear, motion == Item::FlyingAway);
        // The swap burst starts as the butterfly sets off across to its new cell.
        if (motion == Item::Cross && c.lastMotion != Item::Cross) {
            // Stopping first makes a running burst restart from the beginning when a new crossing
            // starts.
            SetEmitting(c, Swap, false);
            SetEmitting(c, Swap, true);
        } else if (motion != Item::Cross) {
            SetEmitting(c, Swap, false);
        }
        c.lastMotion = motion;
        // Every made system follows the butterfly, stopped ones included.
        for (ParticleSystem* system : c.effects) {
            if (system) {
                system->emitterPosition = item.GetPosition();
            }
        }

        const Bonus* bonus = shown ? item.GetBonus() : nullptr;
        // Compared by address, so a different bonus object, or none, replaces the model.
        if (bonus != c.bonus) {
            Drop(c);
            if (bonus) {
                const Model* source = gameData && gameData->IsLoaded()
                                          ? gameData->bonusModels[bonus->GetKind()]
                                          : nullptr;
                // A copy of the game data's model when loaded, otherwise a fresh load from the
                // bonus kind's file.
                c.bonusModel = source ? models.Copy(*source, nullptr, 0)
                                      : models.Load(Bonus::ModelName(bonus->GetKind()), nullptr, 0);
                c.bonus = bonus;
            }
        }
        if (c.bonusModel) {
            // bonusModel is set only together with c.bonus, and it is dropped when that differs
            // from bonus, so bonus is not null here.
            c.bonusModel->SetActive(bonus->IsVisible());
            // The same placement as the butterfly's model: at its position, turned by its heading
            // plus a quarter turn.
            c.bonusModel->world =
                VarnelEngine::Matrix4::Translation(item.GetPosition()) *
                VarnelEngine::Matrix4::RotationZ(item.GetHeading() + std::numbers::pi_v<float> / 2);
            if (c.bonusModel->privateDescriptor) {
                VarnelEngine::Color& colour = c.bonusModel->privateDescriptor->colours[0];
                const auto& tint = bonus->GetColor();
                const VarnelEngine::Color wanted{tint[0], tint[1], tint[2], tint[3]};
                // Written only when some channel differs by more than 0.0001.
                if (std::abs(colour.r - wanted.r) > 0.0001f ||
                    std::abs(colour.g - wanted.g) > 0.0001f ||
                    std::abs(colour.b - wanted.b) > 0.0001f ||
                    std::abs(colour.a - wanted.a) > 0.0001f) {
                    colour = wanted;
                }
            }
        }
    }
}

}  // namespace Dewdrop
