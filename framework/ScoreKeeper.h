#pragma once

#include <map>

namespace GameFramework {

// The score of the level being played and the points of its score events.
class ScoreKeeper {
public:
    ScoreKeeper() = default;
    virtual ~ScoreKeeper() = default;

    // The first registration of an id wins.
    void RegisterEvent(int id, int value) { points.emplace(id, value); }
    // Points of the event times the multiplier; 0 for an unknown id.
    int GetPoints(int id) const {
        auto it = points.find(id);
        return it == points.end() ? 0 : it->second * multiplier;
    }
    int GetScore() const { return score; }
    void AddScore(int value) { score += value; }
    void SetScore(int value) { score = value; }
    int GetMultiplier() const { return multiplier; }
    void SetMultiplier(int value) { multiplier = value; }

private:
    std::map<int, int> points;
    int multiplier = 1;
    int score = 0;
};

}  // namespace GameFramework
