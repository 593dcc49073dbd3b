// The guide character: a dew drop with a leaf cap, little leaf arms and feet. The body
// model's frames move one quad (slide, hop, squash and tilt); the 16 x 16 atlas holds the
// whole figure once per animation frame, so every clip has its own gesture.
#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "content/menus/MenuArt.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

using namespace ContentTools;
using namespace MenuArt;

namespace {

const std::string T = "ui\\menus\\textures\\";
constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;

// The character's quad at rest, in GUI units; the figure is painted in these units.
const Rect kRest{16, 24, 136, 174};
constexpr uint32_t kCellTexels = 128;

// Atlas cells by the clip that starts at them (the game's face clips share end frames):
// the last frame of a range is the first of the next.
enum : int {
    kCheer = 0,       // 0-9    level-end gesture: arms pumping (loops)
    kWalk = 10,       // 10-15  entering: stepping, arms swinging (loops)
    kArrive = 16,     // 16-26  landing and a "hello" hand
    kPraiseNod = 27,  // 27-48  praise 0: fist pumps
    kClap = 49,       // 49-56  level end: clapping
    kSettle = 57,     // 57-63  hands back down, still beaming
    kTalk = 64,       // 64-70  talking (loops)
    kSurprise = 71,   // 71-78  surprise: jump back, wide eyes, "o" mouth
    kPraiseHop = 79,  // 79-114 praise 1: happy hops
    kPoint = 115,     // 115-129 pointing, 130-144 pointing and talking (each loops)
    kWave = 145,      // 145-180 waving goodbye (loops)
    kJoy = 181,       // 181-217 praise 2 and 3, the stage reward: arms up, jumps, sparkles
    kRestCell = 218,  // 218-255 resting: breathing, a blink (loops)
};

// Everything a cell varies. Lengths in GUI units; angles in radians. An arm's angle is
// measured from hanging straight down, outwards positive.
struct Pose {
    float dx = 0, dy = 0;  // the whole figure inside its cell
    float sx = 1, sy = 1;  // squash and stretch about the feet
    float tilt = 0;        // counter-clockwise about the feet
    float armL = 0.35f, armR = 0.35f;
    float reachL = 1, reachR = 1;
    bool armsFront = false;  // hands in front of the body (clapping)
    bool finger = false;     // the right hand points
    float eyeOpen = 1;       // 0 shut, 1 open, above 1 wide
    bool happyEyes = false;  // closed upward arcs
    float pupil = 1;         // pupil size
    float gazeX = 0, gazeY = 0;
    float smile = 0.5f;   // width of the smile, 0..1
    float mouthOpen = 0;  // 0 closed .. 1 wide open
    bool roundMouth = false;
    float blush = 0.35f;
    float leaf = 0;              // sway of the leaf cap
    float footL = 0, footR = 0;  // lift of each foot
    float sparkle = -1;          // phase of the sparkles; below 0: none
    bool alarm = false;          // surprise strokes above the head
};

float Wave01(float t) {
    return 0.5f - 0.5f * std::cos(t * kTau);
}

float Ease(float e0, float e1, float x) {
    return Painter::SmoothStep(e0, e1, x);
}

Pose PoseOf(int cell) {
    Pose p;
    if (cell < kWalk) {
        const float ph = kTau * float(cell - kCheer) / 10;
        p.armL = p.armR = 2.45f + 0.3f * std::sin(ph);
        p.reachL = p.reachR = 1.05f;
        p.happyEyes = true;
        p.mouthOpen = 0.75f + 0.2f * std::sin(ph);
        p.smile = 1;
        p.blush = 0.75f;
        p.sy = 1 + 0.05f * std::sin(ph);
        p.sx = 1 - 0.03f * std::sin(ph);
        p.leaf = 0.25f * std::sin(ph);
        p.sparkle = float(cell - kCheer) / 10;
    } else if (cell < kArrive) {
        const float ph = kTau * float(cell - kWalk) / 6;
        const float s = std::sin(ph);
        p.footL = 6 * std::max(0.0f, s);
        p.footR = 6 * std::max(0.0f, -s);
        p.armL = 0.45f + 0.5f * s;
        p.armR = 0.45f - 0.5f * s;
        p.tilt = -0.07f;
        p.dy = 2 * std::abs(s);
        p.gazeX = 0.7f;
        p.smile = 0.7f;
        p.mouthOpen = 0.2f;
        p.leaf = 0.2f + 0.1f * std::cos(ph);
    } else if (cell < kPraiseNod) {
        const float t = float(cell - kArrive) / 10;
        const float raise = Ease(0.1f, 0.5f, t);
        p.sy = 1 - 0.12f * std::cos(t * kPi * 1.5f) * (1 - t);
        p.sx = 2 - p.sy;
        p.armR = 0.35f + 2.15f * raise + 0.3f * raise * std::sin(t * kTau * 1.5f);
        p.reachR = 1 + 0.1f * raise;
        p.gazeX = 0.7f * (1 - t);
        p.smile = 0.8f;
        p.mouthOpen = 0.55f * std::sin(t * kPi);
        p.leaf = 0.3f * (1 - t) * std::cos(t * kTau);
    } else if (cell < kClap) {
        const float t = float(cell - kPraiseNod) / 22;
        const float pump = std::abs(std::sin(t * kTau));
        p.armR = 1.5f + 1.1f * pump;
        p.reachR = 1.15f;
        p.armL = 0.3f + 0.3f * pump;
        p.dy = 5 * pump;
        p.sy = 1 + 0.05f * pump;
        p.happyEyes = pump > 0.35f;
        p.smile = 0.95f;
        p.mouthOpen = 0.35f + 0.4f * pump;
        p.blush = 0.6f;
        p.leaf = 0.2f * std::sin(t * kTau * 2);
        p.tilt = 0.05f * std::sin(t * kTau);
    } else if (cell < kSettle) {
        const float ph = kTau * float(cell - kClap) / 8 * 2;
        const float together = 0.5f + 0.5f * std::cos(ph);
        p.armsFront = true;
        p.armL = p.armR = -0.35f - 0.4f * together;
        p.reachL = p.reachR = 1.15f;
        p.happyEyes = true;
        p.smile = 1;
        p.mouthOpen = 0.8f;
        p.blush = 0.8f;
        p.sy = 1 + 0.03f * together;
        p.dy = 2 * together;
        p.sparkle = float(cell - kClap) / 8;
    } else if (cell < kTalk) {
        const float t = float(cell - kSettle) / 6;
        p.armsFront = t < 0.5f;
        p.armL = p.armR = -0.75f + 1.1f * Ease(0, 1, t);
        p.reachL = p.reachR = 1.15f - 0.15f * t;
        p.happyEyes = t < 0.7f;
        p.smile = 1 - 0.3f * t;
        p.mouthOpen = 0.7f * (1 - t);
        p.blush = 0.8f - 0.4f * t;
        p.sy = 1 + 0.04f * std::sin(t * kPi);
    } else if (cell < kSurprise) {
        static const float open[7] = {0.25f, 0.75f, 0.45f, 0.95f, 0.3f, 0.65f, 0.1f};
        const float ph = kTau * float(cell - kTalk) / 7;
        p.mouthOpen = open[cell - kTalk];
        p.smile = 0.6f;
        p.armR = 0.6f + 0.45f * std::sin(ph);
        p.armL = 0.4f + 0.15f * std::sin(ph + 1);
        p.sy = 1 + 0.015f * std::sin(ph);
        p.gazeX = 0.2f;
        p.leaf = 0.08f * std::sin(ph);
    } else if (cell < kPraiseHop) {
        const float t = float(cell - kSurprise) / 7;
        const float s = Ease(0, 0.45f, t);
        p.eyeOpen = 1 + 0.45f * s;
        p.pupil = 1 - 0.35f * s;
        p.roundMouth = true;
        p.mouthOpen = 0.3f + 0.7f * s;
        p.smile = 0;
        p.blush = 0.15f;
        p.armL = p.armR = 0.35f + 1.85f * s;
        p.sy = 1 + 0.1f * s - 0.04f * std::sin(t * kPi);
        p.sx = 1 - 0.05f * s;
        p.dy = 7 * std::sin(std::min(t * 1.6f, 1.0f) * kPi);
        p.tilt = 0.08f * s;
        p.leaf = -0.3f * s;
        p.alarm = t > 0.15f;
    } else if (cell < kPoint) {
        const float t = float(cell - kPraiseHop) / 36;
        const float ph = t * kTau * 2;
        const float up = std::max(0.0f, std::sin(ph));
        const float down = std::max(0.0f, -std::sin(ph));
        p.dy = 8 * up;
        p.sy = 1 + 0.07f * up - 0.1f * down;
        p.sx = 1 - 0.04f * up + 0.08f * down;
        p.armL = p.armR = 0.5f + 1.9f * up;
        p.reachL = p.reachR = 0.95f;
        p.happyEyes = up > 0.2f;
        p.smile = 1;
        p.mouthOpen = 0.4f + 0.5f * up;
        p.blush = 0.7f;
        p.footL = p.footR = 3 * up;
        p.leaf = -0.3f * std::cos(ph);
        p.sparkle = t * 2;
    } else if (cell < kWave) {
        const int k = cell - kPoint;
        const bool talking = k >= 15;
        const float ph = kTau * float(k % 15) / 15;
        p.finger = true;
        p.armR = 2.0f + 0.09f * std::sin(ph);
        p.reachR = 1.15f + 0.04f * std::sin(ph);
        p.armL = 0.25f;
        p.tilt = -0.04f;
        p.dx = -8;
        p.gazeX = 0.9f;
        p.gazeY = 0.4f;
        p.smile = 0.7f;
        p.mouthOpen = talking ? 0.2f + 0.6f * Wave01(float(k % 15) * 3 / 15) : 0;
        p.leaf = 0.12f * std::sin(ph);
        p.sy = 1 + 0.015f * std::sin(ph);
    } else if (cell < kJoy) {
        const float t = float(cell - kWave) / 36;
        const float ph = t * kTau * 3;
        p.armR = 2.45f + 0.45f * std::sin(ph);
        p.reachR = 1.15f;
        p.armL = 0.35f;
        p.tilt = 0.05f * std::sin(ph);
        p.smile = 0.9f;
        p.mouthOpen = 0.3f;
        p.eyeOpen = 0.85f;
        p.gazeX = -0.2f;
        p.leaf = 0.2f * std::sin(ph + 1);
        p.blush = 0.5f;
    } else if (cell < kRestCell) {
        const float t = float(cell - kJoy) / 37;
        const float ph = t * kTau * 2;
        const float up = std::max(0.0f, std::sin(ph));
        const float down = std::max(0.0f, -std::sin(ph));
        p.dy = 8 * up;
        p.sy = 1 + 0.06f * up - 0.12f * down;
        p.sx = 1 - 0.05f * up + 0.09f * down;
        p.armL = p.armR = 2.5f + 0.35f * std::cos(ph);
        p.reachL = p.reachR = 1.1f;
        p.happyEyes = true;
        p.smile = 1;
        p.mouthOpen = 0.9f;
        p.blush = 0.9f;
        p.footL = p.footR = 4 * up;
        p.tilt = 0.06f * std::sin(ph / 2);
        p.leaf = 0.35f * std::sin(ph);
        p.sparkle = t * 3;
    } else {
        const int k = cell - kRestCell;
        const float ph = kTau * float(k) / 38;
        p.sy = 1 + 0.03f * std::sin(ph);
        p.sx = 1 - 0.015f * std::sin(ph);
        p.armL = 0.35f + 0.05f * std::sin(ph);
        p.armR = 0.35f + 0.05f * std::sin(ph + 0.4f);
        p.leaf = 0.1f * std::sin(ph + 1);
        p.gazeX = 0.25f * std::sin(ph * 0.5f);
        static const float blink[5] = {0.5f, 0.1f, 0.05f, 0.15f, 0.6f};
        if (k >= 30 && k < 35)
            p.eyeOpen = blink[k - 30];
    }
    return p;
}

// Signed distance to a capsule from a to b of radius r.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float h = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - vx * h, py - vy * h) - r;
}

// An ellipse's distance, close enough for soft edges near its rim.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
}

// A round cone: circle r1 at the origin, circle r2 at height h, on the y axis.
float RoundCone(float x, float y, float r1, float r2, float h) {
    x = std::abs(x);
    const float b = (r1 - r2) / h, a = std::sqrt(1 - b * b);
    const float k = -b * x + a * y;
    if (k < 0)
        return std::hypot(x, y) - r1;
    if (k > a * h)
        return std::hypot(x, y - h) - r2;
    return a * x + b * y - r1;
}

// A leaf from its base along an angle (from vertical, clockwise positive).
float Leaf(float x, float y, float bx, float by, float angle, float length, float width) {
    const float s = std::sin(angle), c = std::cos(angle);
    const float lx = (x - bx) * c - (y - by) * s;  // across
    const float ly = (x - bx) * s + (y - by) * c;  // along
    return Ellipse(lx, ly, 0, length / 2, width / 2, length / 2);
}

// A four-pointed sparkle.
float Star(float x, float y, float cx, float cy, float r) {
    const float ax = std::abs(x - cx), ay = std::abs(y - cy);
    return std::min(ax * 3.2f + ay, ax + ay * 3.2f) / 3.2f - r / 3.2f;
}

const Colour kOutline = Colour::Hex(0x163B45);
const Colour kBodyDeep = Colour::Hex(0x4FA9CF);
const Colour kLeafDark = Colour::Hex(0x3E8A3A);
const Colour kBlush = Colour::Hex(0xF2929B);
const Colour kMouth = Colour::Hex(0x5A1F2B);
const Colour kTongue = Colour::Hex(0xE9707E);

// Layers a colour over another with coverage a.
void Over(Colour& c, float& alpha, const Colour& top, float a) {
    if (a <= 0)
        return;
    c = c.Lerp(top, a * top.a);
    alpha = std::max(alpha, a);
}

// The figure in its own units: feet on the origin, x to the right, y up; drawn a little
// larger than those units.
constexpr float kScale = 1.0f;

class Figure {
public:
    explicit Figure(const Pose& pose) : p(pose) {
        // The pivot: the middle of the feet on the cell's ground line.
        pivotX = kRest.W() / 2 + p.dx;
        pivotY = 6 + p.dy;
        ct = std::cos(-p.tilt);
        st = std::sin(-p.tilt);
        for (int side = 0; side < 2; ++side) {
            const float sign = side ? 1.0f : -1.0f;
            const float angle = side ? p.armR : p.armL;
            const float reach = 23 * (side ? p.reachR : p.reachL);
            shoulderX[side] = sign * 24;
            shoulderY[side] = p.armsFront ? 40 : 46;
            handX[side] = shoulderX[side] + sign * std::sin(angle) * reach;
            handY[side] = shoulderY[side] - std::cos(angle) * reach;
            // Elbow pushed outwards a little so the arm curves.
            const float mx = (shoulderX[side] + handX[side]) / 2,
                        my = (shoulderY[side] + handY[side]) / 2;
            elbowX[side] = mx + sign * std::cos(angle) * 3;
            elbowY[side] = my + std::sin(angle) * 3;
        }
    }

    Colour Paint(float gx, float gy) const {
        // Into the figure's own frame: about the pivot, untilted, unscaled.
        const float rx = gx - pivotX, ry = gy - pivotY;
        const float x = (rx * ct - ry * st) / (p.sx * kScale),
                    y = (rx * st + ry * ct) / (p.sy * kScale);
        const float soft = 0.55f;
        // Clear texels keep the outline's colour, so filtering at the rim stays dark.
        Colour c = kOutline;
        float alpha = 0;

        if (p.sparkle >= 0)
            Sparkles(gx, gy, c, alpha);
        if (!p.armsFront)
            Arms(x, y, c, alpha, soft);

        // Feet.
        const float feet = std::min(Ellipse(x, y, -11, 5 + p.footL, 9, 5.5f),
                                    Ellipse(x, y, 11, 5 + p.footR, 9, 5.5f));
        Over(c, alpha, kOutline, Painter::Fill(feet - 1.4f, soft));
        Over(c, alpha, kBodyDeep.Lerp(kOutline, 0.25f), Painter::Fill(feet, soft));

        // The drop.
        const float body = RoundCone(x, y - 40, 31, 2.5f, 55);
        if (body < 3) {
            Colour skin = Palette::DewBlue.Lerp(kBodyDeep, Painter::SmoothStep(60, 10, y) * 0.7f);
            // Light from the upper left; a soft inner rim.
            skin = skin.Lerp(Palette::Cream,
                             0.35f * Painter::SmoothStep(20, -12, std::hypot(x + 10, y - 62)));
            skin = skin.Lerp(kBodyDeep, 0.35f * Painter::SmoothStep(-6, 0, body));
            Over(c, alpha, kOutline, Painter::Fill(body - 1.6f, soft));
            Over(c, alpha, skin, Painter::Fill(body, soft));
            // A shine.
            const float shine = std::max(Leaf(x, y, -19, 50, -0.35f, 16, 5), body + 3);
            Over(c, alpha, Colour::Hex(0xFFFFFF, 0.75f), Painter::Fill(shine, soft));
            Face(x, y, c, alpha, soft);
        }

        // Leaf cap.
        const float a0 = 0.55f + p.leaf;
        const float leaf = Leaf(x, y, 1, 93, a0, 24, 10);
        const float leaf2 = Leaf(x, y, -1, 93, -0.75f + 0.6f * p.leaf, 14, 6.5f);
        const float cap = std::min(leaf, leaf2);
        Over(c, alpha, kOutline, Painter::Fill(cap - 1.4f, soft));
        Colour green = LeafLight.Lerp(kLeafDark, Painter::SmoothStep(88, 112, y) * 0.5f);
        const float rib = std::abs((x - 1) * std::cos(a0) - (y - 93) * std::sin(a0)) - 0.5f;
        green = green.Lerp(kLeafDark, Painter::Fill(std::max(rib, leaf + 2.5f), soft));
        Over(c, alpha, green, Painter::Fill(cap, soft));

        if (p.armsFront)
            Arms(x, y, c, alpha, soft);
        if (p.alarm)
            Alarm(x, y, c, alpha, soft);
        c.a = alpha;
        return c;
    }

private:
    void Arms(float x, float y, Colour& c, float& alpha, float soft) const {
        for (int side = 0; side < 2; ++side) {
            float arm = std::min(
                Capsule(x, y, shoulderX[side], shoulderY[side], elbowX[side], elbowY[side], 3.0f),
                Capsule(x, y, elbowX[side], elbowY[side], handX[side], handY[side], 3.0f));
            float hand = Painter::Circle(x, y, handX[side], handY[side], 6.0f);
            if (side == 1 && p.finger) {
                const float dx = handX[1] - elbowX[1], dy = handY[1] - elbowY[1];
                const float len = std::hypot(dx, dy);
                hand = std::min(hand, Capsule(x, y, handX[1], handY[1], handX[1] + dx / len * 8,
                                              handY[1] + dy / len * 8, 2.2f));
            }
            const float d = std::min(arm, hand);
            Over(c, alpha, kOutline, Painter::Fill(d - 1.3f, soft));
            Over(c, alpha, LeafLight.Lerp(kLeafDark, 0.35f), Painter::Fill(arm, soft));
            Over(c, alpha, LeafLight, Painter::Fill(hand, soft));
        }
    }

    void Face(float x, float y, Colour& c, float& alpha, float soft) const {
        // Blush.
        for (int side = -1; side <= 1; side += 2) {
            const float b = Ellipse(x, y, float(side) * 19, 34, 5.5f, 3.2f);
            Over(c, alpha, kBlush, p.blush * Painter::Fill(b, 2.0f));
        }
        // Eyes.
        for (int side = -1; side <= 1; side += 2) {
            const float ex = float(side) * 10.5f, ey = 47;
            if (p.happyEyes) {
                const float arc =
                    std::max(std::abs(Painter::Circle(x, y, ex, ey - 3, 5.5f)) - 1.3f, ey - 3 - y);
                Over(c, alpha, kOutline, Painter::Fill(arc, soft));
                continue;
            }
            const float wide = std::max(p.eyeOpen, 1.0f);
            const float open = std::min(p.eyeOpen, 1.0f);
            if (open < 0.2f) {
                const float lid = std::max(std::abs(Painter::Circle(x, y, ex, ey + 4, 6.5f)) - 1.2f,
                                           y - (ey + 1));
                Over(c, alpha, kOutline, Painter::Fill(lid, soft));
                continue;
            }
            const float rx = 6.3f * wide, ry = 7.8f * wide * open;
            const float white = Ellipse(x, y, ex, ey, rx, ry);
            Over(c, alpha, kOutline, Painter::Fill(white - 1.2f, soft));
            Over(c, alpha, Colour::Hex(0xFFFFFF), Painter::Fill(white, soft));
            const float px = ex + p.gazeX * 2.4f + float(side) * 0.3f,
                        py = ey - 0.5f + p.gazeY * 2.4f;
            const float pr = 4.3f * p.pupil;
            const float pupil =
                std::max(Ellipse(x, y, px, py, pr, pr * std::min(1.0f, open + 0.2f)), white + 0.6f);
            Over(c, alpha, Colour::Hex(0x0E2A2F), Painter::Fill(pupil, soft));
            const float glint = Painter::Circle(x, y, px + 1.4f, py + 1.8f, 1.3f * p.pupil);
            Over(c, alpha, Colour::Hex(0xFFFFFF), Painter::Fill(std::max(glint, white), soft));
        }
        // Mouth.
        const float mx = 0, my = 31;
        if (p.roundMouth) {
            const float o =
                Ellipse(x, y, mx, my - 1, 3 + 2.5f * p.mouthOpen, 3 + 3.5f * p.mouthOpen);
            Over(c, alpha, kOutline, Painter::Fill(o - 1.1f, soft));
            Over(c, alpha, kMouth, Painter::Fill(o, soft));
            return;
        }
        const float w = 5 + 6 * p.smile;
        if (p.mouthOpen < 0.1f) {
            const float arc = std::max(std::abs(Painter::Circle(x, y, mx, my + w * 0.8f, w)) - 1.1f,
                                       y - my - w * 0.35f);
            Over(c, alpha, kOutline, Painter::Fill(arc, soft));
            return;
        }
        // Open: a half moon, flat on top, deeper as it opens, with a tongue.
        const float h = 2 + 7 * p.mouthOpen;
        const float moon =
            std::max(Ellipse(x, y, mx, my + 1, w * (0.75f + 0.25f * p.mouthOpen), h), y - my - 1);
        Over(c, alpha, kOutline, Painter::Fill(moon - 1.1f, soft));
        Over(c, alpha, kMouth, Painter::Fill(moon, soft));
        const float tongue = std::max(Ellipse(x, y, mx + 1, my + 1 - h, w * 0.5f, h * 0.55f), moon);
        Over(c, alpha, kTongue, Painter::Fill(tongue, soft));
    }

    void Sparkles(float gx, float gy, Colour& c, float& alpha) const {
        // In cell units, so they stay put while the figure hops.
        static const float spots[4][3] = {
            {18, 128, 0.0f}, {104, 122, 0.3f}, {12, 82, 0.55f}, {110, 74, 0.8f}};
        for (const auto& s : spots) {
            const float phase = p.sparkle + s[2];
            const float size = 6.5f * std::abs(std::sin(phase * kPi));
            if (size < 0.5f)
                continue;
            const float d = Star(gx, gy, s[0], s[1], size);
            Over(c, alpha, Palette::PaleGold.Lerp(Palette::Cream, 0.4f), Painter::Fill(d, 0.6f));
        }
    }

    void Alarm(float x, float y, Colour& c, float& alpha, float soft) const {
        for (int k = -1; k <= 1; ++k) {
            const float a = float(k) * 0.55f;
            const float bx = std::sin(a), by = std::cos(a);
            const float d =
                Capsule(x, y, 4 + bx * 28, 92 + by * 28 - 18, 4 + bx * 36, 92 + by * 36 - 18, 1.5f);
            Over(c, alpha, kOutline, Painter::Fill(d, soft));
        }
    }

    Pose p;
    float pivotX, pivotY, ct, st;
    float shoulderX[2], shoulderY[2], elbowX[2], elbowY[2], handX[2], handY[2];
};

// One atlas cell: the figure over the rest quad's units (120 x 150 over 128 x 128 texels).
Image CharacterCell(int cell) {
    const Figure figure(PoseOf(cell));
    Image img(kCellTexels, kCellTexels, 4);
    Painter::PaintSmooth(
        img, [&](float u, float v) { return figure.Paint(u * kRest.W(), v * kRest.H()); }, 2);
    return img;
}

// The body's quad for one model frame: moved, squashed about its feet and tilted.
struct BodyPose {
    float dx = 0, dy = 0, sx = 1, sy = 1, tilt = 0;
};

Mesh BodyQuad(const BodyPose& b) {
    // The atlas cells are sampled half a texel inside so filtering never reaches the next one.
    const float inset = 0.5f / float(kCellTexels);
    const float px = (kRest.x0 + kRest.x1) / 2, py = kRest.y0;
    return Mesh::Quad(-kRest.W() / 2, 0, kRest.W() / 2, kRest.H(), inset, inset, 1 - inset,
                      1 - inset)
        .Scaled({b.sx, b.sy, 1})
        .RotatedZ(b.tilt)
        .Translated({px + b.dx, py + b.dy, 0});
}

// Hops across from `from` to `to` (x offsets) over t in [0, 1]: `hops` arcs of `height`,
// squashed as each one lands, leaning into the way it goes.
BodyPose Hopping(float t, float from, float to, int hops, float height, bool easeOut) {
    BodyPose b;
    const float travel = easeOut ? 1 - (1 - t) * (1 - t) : t * t;
    b.dx = from + (to - from) * travel;
    const float phase = t * float(hops);
    const float h = phase - std::floor(phase);
    b.dy = height * 4 * h * (1 - h);
    // Stretched in the air, squashed near the ground; plain at the start and the end, so
    // the clips join the standing quad.
    const float ground = 1 - Painter::SmoothStep(0.0f, 0.18f, std::min(h, 1 - h));
    const float settle =
        Painter::SmoothStep(0.0f, 0.06f, t) * Painter::SmoothStep(0.0f, 0.06f, 1 - t);
    b.sy = 1 + (0.08f * (1 - ground) - 0.1f * ground) * settle;
    b.sx = 2 - b.sy;
    b.tilt = (to > from ? -0.12f : 0.12f) * std::sin(t * kPi);
    return b;
}

BodyPose BodyAt(int f) {
    const float off = -kRest.x1 - 24;  // wholly left of the screen
    BodyPose b;
    if (f <= 47) {  // enter
        b = Hopping(float(f) / 47, off, 0, 3, 16, true);
    } else if (f >= 49 && f <= 96) {  // leave
        b = Hopping(float(f - 49) / 47, 0, off, 3, 14, false);
    } else if (f >= 97 && f <= 144) {  // enter for the level end: two big bounds
        b = Hopping(float(f - 97) / 47, off, 0, 2, 28, true);
    } else if (f >= 146 && f <= 193) {  // leave after the level end
        b = Hopping(std::min(float(f - 146) / 46, 1.0f), 0, off, 3, 18, false);
    } else if (f >= 194) {  // the gesture: two jumps with a lean and a sway
        const float t = float(f - 194) / 58;
        const float jumps = t * 2;
        const float h = jumps - std::floor(jumps);
        b.dy = 24 * 4 * h * (1 - h);
        const float ground = 1 - Painter::SmoothStep(0.0f, 0.2f, std::min(h, 1 - h));
        b.sy = 1 + 0.1f * (1 - ground) - 0.14f * ground * std::sin(t * kPi);
        b.sx = 2 - b.sy;
        b.tilt = 0.1f * std::sin(t * kTau);
        b.dx = 6 * std::sin(t * kPi * 3);  // a sway, so no two frames hang alike
    }
    return b;
}

// The speech bubble sits low, right of the guide, between it and the level's bars, so
// it never covers the board (the level cameras keep the board above it).
constexpr float kBubbleX0 = 120, kBubbleX1 = 464, kBubbleY0 = 16;
constexpr float BubbleHeight(uint32_t lines) {
    return 20 + 21 * float(lines);
}

// A rounded cream box with a short tail on its left, pointing at the guide. Painted in
// GUI units so the corners stay round whatever the box's proportions.
Image BubblePicture(uint32_t lines) {
    const float w = kBubbleX1 - kBubbleX0, h = BubbleHeight(lines);
    Image img(512, lines > 2 ? 128 : 64, 4);
    const float tail = 14, tipY = std::min(h - 10, 48.0f);
    Painter::PaintSmooth(img, [=](float u, float v) {
        const float x = u * w, y = v * h;
        const float radius = std::min(12.0f, h / 2 - 3);
        const float body = Painter::RoundedRect(x, y, (w + tail) / 2, h / 2, (w - tail) / 2 - 2,
                                                h / 2 - 2, radius);
        const float wedge = std::max({std::abs(y - tipY) - 0.55f * (x - 2), 2 - x, x - tail - 6});
        const float d = std::min(body, wedge);
        Colour c = Palette::Cream.Lerp(Colour::Hex(0xFFFDF2), v);
        c = c.Lerp(Palette::Bark, Painter::Fill(std::abs(d + 1.8f) - 1.1f, 0.7f));
        c.a = Painter::Fill(d, 0.7f) * 0.95f;
        return c;
    });
    return img;
}

}  // namespace

CONTENT_GENERATOR(menus_character) {
    auto& tree = ctx.tree;
    // Body: 253 frames. Enter from the left (0-47), stand (47-49), leave (49-96), enter
    // for the level end (97-144), stand (144-146), leave (146-192), gesture (194-252).
    // Standing frames hold the rest quad: the breathing is in the atlas.
    std::vector<Mesh> frames;
    for (int f = 0; f <= 252; ++f) {
        frames.push_back(BodyQuad(BodyAt(f)));
    }
    tree.AddModel(
        "ui\\menus\\character\\character.mlf", Mesh::ToFrames(frames, 24),
        ShaderData::StateSheet(T + "character_color.jpg", T + "character_alpha.jpg", 16, 16, 256));
    // Two painters, each on its own cells: every cell lands in its own slot, so the
    // atlas does not depend on which finishes first.
    std::vector<Image> cells(256);
    const auto paint = [&cells](int first, int end) {
        for (int e = first; e < end; ++e) {
            cells[std::size_t(e)] = CharacterCell(e);
        }
    };
    auto half = std::async(std::launch::async, paint, 128, 256);
    paint(0, 128);
    half.get();
    const Image atlas = Image::SpriteSheet(cells, 16, 16);
    tree.Add(T + "character_color.jpg", ImageWriter::Jpeg(atlas.WithoutAlpha()));
    tree.Add(T + "character_alpha.jpg", ImageWriter::Jpeg(atlas.Channel(3)));

    // Bubbles for one to four lines, 21 units per line.
    for (uint32_t n = 1; n <= 4; ++n) {
        const std::string tex = T + "bubble_" + std::to_string(n) + ".tga";
        tree.Add(tex, ImageWriter::Tga(BubblePicture(n)));
        tree.AddModel(
            "ui\\menus\\character\\text_size" + std::to_string(n) + ".mlf",
            QuadOf({kBubbleX0, kBubbleY0, kBubbleX1, kBubbleY0 + BubbleHeight(n)}).ToStatic(),
            ShaderData::Texture(tex, "", true));
    }
}
