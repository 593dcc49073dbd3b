#include "game/GUIGameLogicTextManager.h"

#include <string>

namespace Dewdrop {

GUIGameLogicText& GUIGameLogicTextManager::Add(int points, float anchorX, float anchorY) {
    std::string text = "+";
    text += std::to_string(points);
    texts.push_back(std::make_unique<GUIGameLogicText>(std::move(text), anchorX, anchorY));
    return *texts.back();
}

void GUIGameLogicTextManager::Update(float dt) {
    for (const auto& text : texts) {
        text->Update(dt);
    }
    std::erase_if(texts, [](const auto& text) { return !text->IsAlive(); });
}

}  // namespace Dewdrop
