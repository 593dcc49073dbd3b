#pragma once

#include <memory>
#include <vector>

#include "game/Shadow.h"

namespace Dewdrop {

class Item;

}  // namespace Dewdrop
namespace VarnelEngine {
class ModelManager;
}
namespace Dewdrop {

// Owns the butterflies' shadows; a shadow whose butterfly left is handed to the next one.
class ShadowManager {
public:
    static constexpr const char* kModelName = "game_objects\\shadow\\shadow.mlf";

    // models may be null (rules without drawing): shadows then keep only their state.
    explicit ShadowManager(VarnelEngine::ModelManager* models = nullptr) : models(models) {}
    virtual ~ShadowManager();

    ShadowManager(const ShadowManager&) = delete;
    ShadowManager& operator=(const ShadowManager&) = delete;

    // The top of the board's bounds + 0.25.
    void SetPlaneHeight(float boardTop) { planeHeight = boardTop + 0.25f; }
    float GetPlaneHeight() const { return planeHeight; }

    // Attaching twice keeps the one shadow.
    Shadow* Attach(const Item* butterfly);
    void Detach(const Item* butterfly);
    Shadow* Find(const Item* butterfly) const;
    // Per frame, after the pool update.
    void UpdateAll();

    const std::vector<std::unique_ptr<Shadow>>& GetShadows() const { return shadows; }

private:
    VarnelEngine::ModelManager* models;
    float planeHeight = 0.25f;
    std::vector<std::unique_ptr<Shadow>> shadows;
};

}  // namespace Dewdrop
