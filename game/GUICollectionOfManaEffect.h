#pragma once

namespace Dewdrop {

struct GuiPoint {
    float x = 0.0f, y = 0.0f;
};

// Mana flying from a cleaned cell to the end of the mana bar along a quadratic curve.
class GUICollectionOfManaEffect {
public:
    static constexpr float kFlightTime = 1.2f;
    static constexpr const char* kEffectName = "ui\\menus\\particles\\mana_to_progress.psf";

    GUICollectionOfManaEffect() = default;
    virtual ~GUICollectionOfManaEffect() = default;

    void Start(GuiPoint from, GuiPoint barEnd);
    void Update(float dt);

    // The point on the curve at age t (clamped to the flight).
    GuiPoint PointAt(float t) const;
    GuiPoint GetPosition() const { return PointAt(age); }
    bool IsFinished() const { return finished; }
    float GetAge() const { return age; }

private:
    GuiPoint p0, p1, p2;
    float age = 0.0f;
    bool finished = true;
};

}  // namespace Dewdrop
