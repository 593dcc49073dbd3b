#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/TexelDensity.h"
#include "engine/render/gl/IndexBuffer_GL.h"
#include "engine/render/gl/VertexBuffer_GL.h"

using namespace VarnelEngine;

namespace {

// A 200 × 100 unit quad showing u 0..u1, v 0..v1 of its picture, as a list of two triangles;
// clip space spans 800 × 600 units, so a 1024 × 768 target draws 1.28 pixels per unit.
struct Quad {
    VertexBuffer_GL vertices{nullptr, 0, false, 4};
    IndexBuffer_GL indices{nullptr, 0, 6};
    Matrix4 toClip = Matrix4::Scaling({2.0f / 800, 2.0f / 600, 1});

    Quad(float u1, float v1) {
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned i = 0; i < 4; ++i) {
            vertices.SetPosition(i, {-100 + 200 * corners[i][0], -50 + 100 * corners[i][1], 0});
            vertices.SetTexCoord(i, u1 * corners[i][0], v1 * corners[i][1]);
        }
        const unsigned order[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned k = 0; k < 6; ++k) {
            indices.SetIndex(k, order[k]);
        }
    }
    float Density(PixelSize target, unsigned triangles = 2) const {
        return TexelDensity::Of(vertices, indices, false, triangles, 256, 128, toClip, target);
    }
};

}  // namespace

TEST(TexelDensityTest, TexelsPerPixelAlongTheDensestScreenAxis) {
    const struct {
        float u1, v1;
        PixelSize target;
        float texels;
        const char* what;
    } cases[] = {
        {1, 1, {1024, 768}, 1.0f, "256 texels over 256 pixels"},
        {1, 1, {800, 600}, 1.28f, "at the picture's own scale: more texels than pixels"},
        {1, 1, {2048, 1536}, 0.5f, "twice as large"},
        {1, 4, {1024, 768}, 4.0f, "the picture repeated four times upwards"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Quad(c.u1, c.v1).Density(c.target), c.texels, 1e-4f) << c.what;
    }
    // Turned on the screen: the same texels per pixel along its own edges, more along the
    // screen's axes for a picture stretched unevenly.
    Quad turned(1, 2);
    turned.toClip = turned.toClip * Matrix4::RotationZ(0.7f);
    EXPECT_NEAR(turned.Density({1024, 768}), std::hypot(2 * std::cos(0.7f), std::sin(0.7f)), 1e-3f);
}

TEST(TexelDensityTest, UnknownBehindTheEyeOrPastTheVerticesAndFlatTrianglesIgnored) {
    Quad behind(1, 1);
    behind.toClip[15] = -1;
    EXPECT_TRUE(std::isinf(behind.Density({1024, 768})));
    Quad past(1, 1);
    past.indices.SetIndex(5, 4);
    EXPECT_TRUE(std::isinf(past.Density({1024, 768})));
    EXPECT_TRUE(std::isinf(past.Density({1024, 768}, 3)));  // more indices than it has
    // A triangle folded onto a line draws nothing: the other one decides.
    Quad folded(1, 1);
    folded.indices.SetIndex(2, 1);
    EXPECT_NEAR(folded.Density({2048, 1536}), 0.5f, 1e-4f);
}
