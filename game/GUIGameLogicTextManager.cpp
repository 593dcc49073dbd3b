/*
 * Turns one resolution step's score popups into floating texts. MergeOverlapping first collapses
 * overlapping popups into groups with summed points at a count-weighted centre. AddStep then tests
 * each group against the live texts and either adds to the youngest text already standing there or
 * creates a new one. Update ages every text and drops the dead ones.
 */
#include "game/GUIGameLogicTextManager.h"

#include <cmath>
#include <limits>

namespace Dewdrop {

namespace {

// A text that has not risen yet may still be reached by an older one rising from below.
constexpr float kRiseDuringGrowth = GUIGameLogicText::kRiseSpeed * GUIGameLogicText::kGrowTime;

// Boxes overlap only when both distances are strictly smaller, so two texts exactly kBoxWidth
// apart side by side are kept apart; the height is a parameter so callers can widen it.
bool Overlap(float x0, float y0, float x1, float y1, float height) {
    return std::abs(x0 - x1) < GUIGameLogicTextManager::kBoxWidth && std::abs(y0 - y1) < height;
}

// points is the sum of the merged popups, x and y their mean position weighted by count, and count
// the number of popups merged in.
struct Group {
    int points;
    float x, y;
    int count;
};

// Merges the closest overlapping pair until none overlaps.
std::vector<Group> MergeOverlapping(const std::vector<ScorePopup>& step) {
    std::vector<Group> groups;
    for (const ScorePopup& p : step) {
        groups.push_back({p.points, p.x, p.y, 1});
    }
    // Each pass merges only the nearest overlapping pair and rescans, since a merged centre moves
    // and may make or break other overlaps. Each merge removes one group, so the loop ends; an
    // empty or one-item step returns at once. Example: popups at (0,0) and (40,0) are 40 apart,
    // |dx| 40 < 64 and dy 0 < 26, so they become one group at (20,0).
    for (;;) {
        size_t a = 0, b = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < groups.size(); ++i) {
            for (size_t j = i + 1; j < groups.size(); ++j) {
                const Group &g = groups[i], &h = groups[j];
                const float d = std::hypot(g.x - h.x, g.y - h.y);
                if (d < best && Overlap(g.x, g.y, h.x, h.y, GUIGameLogicTextManager::kBoxHeight)) {
                    best = d;
                    a = i;
                    b = j;
                }
            }
        }
        if (best == std::numeric_limits<float>::max()) {
            return groups;
        }
        Group& g = groups[a];
        const Group& h = groups[b];
        // Weighted mean: a group of 2 at x = 10 joined with a single popup at x = 40 gives (20 +
        // 40) / 3 = 20.
        const float n = static_cast<float>(g.count + h.count);
        g.x = (g.x * static_cast<float>(g.count) + h.x * static_cast<float>(h.count)) / n;
        g.y = (g.y * static_cast<float>(g.count) + h.y * static_cast<float>(h.count)) / n;
        g.points += h.points;
        g.count += h.count;
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

}  // namespace

GUIGameLogicText& GUIGameLogicTextManager::Add(int points, float anchorX, float anchorY) {
    texts.push_back(std::make_unique<GUIGameLogicText>(points, anchorX, anchorY));
    return *texts.back();
}

void GUIGameLogicTextManager::AddStep(const std::vector<ScorePopup>& step) {
    for (const Group& group : MergeOverlapping(step)) {
        GUIGameLogicText* youngest = nullptr;
        int under = 0;
        // Counts the live texts around the group's centre, with the height widened to 26 + 35 *
        // 0.2 = 33, and remembers the one with the smallest age.
        for (const auto& text : texts) {
            if (Overlap(group.x, group.y, text->GetX(), text->GetY(),
                        kBoxHeight + kRiseDuringGrowth)) {
                ++under;
                if (!youngest || text->GetAge() < youngest->GetAge()) {
                    youngest = text.get();
                }
            }
        }
        // With two or more texts already there, youngest is non-null and the sum is added to it;
        // with zero or one, a new text is started, so a spot does not gather a third.
        if (under >= 2) {
            youngest->AddPoints(group.points);
        } else {
            Add(group.points, group.x, group.y);
        }
    }
}

void GUIGameLogicTextManager::Update(float dt) {
    for (const auto& text : texts) {
        text->Update(dt);
    }
    // Removal happens after every text is updated, so the loop above never iterates a vector being
    // erased from.
    std::erase_if(texts, [](const auto& text) { return !text->IsAlive(); });
}

}  // namespace Dewdrop
