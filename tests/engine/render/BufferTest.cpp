/*
 * Checks vertex and index buffers made by a null render system. It covers colour packing, vertex
 * layouts with and without colours or normals, layout-converting and exact copies, index width and
 * range tracking, and the write revision each buffer keeps. Buffers come from the system's factory
 * methods and are held in unique_ptr for the test's length. The revision test runs a table of
 * write actions and requires each one to raise the revision, while reads leave it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

TEST(VertexBufferTest, ColourConversionRules) {
    // The packed value holds alpha, red, green and blue from high byte to low; 0.5 becomes 0x80,
    // 1.2 is clamped to 0xFF and -0.1 to 0.
    EXPECT_EQ(VertexBuffer::ToArgb(Color(0.5f, 1.2f, -0.1f, 1)), 0xFF80FF00u);
    EXPECT_EQ(VertexBuffer::ToArgb(Color(0, 0, 1, 0)), 0x000000FFu);
    Color c = VertexBuffer::FromArgb(0x80FF4000u);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);
    EXPECT_NEAR(c.g, 64 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.b, 0.0f, 1e-6f);
}

TEST(VertexBufferTest, FactoriesSetWhiteAndConvertLayouts) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    std::unique_ptr<VertexBuffer> colored(rs->CreateVertexBuffer(7, true, 20));
    // 36 bytes = position 12 + normal 12 + colour 4 + two texture floats 8; the buffer without
    // colours below drops the colour's 4 bytes for 32.
    EXPECT_EQ(colored->GetStride(), 36u);
    // A fresh coloured buffer starts every vertex white.
    EXPECT_EQ(colored->GetColorArgb(19), 0xFFFFFFFFu);
    for (unsigned i = 0; i < 20; ++i) {
        colored->SetPosition(i, {float(i), 1, 2});
        colored->SetNormal(i, {0, 0, 1});
        colored->SetTexCoord(i, 0.25f * i, 0.5f);
        colored->SetColorArgb(i, 0xFF102030u + i);
    }

    // With usage 0 and no colours, positions, normals and texture pairs are carried over and the
    // colours are dropped.
    std::unique_ptr<VertexBuffer> plain(rs->CreateVertexBuffer(0, false, *colored));
    EXPECT_EQ(plain->GetStride(), 32u);
    EXPECT_EQ(plain->GetVertexCount(), 20u);
    for (unsigned i = 0; i < 20; ++i) {
        EXPECT_EQ(plain->GetPosition(i), Vector3(float(i), 1, 2));
        EXPECT_EQ(plain->GetNormal(i), Vector3(0, 0, 1));
        float u, v;
        plain->GetTexCoord(i, u, v);
        EXPECT_FLOAT_EQ(u, 0.25f * i);
        EXPECT_FLOAT_EQ(v, 0.5f);
    }
    // Back to colours: white, since the source has none.
    std::unique_ptr<VertexBuffer> again(rs->CreateVertexBuffer(0, true, *plain));
    EXPECT_EQ(again->GetColorArgb(5), 0xFFFFFFFFu);
    EXPECT_EQ(again->GetPosition(5), Vector3(5, 1, 2));
    // Both coloured: colours kept; the exact copy keeps usage and bytes.
    std::unique_ptr<VertexBuffer> keep(rs->CreateVertexBuffer(0, true, *colored));
    EXPECT_EQ(keep->GetColorArgb(3), 0xFF102033u);
    // The one-argument factory makes an exact copy, so the usage 7 and all 20 × 36 bytes match.
    std::unique_ptr<VertexBuffer> copy(rs->CreateVertexBuffer(*colored));
    EXPECT_EQ(copy->GetUsage(), 7u);
    EXPECT_EQ(0, std::memcmp(copy->GetData(), colored->GetData(), 20 * 36));

    colored->SetAllColors(Color(1, 0, 0, 1));
    EXPECT_EQ(colored->GetColorArgb(0), 0xFFFF0000u);
    EXPECT_FALSE(colored->IsLocked());
    plain->SetAllColors(Color(1, 0, 0, 1));  // no colours: nothing written
    EXPECT_EQ(plain->GetPosition(0), Vector3(0, 1, 2));
}

TEST(VertexBufferTest, WithoutNormalsTheOtherFieldsMoveUp) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    for (bool colours : {true, false}) {
        std::unique_ptr<VertexBuffer> b(rs->CreateVertexBuffer(0, colours, 3));
        b->DropNormals();
        EXPECT_FALSE(b->HasNormals());
        EXPECT_EQ(b->GetStride(), colours ? 24u : 20u);
        // Texture pairs follow the position and, when present, the colour: 12 + 4 = 16 with
        // colours, 12 without, giving strides of 24 and 20.
        EXPECT_EQ(b->GetTexCoordOffset(), colours ? 16u : 12u);
        for (unsigned i = 0; i < 3; ++i) {
            b->SetPosition(i, {float(i), 2, 3});
            b->SetNormal(i, {0, 0, 1});  // nowhere to go: nothing written
            b->SetColorArgb(i, 0xFF000010u + i);
            b->SetTexCoord(i, 0.5f * i, 1);
        }
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(b->GetPosition(i), Vector3(float(i), 2, 3));
            // Without normals the getter reads back a zero vector, and the colour getter gives 0
            // where there are no colours.
            EXPECT_EQ(b->GetNormal(i), Vector3(0, 0, 0));
            EXPECT_EQ(b->GetColorArgb(i), colours ? 0xFF000010u + i : 0u);
            float u = 0, v = 0;
            b->GetTexCoord(i, u, v);
            EXPECT_EQ(u, 0.5f * i);
            EXPECT_EQ(v, 1);
        }
        // The exact copy keeps the layout and the bytes.
        std::unique_ptr<VertexBuffer> copy(rs->CreateVertexBuffer(*b));
        EXPECT_FALSE(copy->HasNormals());
        ASSERT_EQ(copy->GetStride(), b->GetStride());
        // as_const picks the read-only GetData, which the revision test shows leaves the revision
        // alone.
        EXPECT_EQ(0, std::memcmp(copy->GetData(), std::as_const(*b).GetData(), 3 * b->GetStride()));
    }
}

TEST(IndexBufferTest, WidthRangeAndCopies) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    std::unique_ptr<IndexBuffer> narrow(rs->CreateIndexBuffer(0, 65535));
    // 65535 indices still fit in 16 bits; 65536 switch the buffer to 4-byte indices.
    std::unique_ptr<IndexBuffer> wide(rs->CreateIndexBuffer(0, 65536));
    EXPECT_FALSE(narrow->IsWide());
    EXPECT_EQ(narrow->GetIndexSize(), 2u);
    EXPECT_TRUE(wide->IsWide());
    EXPECT_EQ(wide->GetIndexSize(), 4u);
    EXPECT_TRUE(wide->IsRangeDirty());
    EXPECT_EQ(wide->GetMinIndex(), 0u);
    // The last slot of the wide buffer holds a value above 65535.
    wide->SetIndex(65535, 70000);
    EXPECT_EQ(wide->GetIndex(65535), 70000u);

    std::unique_ptr<IndexBuffer> ib(rs->CreateIndexBuffer(3, 3));
    ib->SetIndex(0, 7);
    ib->SetIndex(1, 3);
    ib->SetIndex(2, 9);
    ib->UpdateRange();
    EXPECT_EQ(ib->GetMinIndex(), 3u);
    // Indices 7, 3 and 9 give a minimum of 3 and a range of 9 - 3 + 1 = 7.
    EXPECT_EQ(ib->GetIndexRange(), 7u);
    EXPECT_FALSE(ib->IsRangeDirty());
    // Locking marks the range dirty again until UpdateRange runs.
    ib->Lock(0, 1);
    EXPECT_TRUE(ib->IsRangeDirty());
    ib->Unlock();
    ib->UpdateRange();

    // Passing a usage replaces it, while the indices and the computed range are copied.
    std::unique_ptr<IndexBuffer> withUsage(rs->CreateIndexBuffer(9, *ib));
    EXPECT_EQ(withUsage->GetUsage(), 9u);
    EXPECT_EQ(withUsage->GetIndex(2), 9u);
    EXPECT_EQ(withUsage->GetIndexRange(), 7u);
    std::unique_ptr<IndexBuffer> exact(rs->CreateIndexBuffer(*ib));
    EXPECT_EQ(exact->GetUsage(), 3u);

    // An empty buffer's range collapses to minimum 0 and range 0.
    ib->SetCount(0);
    ib->UpdateRange();
    EXPECT_EQ(ib->GetMinIndex(), 0u);
    EXPECT_EQ(ib->GetIndexRange(), 0u);
}

TEST(BufferRevisionTest, EveryWriteMovesTheRevisionAndNothingElseDoes) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    std::unique_ptr<VertexBuffer> vb(rs->CreateVertexBuffer(0, true, 4));
    std::unique_ptr<IndexBuffer> ib(rs->CreateIndexBuffer(0, 6));
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"position",
         [&] {
             vb->SetPosition(1, {1, 2, 3});
         }},
        {"normal",
         [&] {
             vb->SetNormal(1, {0, 1, 0});
         }},
        {"colour", [&] { vb->SetColorArgb(1, 0xFF102030u); }},
        {"texture pair", [&] { vb->SetTexCoord(1, 0.5f, 0.5f); }},
        {"all colours", [&] { vb->SetAllColors(Color(1, 0, 0, 1)); }},
        {"lock",
         [&] {
             static_cast<std::uint8_t*>(vb->Lock(0, 4))[0] = 1;
             vb->Unlock();
         }},
        {"writable bytes", [&] { vb->GetData()[0] = 2; }},
    };
    for (const auto& [what, write] : writes) {
        const std::uint64_t before = vb->Written().GetRevision();
        write();
        EXPECT_GT(vb->Written().GetRevision(), before) << what;
    }
    // Reads, and colours that are already there, leave it.
    const std::uint64_t kept = vb->Written().GetRevision();
    (void)vb->GetPosition(1);
    (void)std::as_const(*vb).GetData();
    // Setting the colours the buffer already holds writes nothing and keeps the revision.
    vb->SetAllColors(Color(1, 0, 0, 1));
    EXPECT_EQ(vb->Written().GetRevision(), kept);

    const std::uint64_t indices = ib->Written().GetRevision();
    ib->SetIndex(2, 3);
    EXPECT_GT(ib->Written().GetRevision(), indices);
    ib->Lock(0, 6);
    ib->Unlock();
    // Lock and Unlock count as a write even with no bytes changed, so the revision moves past the
    // step SetIndex already gave it.
    EXPECT_GT(ib->Written().GetRevision(), indices + 1);

    // Copies are buffers of their own.
    std::unique_ptr<VertexBuffer> copy(rs->CreateVertexBuffer(0, true, *vb));
    // Serials tell buffers apart: a copy gets its own, and a vertex buffer and an index buffer do
    // not share one.
    EXPECT_NE(copy->Written().GetSerial(), vb->Written().GetSerial());
    EXPECT_NE(ib->Written().GetSerial(), vb->Written().GetSerial());
}
