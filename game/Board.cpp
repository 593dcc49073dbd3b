/*
 * Holds the play field: the cells with their neighbour links, one butterfly pointer per cell, the
 * pending combinations and the tip pairs, and advances it once per Update call. Construction links
 * the cells and fills them, avoiding groups of three while another colour fits. It also derives
 * the mana needed, the energy and the score potential. Each Update regenerates a board that has
 * neither pending combinations nor tips, resolves combinations whose butterflies have settled,
 * then applies the picked cell as a selection or an exchange. Every per-cell vector is indexed by
 * the cell's position in cells.
 */
#include "game/Board.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "framework/ScoreKeeper.h"
#include "game/BoardEvents.h"
#include "game/BonusManager.h"
#include "game/Item.h"
#include "game/ItemManager.h"

namespace Dewdrop {

using VarnelEngine::Random;
using VarnelEngine::RandomBelow;

namespace {

// Neighbour offsets in the fixed direction order.
constexpr int kDirX[6] = {0, 1, 1, 0, -1, -1};
// Y is doubled: vertical neighbours lie two rows apart and diagonal ones one column and one row
// away; direction d and d + 3 are always opposite, e.g. (1, 1) and (-1, -1).
constexpr int kDirY[6] = {2, 1, -1, -2, -1, 1};

// One row per cell two steps from a group member, at offset (dx, dy), with its shared middle cells
// at (e1x, e1y) and (e2x, e2y); on a straight line both middles are the same cell. Example: (2, 0)
// has the middles (1, -1) and (1, 1).
struct TipRow {
    int dx, dy, e1x, e1y, e2x, e2y;
};
// The cells at distance two and the one or two middles adjacent to both ends.
constexpr TipRow kTipRows[12] = {
    {0, -4, 0, -2, 0, -2},  {1, -3, 0, -2, 1, -1},    {2, -2, 1, -1, 1, -1},
    {2, 0, 1, -1, 1, 1},    {2, 2, 1, 1, 1, 1},       {1, 3, 1, 1, 0, 2},
    {0, 4, 0, 2, 0, 2},     {-1, 3, 0, 2, -1, 1},     {-2, 2, -1, 1, -1, 1},
    {-2, 0, -1, 1, -1, -1}, {-2, -2, -1, -1, -1, -1}, {-1, -3, -1, -1, 0, -2},
};

// Indexed by the count destroyed in a step: three to six map to 0 to 3, and any other count maps
// to 4.
const char* kCombinationSounds[5] = {"combination_0", "combination_1", "combination_2",
                                     "combination_3", "combination_4"};

}  // namespace

// The order is required: cells must exist before linking, links before the bounds and the fill,
// and the item pool is sized for every cell and colour before Fill takes from it.
Board::Board(const BoardLayout& layout, int requestedColors,
             GameFramework::ScoreKeeper& scoreKeeper, BonusManager& bonusManager,
             ItemManager& itemManager, BoardEvents* events, bool relaxMode, float energyFactor,
             VarnelEngine::MessageManager* log, const CellBox& cellBox)
    : scoreKeeper(scoreKeeper),
      bonusManager(bonusManager),
      itemManager(itemManager),
      events(events),
      log(log),
      cellBox(cellBox),
      width(layout.width),
      height(layout.height),
      colorCount(std::clamp(requestedColors, 1, kMaxColors)),
      relaxMode(relaxMode) {
    // 0 colours would divide by zero in the pool, more than 5 would index missing textures.
    if (colorCount != requestedColors && log) {
        log->Warning("Board: color count " + std::to_string(requestedColors) +
                     " is out of range, using " + std::to_string(colorCount));
    }
    // A cell's index is its position in the layout and in cells, which items, neighbours and every
    // seen vector rely on.
    cells.reserve(layout.cells.size());
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        cells.push_back(std::make_unique<Cell>(layout.cells[i], static_cast<std::uint32_t>(i)));
    }
    LinkCells();
    ComputeBounds();
    itemManager.PreCreate(static_cast<int>(cells.size()), colorCount);
    Fill();
    selectedCell = nullptr;
    destroyedThisStep = 0;
    refillToggle = false;

    // Each cell's type is summed as its layer count, so manaNeeded is the number of layers to
    // clean.
    for (auto& cell : cells)
        manaNeeded += cell->GetType();
    energyMax = energyLeft = ComputeEnergy(manaNeeded, energyFactor);
    manaCollected = 0;
    levelComplete = levelFailed = false;
    for (auto& cell : cells) {
        // The points that every layer, closed cell and web could yield, read from the score
        // keeper's table.
        scorePotential += cell->GetType() * Score(LayerCleaned);
        if (cell->IsClosed())
            scorePotential += Score(CellOpened);
        if (cell->IsBlocked())
            scorePotential += Score(WebRemoved);
    }
    fruitlessSteps = 0;
}

// Neighbours are looked up by coordinate in 64-bit arithmetic, so a coordinate that goes below
// zero stays negative and FindCell rejects it.
void Board::LinkCells() {
    neighbours.resize(cells.size());
    for (auto& cell : cells) {
        for (int d = 0; d < 6; ++d) {
            neighbours[cell->GetIndex()][d] = FindCell(std::int64_t(cell->GetX()) + kDirX[d],
                                                       std::int64_t(cell->GetY()) + kDirY[d]);
        }
    }
    for (auto& cell : cells) {
        // Only cells inside the declared size that are first with their coordinate start cluster
        // searches; a later duplicate is left out, because FindCell returns the first match.
        if (cell->GetX() < width && cell->GetY() < height &&
            FindCell(cell->GetX(), cell->GetY()) == cell.get()) {
            scanOrder.push_back(cell.get());
        }
    }
    // Sorting by x, then y, fixes the order in which FindClusters reports groups.
    std::sort(scanOrder.begin(), scanOrder.end(), [](const Cell* a, const Cell* b) {
        return a->GetX() != b->GetX() ? a->GetX() < b->GetX() : a->GetY() < b->GetY();
    });
}

// The bounds are the union of every cell's box, seeded by the cell with index 0, which is the
// first one in cells.
void Board::ComputeBounds() {
    for (const auto& cell : cells) {
        VarnelEngine::Vector3 c = cell->GetCentre() + cellBox.centre;
        VarnelEngine::BoundingBox box(c - cellBox.halfSize, c + cellBox.halfSize);
        if (cell->GetIndex() == 0) {
            bounds = box;
        } else {
            bounds.Merge(box);
        }
    }
    bounds.Update();
}

Board::~Board() = default;

int Board::ComputeEnergy(int mana, float energyFactor) {
    // 0.76 as the single-precision constant, the product formed in extended precision:
    // 25 layers with factor 1.0 give 18.
    long double product = static_cast<long double>(mana) *
                          static_cast<long double>(static_cast<double>(0.76f)) *
                          static_cast<long double>(energyFactor);
    // Zero, negative or NaN products give no energy, and products beyond the int range are clamped
    // before the truncating conversion.
    if (!(product > 0.0L))
        return 0;
    if (product > 2147483647.0L)
        return 2147483647;
    return static_cast<int>(product);
}

int Board::ComputeManaGain(int destroyed, int layersCleaned) {
    // The multiplier is 0.6 below three destroyed, otherwise 0.15 for each butterfly over three,
    // capped at 0.6 from seven on. Example: 5 destroyed and 4 layers give 1.3 × 4 = 5.2, truncated
    // to 5.
    float m = 0.6f;
    if (destroyed >= 3) {
        m = 0.15f * static_cast<float>(static_cast<unsigned>(destroyed - 3));
        if (m >= 0.6f)
            m = 0.6f;
    }
    return static_cast<int>((1.0 + static_cast<double>(m)) * layersCleaned);
}

// g is the step's mana gain and d the number of butterflies destroyed; -1 means no praise.
// Example: g 2 with d 6 gives level 1, and g 7 with d 5 gives 2.
int Board::ComputePraiseLevel(int g, int d) {
    if (g >= 7 && d >= 7)
        return 3;
    if (g >= 5)
        return 2;
    if (g >= 3)
        return 1;
    if (d >= 7)
        return 2;
    if (d >= 6)
        return 1;
    if (d >= 4)
        return 0;
    return -1;
}

int Board::Score(int event) const {
    return scoreKeeper.GetPoints(event);
}

void Board::Play(const char* sound) {
    if (events)
        events->PlaySound(sound);
}

// A linear search that returns the first cell with this coordinate; negative coordinates never
// match.
Cell* Board::FindCell(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0)
        return nullptr;
    for (const auto& cell : cells) {
        if (cell->GetX() == x && cell->GetY() == y)
            return cell.get();
    }
    return nullptr;
}

// A direction outside 0 to 5 or a null cell gives null instead of indexing out of range.
Cell* Board::GetNeighbour(const Cell* cell, int direction) const {
    if (!cell || direction < 0 || direction > 5)
        return nullptr;
    return neighbours[cell->GetIndex()][direction];
}

Item* Board::GetItem(const Cell* cell) const {
    return cell ? items[cell->GetIndex()] : nullptr;
}

void Board::SetItem(const Cell* cell, Item* item) {
    if (cell)
        items[cell->GetIndex()] = item;
}

// Only the pointers move; the butterflies' positions follow later through StartExchange, or stay
// put when the exchange is undone.
void Board::SwapItems(const Cell* a, const Cell* b) {
    std::swap(items[a->GetIndex()], items[b->GetIndex()]);
}

// True for the offsets of kDirX and kDirY: the same column two rows apart, or one column and one
// row apart.
bool Board::AreAdjacent(const Cell* a, const Cell* b) {
    std::int64_t dx = std::int64_t(a->GetX()) - b->GetX();
    std::int64_t dy = std::int64_t(a->GetY()) - b->GetY();
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    return (dx == 0 && dy == 2) || (dx == 1 && dy == 1);
}

// Each index from 1 up is swapped with one drawn by RandomBelow(i + 1); fewer than two entries
// stay as they are.
void Board::ShuffleColors(std::vector<int>& colors) {
    for (std::size_t i = 1; i < colors.size(); ++i) {
        std::swap(colors[i], colors[RandomBelow(static_cast<int>(i + 1))]);
    }
}

VarnelEngine::Vector3 Board::GetRestingPoint(const Cell* cell) const {
    // The point on top of the cell's box: its centre raised by half the box height.
    return cell->GetCentre() + cellBox.centre +
           VarnelEngine::Vector3(0.0f, 0.0f, cellBox.halfSize.z);
}

// Casts the ray from nearPoint towards farPoint through every cell box and keeps the nearest entry
// point. The first cell wins a tie, and boxes beyond farPoint still count.
Cell* Board::PickCell(const VarnelEngine::Vector3& nearPoint,
                      const VarnelEngine::Vector3& farPoint) const {
    const VarnelEngine::Vector3 direction = farPoint - nearPoint;
    const float origin[3] = {nearPoint.x, nearPoint.y, nearPoint.z};
    const float dir[3] = {direction.x, direction.y, direction.z};
    const float half[3] = {cellBox.halfSize.x, cellBox.halfSize.y, cellBox.halfSize.z};
    Cell* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& cell : cells) {
        VarnelEngine::Vector3 c = cell->GetCentre() + cellBox.centre;
        const float centre[3] = {c.x, c.y, c.z};
        // Slab test of the ray against the cell's axis-aligned box.
        float enter = 0.0f, leave = std::numeric_limits<float>::max();
        bool hit = true;
        for (int axis = 0; axis < 3 && hit; ++axis) {
            float low = centre[axis] - half[axis], high = centre[axis] + half[axis];
            // A ray parallel to this axis hits only when its origin lies within the slab.
            if (std::fabs(dir[axis]) < 1e-12f) {
                hit = origin[axis] >= low && origin[axis] <= high;
                continue;
            }
            float t0 = (low - origin[axis]) / dir[axis];
            float t1 = (high - origin[axis]) / dir[axis];
            if (t0 > t1)
                std::swap(t0, t1);
            // enter never drops below 0, so a box lying entirely behind nearPoint misses, while a
            // box containing it is entered at distance 0.
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            hit = enter <= leave;
        }
        if (!hit)
            continue;
        // enter is measured in lengths of direction, so it is scaled to a distance.
        float distance = enter * direction.Length();
        if (!best || distance < bestDistance) {
            best = cell.get();
            bestDistance = distance;
        }
    }
    return best;
}

// An empty cell matches nothing, itself included.
bool Board::SameColor(const Cell* a, const Cell* b) const {
    const Item* ia = items[a->GetIndex()];
    const Item* ib = items[b->GetIndex()];
    return ia && ib && ia->GetColor() == ib->GetColor();
}

void Board::GrowCluster(std::vector<Cell*>& cluster, std::vector<char>& inCluster,
                        std::vector<GrowFrame>& stack, unsigned minimumSize) const {
    // Depth-first growth from the last cell with an explicit stack, so that a huge group in
    // an untrusted layout cannot exhaust the call stack. Each frame remembers the cluster
    // size before the child it is exploring; a child that leaves the cluster below the
    // minimum is cut off again.
    stack.assign(1, {cluster.back(), 0, 0});
    while (!stack.empty()) {
        GrowFrame& frame = stack.back();
        // All six directions are done. Example with minimum 3: from A, neighbour B is added; B has
        // no further match, so B is cut off and unmarked, and A goes on to its next direction,
        // from which B may be reached again.
        if (frame.direction == 6) {
            stack.pop_back();
            // The root frame is never cut off, so a group smaller than the minimum ends as the
            // start cell alone.
            if (!stack.empty() && cluster.size() < minimumSize) {
                std::size_t k = stack.back().sizeBeforeChild;
                for (std::size_t i = k; i < cluster.size(); ++i) {
                    inCluster[cluster[i]->GetIndex()] = 0;
                }
                cluster.resize(k);
            }
            continue;
        }
        Cell* c = frame.cell;
        // direction is advanced before the neighbour is examined, so the frame resumes at the next
        // direction after its child returns.
        Cell* n = neighbours[c->GetIndex()][frame.direction++];
        if (!n || inCluster[n->GetIndex()] || !SameColor(c, n))
            continue;
        frame.sizeBeforeChild = cluster.size();
        cluster.push_back(n);
        inCluster[n->GetIndex()] = 1;
        stack.push_back({n, 0, 0});
    }
}

// Every scan-order cell starts its own search, and the marks are cleared afterwards. A group is
// therefore reported once for each member that starts it, so a group of three can appear up to
// three times. A start cell without an item never grows.
std::vector<std::vector<Cell*>> Board::FindClusters(unsigned minimumSize) const {
    std::vector<std::vector<Cell*>> result;
    std::vector<char> inCluster(cells.size(), 0);
    std::vector<Cell*> cluster;
    std::vector<GrowFrame> stack;
    for (Cell* start : scanOrder) {
        cluster.assign(1, start);
        inCluster[start->GetIndex()] = 1;
        GrowCluster(cluster, inCluster, stack, minimumSize);
        for (Cell* c : cluster)
            inCluster[c->GetIndex()] = 0;
        if (cluster.size() >= minimumSize)
            result.push_back(cluster);
    }
    return result;
}

bool Board::IsInCluster(const Cell* cell) const {
    // The union of the reported clusters through a cell is its connected same-colour group,
    // so a flood fill of that group answers the same question without the full search.
    if (!items[cell->GetIndex()])
        return false;
    std::vector<char> seen(cells.size(), 0);
    std::vector<const Cell*> stack{cell};
    seen[cell->GetIndex()] = 1;
    unsigned count = 0;
    while (!stack.empty()) {
        const Cell* c = stack.back();
        stack.pop_back();
        // Three connected cells of one colour already make a cluster of minimum size three, so the
        // fill stops early.
        if (++count >= 3)
            return true;
        for (int d = 0; d < 6; ++d) {
            Cell* n = neighbours[c->GetIndex()][d];
            if (n && !seen[n->GetIndex()] && SameColor(c, n)) {
                seen[n->GetIndex()] = 1;
                stack.push_back(n);
            }
        }
    }
    return false;
}

// The combination starts as the cell's connected group, taken as the union of every cluster of two
// or more through it and deduplicated by listed.
void Board::RegisterCombination(Cell* cell) {
    combinations.push_back(std::make_unique<Combination>());
    Combination& combination = *combinations.back();
    std::vector<char> listed(cells.size(), 0);
    auto append = [&](Cell* c) {
        if (c && !listed[c->GetIndex()]) {
            listed[c->GetIndex()] = 1;
            combination.cells.push_back(c);
        }
    };
    for (const auto& cluster : FindClusters(2)) {
        if (std::find(cluster.begin(), cluster.end(), cell) == cluster.end())
            continue;
        for (Cell* c : cluster)
            append(c);
    }
    // size counts the group alone, before any bonus area; EarnBonus reads it.
    combination.size = static_cast<unsigned>(combination.cells.size());

    // Bonus areas; the list grows during the walk so bonuses inside an area fire too.
    for (std::size_t p = 0; p < combination.cells.size(); ++p) {
        Cell* c = combination.cells[p];
        Item* item = items[c->GetIndex()];
        if (!item || !item->GetBonus())
            continue;
        ++combination.bonusCount;
        switch (item->GetBonus()->GetKind()) {
            // Item destruction adds the six neighbours of the bonus cell.
            case ItemDestruction:
                ++combination.itemDestructionCount;
                for (int d = 0; d < 6; ++d)
                    append(neighbours[c->GetIndex()][d]);
                break;
            // Combination destruction adds the neighbours of every cell listed so far. Cells it
            // appends are checked for bonuses later, but this pass does not add their neighbours.
            case CombinationDestruction: {
                ++combination.combinationDestructionCount;
                std::size_t length = combination.cells.size();
                for (std::size_t q = 0; q < length; ++q) {
                    Cell* around = combination.cells[q];
                    for (int d = 0; d < 6; ++d)
                        append(neighbours[around->GetIndex()][d]);
                }
                break;
            }
            // Colour destruction adds every butterfly on the board that has the bonus butterfly's
            // colour.
            case ColorDestruction:
                ++combination.colorDestructionCount;
                for (auto& other : cells) {
                    Item* o = items[other->GetIndex()];
                    if (o && o->GetColor() == item->GetColor())
                        append(other.get());
                }
                break;
        }
    }
    // Area cells without a butterfly are dropped; webbed cells stay, so that destruction removes
    // their web.
    std::erase_if(combination.cells, [this](Cell* c) { return !items[c->GetIndex()]; });
    // Busy butterflies cannot be picked or exchanged, and AutoPlayer does not count them as
    // movable.
    for (Cell* c : combination.cells)
        items[c->GetIndex()]->SetBusy(true);
}

// Sorts the colours by a key. With byDistance the key is the distance, summed over both doubled
// coordinates, to the nearest butterfly of that colour on a layered cell; otherwise it is a random
// value modulo 1001. Colours without such a butterfly keep key 1000 and go last, and stable_sort
// keeps the incoming order among equal keys.
void Board::OrderColors(const Cell* target, std::vector<int>& colors, bool byDistance) const {
    std::vector<int> key(kMaxColors, 1000);
    if (byDistance) {
        for (const auto& p : cells) {
            const Item* item = items[p->GetIndex()];
            if (p->GetType() == Empty || !item)
                continue;
            std::int64_t dx = std::int64_t(p->GetX()) - target->GetX();
            std::int64_t dy = std::int64_t(p->GetY()) - target->GetY();
            int distance = static_cast<int>((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
            int& k = key[item->GetColor()];
            k = std::min(k, distance);
        }
    } else {
        for (int k = 0; k < colorCount; ++k)
            key[k] = Random() % 1001;
    }
    std::stable_sort(colors.begin(), colors.end(),
                     [&key](int a, int b) { return key[a] < key[b]; });
}

// Keeps the first butterfly, in colour order, that does not complete a group of three with its
// neighbours; the last colour is kept even if it does. Rejected butterflies go back to the pool.
// An empty list gives null, but both callers pass at least one colour.
Item* Board::PlaceFitting(Cell* cell, const std::vector<int>& colors) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Item* item = itemManager.Take(colors[i]);
        SetItem(cell, item);
        if (!IsInCluster(cell) || i + 1 == colors.size())
            return item;
        itemManager.GiveBack(item);
        SetItem(cell, nullptr);
    }
    return nullptr;
}

void Board::Fill() {
    std::vector<int> colors(colorCount);
    for (int i = 0; i < colorCount; ++i)
        colors[i] = i;
    // On regeneration the old butterflies fly away before their slots are cleared, and on the
    // first call the slots are created empty. Either way, each placement sees only the cells
    // filled before it.
    if (items.size() == cells.size()) {
        for (Item*& item : items) {
            if (item)
                item->FlyAway();
            item = nullptr;
        }
    } else {
        items.assign(cells.size(), nullptr);
    }
    for (auto& cell : cells) {
        // Closed cells get no butterfly.
        if (cell->IsClosed())
            continue;
        // Each cell draws its own colour order.
        ShuffleColors(colors);
        Item* item = PlaceFitting(cell.get(), colors);
        item->Appear(GetRestingPoint(cell.get()));
        if (cell->IsBlocked())
            item->SetWebbed(true);
    }
    FindTips();
    Play("level_begin");
}

// Suggests exchanges for groups of two or more, visited in random order. For each member it looks
// for a same-colour butterfly two steps away and pairs it with a shared middle cell, so the
// exchange brings it next to the group. Tips are stored flat, two cells per pair, and a group
// reported for several start cells can add the same pairs again.
void Board::FindTips() {
    tips.clear();
    std::vector<std::vector<Cell*>> groups = FindClusters(2);
    std::vector<int> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    ShuffleColors(order);
    for (int g : order) {
        for (Cell* m : groups[g]) {
            const Item* mi = items[m->GetIndex()];
            if (!mi)
                continue;
            std::int64_t mx = m->GetX(), my = m->GetY();
            for (const TipRow& row : kTipRows) {
                if (mx + row.dx < 0 || my + row.dy < 0)
                    continue;
                Cell* a = FindCell(mx + row.dx, my + row.dy);
                const Item* ai = GetItem(a);
                if (!ai || ai->GetColor() != mi->GetColor())
                    continue;
                // A tip must be an exchange the player can make: a closed or webbed cell
                // would leave a board without moves that never regenerates.
                auto movable = [this](const Cell* c) {
                    return c && items[c->GetIndex()] && !c->IsBlocked();
                };
                if (!movable(a))
                    continue;
                Cell* e = FindCell(mx + row.e1x, my + row.e1y);
                Cell* i = FindCell(mx + row.e2x, my + row.e2y);
                e = movable(e) ? e : nullptr;
                i = movable(i) ? i : nullptr;
                if (e) {
                    tips.push_back(a);
                    tips.push_back(e);
                }
                if (i && i != e) {
                    tips.push_back(a);
                    tips.push_back(i);
                }
            }
        }
        // Stops after the group that pushed the list past 20 entries, that is, more than ten
        // pairs.
        if (tips.size() > 20)
            break;
    }
}

void Board::ShowTip(int pair) {
    // Pair p is at entries 2p and 2p + 1; for example, pair 2 needs at least six entries.
    std::size_t first = static_cast<std::size_t>(pair) * 2;
    if (pair < 0 || first + 1 >= tips.size())
        return;
    Item* a = GetItem(tips[first]);
    Item* b = GetItem(tips[first + 1]);
    if (a && b) {
        a->StartHop();
        b->StartHop();
    }
}

// The exchange is tried by swapping the pointers and checking each end for a group of three; each
// end that has one registers its own combination.
void Board::AttemptExchange(Cell* s, Cell* h) {
    SwapItems(s, h);
    bool made = false;
    if (IsInCluster(s)) {
        RegisterCombination(s);
        made = true;
    }
    if (IsInCluster(h)) {
        RegisterCombination(h);
        made = true;
    }
    selectedCell = nullptr;
    // A refused exchange is swapped back after the hops start; it costs no energy and only counts
    // in the statistics.
    if (!made) {
        GetItem(s)->StartHop();
        GetItem(h)->StartHop();
        SwapItems(s, h);
        Play("bad_swap");
        ++stats.refusedExchanges;
        return;
    }
    GetItem(s)->StartExchange(GetRestingPoint(s));
    GetItem(h)->StartExchange(GetRestingPoint(h));
    // Energy drops by one for each accepted exchange, never below zero and never in relax mode.
    if (!relaxMode && energyLeft > 0)
        --energyLeft;
    Play("swap");
    ++stats.exchanges;
}

void Board::Update(const BoardInput& input, float dt) {
    // These per-step outputs are reset first, because they describe only this call's resolution.
    destroyedThisStep = 0;
    manaEffectCells.clear();
    // A failed level must not refill the board it has just emptied, or it would never end.
    if (combinations.empty() && tips.empty() && !levelComplete && !levelFailed) {
        ++stats.regenerations;
        Fill();
    }
    Resolve();

    // A picked cell counts only if it has a butterfly that is neither busy nor webbed.
    Cell* hovered = input.picked;
    if (hovered) {
        Item* item = GetItem(hovered);
        if (!item || item->IsBusy() || hovered->IsBlocked())
            hovered = nullptr;
    }
    // Acts on a fresh press, or on a held button once a cell is selected, so dragging from one
    // cell to an adjacent one exchanges them.
    if (hovered && ((input.mouseHeld && selectedCell) || input.mousePressed)) {
        Item* hoveredItem = GetItem(hovered);
        Item* selectedItem = GetItem(selectedCell);
        if (!selectedCell) {
            selectedCell = hovered;
            Play("select");
        } else if (hovered != selectedCell && hoveredItem && selectedItem &&
                   !hoveredItem->IsBusy() && !selectedItem->IsBusy()) {
            // An adjacent cell of a different colour is exchanged; a press on any other valid cell
            // moves the selection there.
            if (AreAdjacent(selectedCell, hovered) &&
                hoveredItem->GetColor() != selectedItem->GetColor()) {
                AttemptExchange(selectedCell, hovered);
            } else if (input.mousePressed) {
                selectedCell = hovered;
                Play("select");
            }
        } else if (input.mousePressed) {
            // A press on the selected cell itself, or while the selected butterfly is busy or
            // gone, clears the selection.
            selectedCell = nullptr;
            Play("deselect");
        }
    }
    for (auto& cell : cells) {
        // A cell is highlighted while it is hovered or selected.
        cell->UpdateHighlight(dt, cell.get() == hovered || cell.get() == selectedCell);
    }
}

// Returns early while every pending combination is still animating. Otherwise the order matters:
// cells open before the refill so they get a butterfly now, cascades are looked for after the
// refill, and the board is cleared only after points are added.
void Board::Resolve() {
    if (combinations.empty())
        return;
    ResolutionStep step;
    DestroySettledCombinations(step);
    if (destroyedThisStep == 0)
        return;
    ++stats.resolutionSteps;
    OpenClosedCells(step);
    // The old tips refer to the board before this step; RecordCascades finds new ones once no
    // combination is pending.
    tips.clear();
    Refill(step, HelpBonusColor());
    RecordCascades();
    const int gain = CollectMana(step);
    AddScores(step);
    if (levelComplete || levelFailed)
        ClearBoardAtLevelEnd();
    PlayStepSounds(step);
    // There is no praise on the step that completes the level.
    if (!levelComplete && events) {
        int praise = ComputePraiseLevel(gain, destroyedThisStep);
        if (praise >= 0)
            events->Praise(praise);
    }
}

// A cell emptied in the meantime counts as settled.
bool Board::IsSettled(const Combination& combination) const {
    return std::all_of(combination.cells.begin(), combination.cells.end(), [this](Cell* c) {
        Item* item = items[c->GetIndex()];
        return !item || item->IsSettled();
    });
}

// Settled combinations are destroyed and the rest stay pending. A cell shared with a combination
// destroyed earlier in the same step is already empty and is skipped, so it is not counted twice.
void Board::DestroySettledCombinations(ResolutionStep& step) {
    std::vector<std::unique_ptr<Combination>> waiting;
    std::vector<std::unique_ptr<Combination>> current;
    current.swap(combinations);
    for (auto& combination : current) {
        if (!IsSettled(*combination)) {
            waiting.push_back(std::move(combination));
            continue;
        }
        DestroyCombination(*combination, step);
        EarnBonus(*combination, step);
    }
    // Waiting combinations keep their order; cascades recorded later come after them.
    combinations.swap(waiting);
}

void Board::DestroyCombination(const Combination& combination, ResolutionStep& step) {
    for (Cell* cell : combination.cells) {
        Item* item = items[cell->GetIndex()];
        if (!item)
            continue;
        DestroyedCell record;
        record.cell = cell;
        if (Bonus* bonus = item->GetBonus()) {
            record.itemDestructionFired = bonus->GetKind() == ItemDestruction;
            record.combinationDestructionFired = bonus->GetKind() == CombinationDestruction;
            record.colorDestructionFired = bonus->GetKind() == ColorDestruction;
        }
        // A webbed cell loses its web and keeps its layers; otherwise one layer is cleaned, and a
        // clean cell gives up only its butterfly.
        if (cell->IsBlocked()) {
            cell->SetBlocked(false);
            record.webRemoved = true;
        } else if (cell->GetType() != Empty) {
            cell->CleanLayer();
            record.layerCleaned = true;
        }
        step.destroyed.push_back(record);
        item->FlyAway();
        SetItem(cell, nullptr);
        ++destroyedThisStep;
    }
}

// Two or more bonuses with no colour bonus among them earn a colour bonus on any listed cell.
// Otherwise a group of exactly four earns item destruction and a group of five earns combination
// destruction, placed on one of the group's own cells, which come first in the list. Other sizes
// earn nothing. Refill puts the bonus on the new butterfly in that cell.
void Board::EarnBonus(const Combination& combination, ResolutionStep& step) {
    const auto& list = combination.cells;
    if (combination.bonusCount >= 2 && combination.colorDestructionCount == 0) {
        if (!list.empty()) {
            step.bonuses.push_back(
                {list[RandomBelow(static_cast<int>(list.size()))], ColorDestruction});
        }
    } else if (combination.size == 4 && list.size() >= 4) {
        step.bonuses.push_back({list[RandomBelow(4)], ItemDestruction});
    } else if (combination.size == 5 && list.size() >= 5) {
        step.bonuses.push_back({list[RandomBelow(5)], CombinationDestruction});
    }
}

void Board::OpenClosedCells(ResolutionStep& step) {
    // A closed cell opens once every open neighbour is clean; one opened earlier in this pass
    // already counts as open for the cells after it.
    for (auto& cell : cells) {
        if (!cell->IsClosed())
            continue;
        bool anyOpen = false, allClean = true;
        for (int d = 0; d < 6; ++d) {
            Cell* n = neighbours[cell->GetIndex()][d];
            if (!n || n->IsClosed())
                continue;
            anyOpen = true;
            if (n->GetType() != Empty)
                allClean = false;
        }
        // A closed cell with no open neighbour never opens here. An opening is recorded as a
        // destroyed-cell entry so that AddScores awards it.
        if (anyOpen && allClean) {
            cell->SetClosed(false);
            DestroyedCell record;
            record.cell = cell.get();
            record.cellOpened = true;
            step.destroyed.push_back(record);
        }
    }
}

// A help colour is chosen only after kHelpBonusSteps steps in a row without mana; -1 means no
// help.
int Board::HelpBonusColor() const {
    if (fruitlessSteps < kHelpBonusSteps)
        return -1;
    // The colour most frequent on cells with layers left; the lowest among equals.
    int counts[kMaxColors] = {0, 0, 0, 0, 0};
    for (auto& cell : cells) {
        Item* item = items[cell->GetIndex()];
        if (item && cell->GetType() != Empty)
            ++counts[item->GetColor()];
    }
    // Ties keep the lowest colour; when no layered cell holds a butterfly, every count is 0 and
    // colour 0 is chosen.
    int helpColor = 0;
    for (int k = 1; k < kMaxColors; ++k) {
        if (counts[k] > counts[helpColor])
            helpColor = k;
    }
    return helpColor;
}

// Refills every empty open cell. The ordering method alternates with each refilled cell, and
// refillToggle carries over to later steps.
void Board::Refill(const ResolutionStep& step, int helpColor) {
    bool helpPending = helpColor >= 0;
    for (auto& cell : cells) {
        if (items[cell->GetIndex()] || cell->IsClosed())
            continue;
        std::vector<int> colors(colorCount);
        for (int i = 0; i < colorCount; ++i)
            colors[i] = i;
        OrderColors(cell.get(), colors, refillToggle);
        refillToggle = !refillToggle;
        Item* item = PlaceFitting(cell.get(), colors);
        item->Appear(GetRestingPoint(cell.get()));
        // At most one bonus a butterfly: the help bonus first, then the earned ones.
        if (helpPending && item->GetColor() == helpColor) {
            item->SetBonus(bonusManager.Create(ColorDestruction));
            // Only the first refilled butterfly of the help colour gets the bonus; if no refilled
            // butterfly has that colour, no help bonus is given in this step.
            helpPending = false;
        }
        for (const PendingBonus& pending : step.bonuses) {
            // When two earned bonuses land on one cell, the one earlier in step.bonuses wins.
            if (pending.cell == cell.get() && !item->GetBonus()) {
                item->SetBonus(bonusManager.Create(pending.kind));
            }
        }
    }
}

void Board::RecordCascades() {
    // Each connected group is recorded once, and never while it is still pending.
    std::vector<char> pending(cells.size(), 0);
    for (const auto& combination : combinations) {
        for (Cell* c : combination->cells)
            pending[c->GetIndex()] = 1;
    }
    for (const auto& cluster : FindClusters(3)) {
        // A group already inside a pending combination is skipped, and marking the new
        // combination's cells afterwards skips the other reports of the same group.
        if (pending[cluster.front()->GetIndex()])
            continue;
        // The combination is registered through the group's first cell, so it covers the whole
        // connected group plus any bonus area.
        RegisterCombination(cluster.front());
        for (Cell* c : combinations.back()->cells)
            pending[c->GetIndex()] = 1;
        ++stats.cascades;
    }
    // Tips are searched for only on a board with nothing pending.
    if (combinations.empty())
        FindTips();
}

// Example: 3 destroyed with 2 layers cleaned gives 2 mana. A step without mana lengthens the
// fruitless run that HelpBonusColor watches, and any gain resets it.
int Board::CollectMana(const ResolutionStep& step) {
    int layers = 0;
    for (const DestroyedCell& record : step.destroyed)
        layers += record.layerCleaned ? 1 : 0;
    const int gain = ComputeManaGain(destroyedThisStep, layers);
    manaCollected += gain;
    fruitlessSteps = gain == 0 ? fruitlessSteps + 1 : 0;
    // Mana is capped at the amount needed. The failure test runs separately, so with energy at 0
    // and enough mana both flags are set, and completion then takes precedence in the events and
    // in the closing sound.
    levelComplete = manaCollected >= manaNeeded;
    if (levelComplete)
        manaCollected = manaNeeded;
    // Energy can reach 0 on an exchange, but failure is noticed only here, in a later resolution
    // step.
    levelFailed = energyLeft == 0;
    if (levelComplete) {
        if (events)
            events->LevelCompleted(layers);
        // On completion every cell is opened, unwebbed and cleaned down to Empty.
        for (auto& cell : cells) {
            cell->SetClosed(false);
            cell->SetBlocked(false);
            while (cell->GetType() != Empty)
                cell->CleanLayer();
        }
    } else if (levelFailed) {
        if (events)
            events->LevelFailed();
    }
    return gain;
}

// One score entry per record, opened cells included: the base points plus one amount for each flag
// that is set. Cells that lost a layer are collected for the mana effect.
void Board::AddScores(const ResolutionStep& step) {
    for (const DestroyedCell& record : step.destroyed) {
        int points = Score(ButterflyDestroyed);
        if (record.layerCleaned) {
            points += Score(LayerCleaned);
            manaEffectCells.push_back(record.cell);
        }
        if (record.cellOpened)
            points += Score(CellOpened);
        if (record.webRemoved)
            points += Score(WebRemoved);
        if (record.itemDestructionFired)
            points += Score(ItemDestructionFired);
        if (record.combinationDestructionFired)
            points += Score(CombinationDestructionFired);
        if (record.colorDestructionFired)
            points += Score(ColorDestructionFired);
        scoreKeeper.AddScore(points);
        if (events)
            events->ShowScore(*record.cell, points);
    }
}

// Every butterfly flies away and pending combinations are dropped; Update then never refills,
// because a level-end flag is set.
void Board::ClearBoardAtLevelEnd() {
    for (Item*& item : items) {
        if (item)
            item->FlyAway();
        item = nullptr;
    }
    combinations.clear();
    Play(levelComplete ? "level_end" : "level_failed");
}

void Board::PlayStepSounds(const ResolutionStep& step) {
    const int count = destroyedThisStep;
    // Example: 4 destroyed plays combination_1, while 2 or 7 play combination_4.
    Play(kCombinationSounds[count >= 3 && count <= 6 ? count - 3 : 4]);
    // One sound plays for each bonus kind that fired, however many times it fired.
    auto any = [&step](bool DestroyedCell::*flag) {
        return std::any_of(step.destroyed.begin(), step.destroyed.end(),
                           [flag](const DestroyedCell& r) { return r.*flag; });
    };
    if (any(&DestroyedCell::itemDestructionFired))
        Play("bonus_item_destruction");
    if (any(&DestroyedCell::combinationDestructionFired))
        Play("bonus_combination_destruction");
    if (any(&DestroyedCell::colorDestructionFired))
        Play("bonus_color_destruction");
}

}  // namespace Dewdrop
