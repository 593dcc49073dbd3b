/*
 * Checks the content library's geometry and picture builders against the conventions their output
 * relies on: GUI quads with texture v = 0 at their bottom edge, closed meshes wound
 * counter-clockwise with outward normals, tiling noise and signed shape fields from the painter,
 * animations sampled at both end poses, and sprite sheets filling cells from the top left. Each
 * test builds its own input and reads results back through ModelWriter::BoundsOf or pixel reads,
 * with no shared state.
 */
#include <gtest/gtest.h>

#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/Painter.h"

using namespace ContentTools;

TEST(Mesh, GuiQuadHasItsBottomAtVZero) {
    const Mesh q = Mesh::Quad(10, 20, 30, 60);
    for (const auto& v : q.vertices) {
        EXPECT_EQ(v.position.z, 0);
        // The edge at y = 20 gets v = 0 and the edge at x = 10 gets u = 0.
        EXPECT_EQ(v.v, v.position.y == 20 ? 0.0f : 1.0f);
        EXPECT_EQ(v.u, v.position.x == 10 ? 0.0f : 1.0f);
    }
    const Box b = ModelWriter::BoundsOf(q.vertices);
    EXPECT_EQ(b, (Box{{10, 20, 0}, {30, 60, 0}}));
}

TEST(Mesh, ClosedShapesHaveOutwardNormalsAndCounterClockwiseFronts) {
    const auto check = [](const Mesh& m, const Vec3& centre) {
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.vertices[m.indices[t]].position;
            const Vec3 b = m.vertices[m.indices[t + 1]].position;
            const Vec3 c = m.vertices[m.indices[t + 2]].position;
            // By the right-hand rule, (b - a) x (c - a) points toward the viewer for a
            // counter-clockwise triangle, so a positive dot with the centre-to-centroid vector
            // means the front faces out.
            const Vec3 face = (b - a).Cross(c - a);
            const Vec3 out = (a + b + c) * (1.0f / 3) - centre;
            EXPECT_GT(face.Dot(out), 0) << "triangle " << t / 3;
            EXPECT_GT(m.vertices[m.indices[t]].normal.Dot(out), 0) << "triangle " << t / 3;
        }
    };
    check(Mesh::Box({-1, -2, -3}, {1, 2, 3}), {0, 0, 0});
    // The prism runs from z = -5 to 0, so its centre is z = -2.5.
    check(Mesh::Prism(Mesh::Hexagon(25), -5, 0), {0, 0, -2.5f});
    const Mesh hex = Mesh::Prism(Mesh::Hexagon(25), -5, 0);
    const Box b = ModelWriter::BoundsOf(hex.vertices);
    EXPECT_NEAR(b.max.x, 25, 1e-4);
    // A hexagon of radius 25 with a corner on the x axis reaches x = 25 and y = 25 * sin 60
    // degrees, about 21.65.
    EXPECT_NEAR(b.max.y, 25 * 0.8660254f, 1e-4);
    EXPECT_EQ(b.max.z, 0);
}

TEST(Painter, NoiseTilesAndRepeats) {
    for (float u : {0.0f, 0.3f, 0.77f}) {
        // Shifting u or v by 1 gives the same value, so the noise repeats with period 1 in both.
        EXPECT_NEAR(Painter::Noise(u, 0.4f, 8, 3), Painter::Noise(u + 1, 0.4f, 8, 3), 1e-5);
        EXPECT_NEAR(Painter::Noise(u, 0.4f, 8, 3), Painter::Noise(u, 1.4f, 8, 3), 1e-5);
        const float n = Painter::Fractal(u, 0.2f, 4, 4, 9);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
    }
    EXPECT_NE(Painter::Noise(0.3f, 0.4f, 8, 3), Painter::Noise(0.3f, 0.4f, 8, 4));
    // Hexagon is negative at (0, 0) and zero at (1, 0); Circle is positive at (2, 0).
    EXPECT_LT(Painter::Hexagon(0, 0, 0, 0, 1), 0);
    EXPECT_NEAR(Painter::Hexagon(1, 0, 0, 0, 1), 0, 1e-5);
    EXPECT_GT(Painter::Circle(2, 0, 0, 0, 1), 0);
}

TEST(Mesh, AnimateSamplesFirstAndLastPose) {
    const ModelData m = Mesh::Animate(5, 25, ModelFlags::GuiAnimated, [](float t) {
        return Mesh::Quad(0, 0, 10 + 10 * Mesh::EaseInOut(t), 10);
    });
    ASSERT_EQ(m.frames.size(), 5u);
    // Five frames are sampled at t = 0, 0.25, 0.5, 0.75 and 1, so frame 0 spans to 10, frame 4 to
    // 20 and frame 2 to 15, which needs EaseInOut(0.5) = 0.5.
    EXPECT_FLOAT_EQ(ModelWriter::BoundsOf(m.frames[0]).max.x, 10);
    EXPECT_FLOAT_EQ(ModelWriter::BoundsOf(m.frames[2]).max.x, 15);
    EXPECT_FLOAT_EQ(ModelWriter::BoundsOf(m.frames[4]).max.x, 20);
    EXPECT_NO_THROW(ModelWriter::Write(m));
}

TEST(Image, SpriteSheetPutsCellZeroTopLeft) {
    std::vector<Image> cells;
    for (int e = 0; e < 3; ++e) {
        Image c(2, 2, 1);
        c.Fill({0, 0, 0, float(e + 1) / 4});
        cells.push_back(c);
    }
    const Image sheet = Image::SpriteSheet(cells, 2, 2);
    // Two by two cells of 2 by 2 pixels make a sheet 4 wide.
    ASSERT_EQ(sheet.Width(), 4u);
    // Row 0 is the bottom: cell 2 bottom-left, cells 0 and 1 on top.
    EXPECT_EQ(sheet.At(0, 3)[0], cells[0].At(0, 0)[0]);
    EXPECT_EQ(sheet.At(3, 3)[0], cells[1].At(0, 0)[0]);
    EXPECT_EQ(sheet.At(0, 0)[0], cells[2].At(0, 0)[0]);
    // The fourth slot has no cell and stays 0.
    EXPECT_EQ(sheet.At(3, 0)[0], 0);
    // A 1 by 2 grid has two slots for three cells.
    EXPECT_THROW(Image::SpriteSheet(cells, 1, 2), std::invalid_argument);
}
