#pragma once

#include <string>

namespace Dewdrop {

// A floating score: grows in 0.2 s, rises, fades out from 1.2 s and is gone after 1.7 s.
class GUIGameLogicText {
public:
    static constexpr float kGrowTime = 0.2f;
    static constexpr float kFadeStart = 1.2f;
    static constexpr float kLifeTime = 1.7f;
    static constexpr float kRiseSpeed = 35.0f;
    static constexpr float kFontSize = 22.0f;
    static constexpr int kFontNumber = 10;

    GUIGameLogicText(int points, float anchorX, float anchorY)
        : points(points), text("+" + std::to_string(points)), anchorX(anchorX), anchorY(anchorY) {}
    virtual ~GUIGameLogicText() = default;

    void Update(float dt);
    // Shows the sum where the text stands now and gives it a fresh life there.
    void AddPoints(int more);

    int GetPoints() const { return points; }
    const std::string& GetText() const { return text; }
    float GetAge() const { return age; }
    bool IsAlive() const { return alive; }
    float GetFontSize() const;
    float GetAlpha() const;
    // Where the text is centred, in GUI coordinates.
    float GetX() const { return anchorX; }
    float GetY() const;

private:
    int points;
    std::string text;
    float anchorX;
    float anchorY;
    float age = 0.0f;
    bool alive = true;
};

}  // namespace Dewdrop
