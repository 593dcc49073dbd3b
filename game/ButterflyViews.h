#pragma once

#include <map>

namespace VarnelEngine {
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Item;
class ItemManager;

// The drawn side of the butterflies: a model copy per butterfly, made when it is first shown,
// that follows the butterfly's position, heading, clip and alpha.
class ButterflyViews {
public:
    static constexpr const char* kModelName = "game_objects\\butterfly\\butterfly.mlf";

    ButterflyViews(const ItemManager& items, VarnelEngine::ModelManager& models);
    virtual ~ButterflyViews();

    ButterflyViews(const ButterflyViews&) = delete;
    ButterflyViews& operator=(const ButterflyViews&) = delete;

    // Per frame, after the pool update.
    void Update();

    // The butterfly's model, or none while it was never shown.
    VarnelEngine::Model* GetModel(const Item* item) const;
    float GetAlpha(const Item* item) const;

private:
    VarnelEngine::Model* MakeModel(const Item& item);

    const ItemManager& items;
    VarnelEngine::ModelManager& models;
    std::map<const Item*, VarnelEngine::Model*> views;
    std::map<const Item*, float> alphas;
};

}  // namespace Dewdrop
