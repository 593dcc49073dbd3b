// The five butterfly colours stay apart for every player: the mean wing colour of each built
// texture against every other, in normal vision, under simulated colour-vision deficiencies
// (Machado, Oliveira and Fernandes 2009, full severity, in linear RGB) and in grayscale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// CIELAB coordinates: lightness L and the opponent axes a and b.
struct Lab {
    double L, a, b;
};

// sRGB decoding from an encoded channel in 0..1 to linear light; at or below 0.04045 the curve is
// a straight line of slope 1/12.92.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Converts linear sRGB to CIE XYZ with the D65 matrix, then to L*a*b* against the white (0.95047,
// 1, 1.08883); f takes the cube root above 216/24389 and the linear segment below it, so (1, 1, 1)
// gives L = 100 and a = b = 0.
Lab ToLab(const Rgb& linear) {
    const double x = 0.4124564 * linear[0] + 0.3575761 * linear[1] + 0.1804375 * linear[2];
    const double y = 0.2126729 * linear[0] + 0.7151522 * linear[1] + 0.0721750 * linear[2];
    const double z = 0.0193339 * linear[0] + 0.1191920 * linear[1] + 0.9503041 * linear[2];
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}
double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// CIEDE2000 with kL = kC = kH = 1.
double DeltaE2000(const Lab& p, const Lab& q) {
    // Chroma of each input, then g stretches the a axis for near-neutral colours: at zero mean
    // chroma g is 0.5, and at high chroma it tends to 0.
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        // Hue is undefined at zero chroma and is taken as 0.
        if (a == 0.0 && b == 0.0) {
            return 0.0;
        }
        const double h = Degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0.0;
    // With either chroma zero the hue difference stays 0; otherwise it is wrapped into -180..180,
    // so hues 350 and 10 differ by 20, not -340.
    if (cp1 * cp2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) {
            dh -= 360.0;
        } else if (dh < -180.0) {
            dh += 360.0;
        }
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));
    const double lMean = (p.L + q.L) / 2.0, cMean = (cp1 + cp2) / 2.0;
    double hMean = h1 + h2;
    // The mean hue goes the short way round: 350 and 10 average to 0, not 180; with a zero chroma
    // the plain sum is kept.
    if (cp1 * cp2 != 0.0) {
        if (std::abs(h1 - h2) > 180.0) {
            hMean += hMean < 360.0 ? 360.0 : -360.0;
        }
        hMean /= 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
        0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    // Weights for the lightness, chroma and hue terms; rT below couples the chroma and hue
    // differences around hue 275.
    const double sL =
        1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
    const double sC = 1.0 + 0.045 * cMean, sH = 1.0 + 0.015 * cMean * t;
    const double cMeanP7 = std::pow(cMean, 7.0);
    const double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    const double rT =
        -rC * std::sin(Radians(60.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0))));
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// Multiplies a linear RGB colour by a 3x3 matrix row by row and clamps each channel to 0..1, so
// simulated colours stay in range before the Lab conversion.
Rgb Apply(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    }
    return out;
}

// One viewing condition: a name for the printed table, a linear-RGB matrix, and the smallest
// CIEDE2000 difference any pair must keep under it.
struct Vision {
    const char* name;
    Matrix matrix;
    double minimum;
};

// The identity matrix stands for normal vision with a threshold of 20; the three deficiency
// matrices need 12.
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 20.0},
    {"deutan",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}},
     12.0},
    {"protan",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}},
     12.0},
    {"tritan",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}},
     12.0},
};
// Smallest L* gap between the unfiltered means of two butterflies, the grayscale check.
constexpr double kMinGreyStep = 10.0;
// Labels for butterfly textures 0 to 4 in index order, used only in the output and in failure
// messages.
const char* const kHues[5] = {"crimson", "amber", "green", "blue", "violet"};

}  // namespace

TEST(ButterflyColoursTest, MathMatchesPublishedPairs) {
    // Sharma, Wu and Dalal's CIEDE2000 test data, pairs 1, 7 and 17.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    const Lab white = ToLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-2);
}

TEST(ButterflyColoursTest, EveryPairStaysApartInEveryVision) {
    // The test is skipped when no built content directory exists.
    const fs::path built = DEWDROP_BUILT_DATA;
    if (!fs::is_directory(built)) {
        GTEST_SKIP() << "no built content at " << built;
    }
    VarnelEngine::MessageManager log{"", "", "test", false, false};
    VarnelEngine::FileManager files("Data", &log, built.parent_path().string());
    // Mean wing colour in linear RGB: opaque texels off the body stripe.
    std::array<Rgb, 5> means{};
    for (int k = 0; k < 5; ++k) {
        const std::string base =
            "data\\game_objects\\butterfly\\textures\\butterfly_" + std::to_string(k);
        VarnelEngine::Image colour(&log), alpha(&log);
        ASSERT_TRUE(colour.Load(files, base + ".jpg", &log)) << base;
        ASSERT_TRUE(alpha.Load(files, base + "_alpha.jpg", &log)) << base;
        // The separate alpha texture is merged in first, so p[3] below holds its opacity.
        colour.ApplyOpacity(alpha);
        double sum[3] = {0, 0, 0}, count = 0;
        const unsigned w = colour.GetWidth();
        for (unsigned y = 0; y < colour.GetHeight(); ++y) {
            for (unsigned x = 0; x < w; ++x) {
                const std::uint8_t* p = colour.PixelAt(x, y);
                // Leaves out translucent texels and the body stripe: |2x - w| < w/8 means within
                // w/16 of the centre, so for w = 256 columns 113 to 143 are skipped.
                if (p[3] < 128 || std::abs(int(2 * x) - int(w)) < int(w / 8)) {
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    // Channels are averaged in linear light, not as encoded bytes.
                    sum[i] += ToLinear(p[i] / 255.0);
                }
                ++count;
            }
        }
        ASSERT_GT(count, 0) << base;
        means[k] = {sum[0] / count, sum[1] / count, sum[2] / count};
    }
    std::printf("%-16s", "pair");
    for (const Vision& v : kVisions) {
        std::printf(" %8s", v.name);
    }
    std::printf(" %8s\n", "grey dL");
    // Each of the ten unordered pairs i < j is checked once.
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            std::printf("%-16s", (std::string(kHues[i]) + "-" + kHues[j]).c_str());
            for (const Vision& v : kVisions) {
                const double e =
                    DeltaE2000(ToLab(Apply(v.matrix, means[i])), ToLab(Apply(v.matrix, means[j])));
                std::printf(" %8.1f", e);
                EXPECT_GE(e, v.minimum) << kHues[i] << "-" << kHues[j] << " " << v.name;
            }
            // The grayscale step uses the L* of the untransformed means.
            const double dL = std::abs(ToLab(means[i]).L - ToLab(means[j]).L);
            std::printf(" %8.1f\n", dL);
            EXPECT_GE(dL, kMinGreyStep) << kHues[i] << "-" << kHues[j] << " grey";
        }
    }
    for (int k = 0; k < 5; ++k) {
        const Lab lab = ToLab(means[k]);
        std::printf("%-8s mean L* %5.1f a* %6.1f b* %6.1f\n", kHues[k], lab.L, lab.a, lab.b);
    }
}
