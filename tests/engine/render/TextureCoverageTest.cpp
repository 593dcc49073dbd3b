/*
 * Checks two pieces that work from picture content: TextureCoverage, which reduces a picture's
 * alpha to a grid of cells flagged empty, visible, partly opaque or wholly opaque and merges
 * flagged cells into rectangles, and LayerTrim::QuadsOf, which decides whether a mesh's triangles
 * are separate flat quads that each show their picture once. Pictures come from a small helper
 * that takes alpha from a callback, so each test can draw sharp bands and predict exactly which
 * cells fall into which class.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Image.h"
#include "engine/render/LayerTrim.h"
#include "engine/render/TextureCoverage.h"
#include "engine/render/gl/IndexBuffer_GL.h"
#include "engine/render/gl/VertexBuffer_GL.h"

using namespace VarnelEngine;

namespace {

// A picture whose alpha at (x, y) (rows as stored) comes from alpha(x, y).
Image Picture(unsigned w, unsigned h, const std::function<int(unsigned, unsigned)>& alpha,
              unsigned depth = 32) {
    // Colour bytes are fixed at mid grey, so only alpha varies between test pictures.
    Image image(nullptr);
    image.Create(w, h, nullptr, depth);
    const unsigned bytes = depth / 8;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            std::uint8_t* p = image.GetPixels() + (static_cast<std::size_t>(y) * w + x) * bytes;
            p[0] = p[1] = p[2] = 128;
            // A 24-bit picture has no alpha byte and never calls alpha, which is why a null
            // function can be passed for it.
            if (depth == 32) {
                p[3] = static_cast<std::uint8_t>(alpha(x, y));
            }
        }
    }
    return image;
}

// Sums rectangle areas in texture units, where the whole picture is 1; 9 full-height cell columns
// out of 16 give 9/16.
float Area(const std::vector<TextureCoverage::Rect>& rects) {
    float a = 0;
    for (const auto& r : rects) {
        a += (r.u1 - r.u0) * (r.v1 - r.v0);
    }
    return a;
}

}  // namespace

TEST(TextureCoverageTest, CellsKnowEmptyOpaqueAndEdgeWithAMargin) {
    // 256 x 256: columns 0..95 empty, 96..103 soft, 104..255 opaque; 16-texel cells.
    Image picture = Picture(256, 256, [](unsigned x, unsigned) {
        return x < 96 ? 0 : x < 104 ? 128 : 255;
    });
    auto coverage = TextureCoverage::Build(picture);
    ASSERT_TRUE(coverage);
    ASSERT_EQ(coverage->GetColumns(), 16u);
    ASSERT_EQ(coverage->GetRows(), 16u);
    // Alpha here depends on x alone, so every row matches and row 7 stands for all of them.
    auto cell = [&](unsigned c) { return coverage->GetCell(c, 7); };
    // Cell c spans texels 16c..16c+15; with an 8-texel margin, cell 4 (64..79) looks no further
    // than 87, short of the soft band at 96.
    EXPECT_EQ(cell(0), 0);
    EXPECT_EQ(cell(4), 0);  // ends 16 texels before the soft band: clear of its margin
    EXPECT_EQ(cell(5), TextureCoverage::kAnyVisible);  // empty itself, but filtering reaches in
    // Cell 6 (96..111) holds soft and opaque texels, and its margin reaches back to 88, which is
    // empty, so it is not all opaque.
    EXPECT_EQ(cell(6), TextureCoverage::kAnyVisible | TextureCoverage::kAnyOpaque);
    // Half a cell of margin: 112..127 reaches back to 104, where the opaque part begins.
    EXPECT_EQ(cell(7), TextureCoverage::kAnyVisible | TextureCoverage::kAnyOpaque |
                           TextureCoverage::kAllOpaque);
    EXPECT_EQ(cell(15), cell(7));

    // Runs merge down the rows: one rectangle per class here.
    auto solid = coverage->Runs(TextureCoverage::kAllOpaque, 0);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_FLOAT_EQ(solid[0].u0, 7.0f / 16);
    EXPECT_FLOAT_EQ(solid[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(solid[0].v0, 0.0f);
    EXPECT_FLOAT_EQ(solid[0].v1, 1.0f);
    // Visible cells are 5..15, eleven columns of full height; with all-opaque cells (7..15) taken
    // out, columns 5 and 6 remain, hence 2/16.
    EXPECT_FLOAT_EQ(Area(coverage->Runs(TextureCoverage::kAnyVisible, 0)), 11.0f / 16);
    EXPECT_FLOAT_EQ(Area(coverage->Runs(TextureCoverage::kAnyVisible, TextureCoverage::kAllOpaque)),
                    2.0f / 16);
    EXPECT_FLOAT_EQ(coverage->VisibleShare(), 11.0f / 16);
}

TEST(TextureCoverageTest, NoGridWithoutAlphaOrForASmallPicture) {
    EXPECT_FALSE(TextureCoverage::Build(Picture(256, 256, nullptr, 24)));
    // 32 texels across is too narrow for a grid, even though the picture has alpha.
    EXPECT_FALSE(TextureCoverage::Build(Picture(32, 256, [](unsigned, unsigned) { return 0; })));
    // A picture that is not a whole number of cells: the last cells end at the edge.
    auto odd = TextureCoverage::Build(Picture(200, 72, [](unsigned, unsigned) { return 255; }));
    ASSERT_TRUE(odd);
    auto all = odd->Runs(TextureCoverage::kAllOpaque, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(all[0].v1, 1.0f);
}

// A case passes when its four corners form a parallelogram and the picture runs along its sides
// without repeating; mirrored, rotated or partial mappings are accepted, tiling past 1, skewed
// shapes and uvs off the sides are not.
TEST(LayerTrimTest, FlatQuadsWithTheirPictureOnceAcross) {
    struct Case {
        const char* what;
        float xyz[4][3];
        float uv[4][2];
        bool quad;
    };
    const Case cases[] = {
        {"the GUI's quad",
         {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}},
         {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
         true},
        {"mirrored, part of the picture",
         {{0, 0, 2}, {4, 0, 2}, {4, 2, 2}, {0, 2, 2}},
         {{0.5f, 0}, {0, 0}, {0, 0.25f}, {0.5f, 0.25f}},
         true},
        {"lying on the ground, turned",
         {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {-1, 1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         true},
        {"picture turned a quarter",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
         true},
        {"tiled twice",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
         false},
        {"not a parallelogram",
         {{0, 0, 0}, {1, 0, 0}, {1.5f, 1, 0}, {0, 1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         false},
        {"picture not along the sides",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 0}, {1, 0}, {0.5f, 1}, {0, 1}},
         false},
    };
    for (const Case& c : cases) {
        VertexBuffer_GL vertices(nullptr, 0, false, 4);
        IndexBuffer_GL indices(nullptr, 0, 6);
        // Two triangles sharing the 0-2 edge, the usual split of a four-corner quad.
        const unsigned order[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned i = 0; i < 4; ++i) {
            vertices.SetPosition(i, {c.xyz[i][0], c.xyz[i][1], c.xyz[i][2]});
            vertices.SetNormal(i, {0, 0, 1});
            vertices.SetTexCoord(i, c.uv[i][0], c.uv[i][1]);
        }
        for (unsigned k = 0; k < 6; ++k) {
            indices.SetIndex(k, order[k]);
        }
        std::vector<LayerTrim::Quad> quads;
        EXPECT_EQ(LayerTrim::QuadsOf(vertices, indices, false, 6, quads), c.quad) << c.what;
        if (c.quad) {
            // The quad puts every corner's picture point back where the vertex is.
            for (unsigned i = 0; i < 4; ++i) {
                // At maps a picture point to a position on the quad; feeding each corner's uv back
                // must land on that corner within float rounding.
                Vector3 p = quads.at(0).At(c.uv[i][0], c.uv[i][1]);
                EXPECT_NEAR(p.x, c.xyz[i][0], 1e-5f) << c.what;
                EXPECT_NEAR(p.y, c.xyz[i][1], 1e-5f) << c.what;
                EXPECT_NEAR(p.z, c.xyz[i][2], 1e-5f) << c.what;
            }
        }
    }
}

TEST(LayerTrimTest, MeshesOfSeparateQuadsOnlyAndTheirWindingKept) {
    // Two quads side by side; the second wound the other way.
    VertexBuffer_GL vertices(nullptr, 0, false, 8);
    IndexBuffer_GL indices(nullptr, 0, 12);
    for (unsigned q = 0; q < 2; ++q) {
        const float x = 2.0f * q;
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned i = 0; i < 4; ++i) {
            vertices.SetPosition(4 * q + i, {x + corners[i][0], corners[i][1], 0});
            vertices.SetNormal(4 * q + i, {0, 0, 1});
            vertices.SetTexCoord(4 * q + i, corners[i][0], corners[i][1]);
        }
    }
    // The second quad lists its triangles in the opposite order (4,6,5 rather than 4,5,6), which
    // flips its facing to -1 while the quad is still found.
    const unsigned order[12] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6};
    for (unsigned k = 0; k < 12; ++k) {
        indices.SetIndex(k, order[k]);
    }
    std::vector<LayerTrim::Quad> quads;
    ASSERT_TRUE(LayerTrim::QuadsOf(vertices, indices, false, 12, quads));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].facing, 1.0f);
    EXPECT_EQ(quads[1].facing, -1.0f);
    // A triangle reaching into the other quad's vertices: not separate quads.
    indices.SetIndex(5, 4);
    EXPECT_FALSE(LayerTrim::QuadsOf(vertices, indices, false, 12, quads));
}
