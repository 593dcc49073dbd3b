#pragma once

#include <array>
#include <cstdint>

namespace Dewdrop {

enum BonusKind : std::int32_t {
    ItemDestruction = 0,
    CombinationDestruction = 1,
    ColorDestruction = 2,
};

// A charm that sits on one butterfly for 25 seconds and fades during its last second.
class Bonus {
public:
    static constexpr float kLifetime = 25.0f;

    explicit Bonus(BonusKind kind);
    virtual ~Bonus() = default;

    BonusKind GetKind() const { return kind; }
    float GetAge() const { return age; }
    bool IsAlive() const { return alive; }
    bool IsVisible() const { return visible; }
    // The carrying butterfly passes on its own model colour each frame.
    void SetTint(const std::array<float, 4>& value) { tint = value; }
    const std::array<float, 4>& GetColor() const { return color; }
    static const char* ModelName(BonusKind kind);

    void Update(float dt);

private:
    BonusKind kind;
    float age = 0.0f;
    bool alive = true;
    bool visible = true;
    std::array<float, 4> tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Dewdrop
