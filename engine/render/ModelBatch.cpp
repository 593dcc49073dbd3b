/*
 * Merges models that share drawing state into runs drawn by one indexed call. Group reorders a
 * slice of the draw list into runs. Only models with the same StateKey are tried as partners, and
 * a candidate moves forward only if its screen area misses every model it jumps over, unless both
 * are order-free. Cover finds these areas and memoises them per model. Draw passes a run to Find,
 * which keeps one Merged buffer per model sequence and calls Merge only when the run's key
 * changed. Merge bakes the world matrices into copied vertices. NextFrame must run once per frame
 * to age the memos and retire unused runs.
 */
#include "engine/render/ModelBatch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/LayerTrim.h"
#include "engine/render/MeshPlacement.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUser.h"

namespace VarnelEngine {

using namespace ModelFlags;

namespace {

// The flags that set drawing states; the rest only steer preparing and sorting.
constexpr std::uint32_t kStateFlags =
    kLighting | kDepthTest | kDepthBiased | kCullCW | kCullCCW | kTwoPasses | kNoDepthWrite;

// How many models a run may leave behind before it stops looking for partners.
constexpr std::size_t kMaxPassed = 256;

// Models with more vertices count as covering the whole screen rather than being walked.
constexpr unsigned kMaxBoundedVertices = 16384;

// Indices within the buffer's vertices and enough of them: otherwise the model is drawn on
// its own, where the render system reports the fault.
bool Fits(const Model& model) {
    IndexBuffer& indices = *model.indexBuffer;
    // GetMinIndex and GetIndexRange below are current only after UpdateRange.
    if (indices.IsRangeDirty()) {
        indices.UpdateRange();
    }
    // For example, 4 triangles need 6 indices as a strip and 12 as a list.
    const unsigned needed = model.strip ? model.primitiveCount + 2 : model.primitiveCount * 3;
    // With a minimum index of 10 and a range of 20, the buffer must hold at least 30 vertices.
    return model.primitiveCount != 0 && needed <= indices.GetCount() &&
           indices.GetMinIndex() + indices.GetIndexRange() <= model.vertexBuffer->GetVertexCount();
}

Texture2D* StageTexture(const ShaderUser& user, unsigned stage) {
    const Shader* shader = user.GetShader();
    // The texture of the stage's current frame is compared, so two users of one animated texture
    // match only while they show the same frame.
    return shader ? shader->GetTexture(stage, user.stages[stage].currentFrame) : nullptr;
}

bool SameMatrix(const ShaderDescriptor::Stage& s, const ShaderDescriptor::Stage& t) {
    return s.scaleU == t.scaleU && s.scaleV == t.scaleV && s.offsetU == t.offsetU &&
           s.offsetV == t.offsetV;
}

bool SameMaterial(const ShaderUser& x, const ShaderUser& y) {
    // Bit 0 of the user's flags gates the blend factors: they are compared only when it is set.
    if ((x.flags & 1) != (y.flags & 1) || x.stageCount != y.stageCount) {
        return false;
    }
    if ((x.flags & 1) && (x.srcBlend != y.srcBlend || x.dstBlend != y.dstBlend)) {
        return false;
    }
    // Texture matrices that a run bakes into its coordinates may differ.
    const bool baked = ModelBatch::BakesTextureMatrix(x) && ModelBatch::BakesTextureMatrix(y);
    for (unsigned j = 0; j < x.stageCount; ++j) {
        const ShaderDescriptor::Stage& s = x.stages[j];
        const ShaderDescriptor::Stage& t = y.stages[j];
        // The texture, stage flag bit 0 and both address modes must agree. Scale and offset matter
        // only when the run cannot bake them.
        if (StageTexture(x, j) != StageTexture(y, j) || (s.stageFlags & 1) != (t.stageFlags & 1) ||
            s.addressU != t.addressU || s.addressV != t.addressV || (!baked && !SameMatrix(s, t))) {
            return false;
        }
    }
    return true;
}

float ReadFloat(const std::uint8_t* p) {
    float value;
    // memcpy reads a float from any byte offset without alignment or aliasing trouble.
    std::memcpy(&value, p, sizeof value);
    return value;
}

void WriteVector(std::uint8_t* p, const Vector3& v) {
    std::memcpy(p, &v.x, 4);
    std::memcpy(p + 4, &v.y, 4);
    std::memcpy(p + 8, &v.z, 4);
}

Vector3 ReadVector(const std::uint8_t* p) {
    return {ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8)};
}

}  // namespace

ModelBatch::ModelBatch(RenderSystem* renderSystem) : renderSystem(renderSystem) {}

ModelBatch::~ModelBatch() = default;

// A model with a second shader user or a trim draws alone, as does one whose indices Fits rejects.
bool ModelBatch::Shareable(const Model& model) {
    // Two cull passes over a run draw every back face before any front face; only opaque
    // models with depth writes come out the same.
    // A trimmed sprite or layer draws only the cells of its picture that show.
    return model.IsDrawable() && !model.secondShaderUser &&
           (!(model.GetFlags() & kTwoPasses) || OrderFree(model)) && Fits(model) &&
           !LayerTrim::Applies(model);
}

bool ModelBatch::SameState(const Model& a, const Model& b) {
    // XOR leaves the bits where the flags differ, so any difference among the state bits keeps the
    // models apart.
    return a.camera == b.camera && ((a.GetFlags() ^ b.GetFlags()) & kStateFlags) == 0 &&
           a.vertexBuffer->HasColors() == b.vertexBuffer->HasColors() &&
           SameMaterial(*a.shaderUser, *b.shaderUser);
}

bool ModelBatch::CanShare(const Model& a, const Model& b) {
    return Shareable(a) && Shareable(b) && SameState(a, b);
}

std::size_t ModelBatch::StateKey(const Model& model) {
    const ShaderUser& user = *model.shaderUser;
    // The key hashes only part of what SameState compares. Equal states therefore always give
    // equal keys, but equal keys still need SameState.
    std::size_t key = std::hash<const void*>()(model.camera);
    auto mix = [&key](std::size_t v) {
        // This is the usual hash-combine step: the odd constant and the shifts spread each value
        // over all bits of key.
        key ^= v + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    };
    mix(model.GetFlags() & kStateFlags);
    mix(model.vertexBuffer->HasColors());
    mix(user.flags & 1);
    mix(user.stageCount);
    for (unsigned j = 0; j < user.stageCount; ++j) {
        mix(std::hash<const void*>()(StageTexture(user, j)));
    }
    return key;
}

bool ModelBatch::BakesTextureMatrix(const ShaderUser& user) {
    // Every stage must share stage 0's scale and offset. A single stage always bakes, and no
    // stages never does.
    for (unsigned j = 1; j < user.stageCount; ++j) {
        if (!SameMatrix(user.stages[j], user.stages[0])) {
            return false;
        }
    }
    return user.stageCount != 0;
}

bool ModelBatch::OrderFree(const Model& model) {
    // Depth-tested, depth-writing models without bit 0 in their shader flags come out the same in
    // any order, because the depth test decides what shows.
    return (model.GetFlags() & kDepthTest) && !(model.GetFlags() & kNoDepthWrite) &&
           model.shaderUser && !(model.shaderUser->flags & 1);
}

void ModelBatch::ScreenArea::SetWhole() {
    // The whole clip square, -1 to 1 on both axes, with every grid cell set.
    minX = minY = -1;
    maxX = maxY = 1;
    rows.fill(~std::uint64_t(0));
}

void ModelBatch::ScreenArea::SetEmpty() {
    // Inverted bounds let the first AddBox set them, and an empty area fails every bounds test in
    // Overlaps.
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    rows.fill(0);
}

namespace {
int GridCell(float ndc) {
    // NDC -1 maps to cell 0 and +1 to kGrid, which the clamp pulls back to the last cell. Points
    // off screen land in the edge cells.
    const int cell = static_cast<int>((ndc + 1) * 0.5f * ModelBatch::ScreenArea::kGrid);
    return std::clamp(cell, 0, ModelBatch::ScreenArea::kGrid - 1);
}
}  // namespace

void ModelBatch::ScreenArea::AddBox(float x0, float y0, float x1, float y1) {
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
    maxX = std::max(maxX, x1);
    maxY = std::max(maxY, y1);
    const int c0 = GridCell(x0), c1 = GridCell(x1);
    // This sets columns c0 to c1 inclusive. For 2 and 4, (1 << 5) - 1 = 0b11111, masked by ~0b11,
    // gives 0b11100. Column 63 is handled apart because shifting 64 bits by 64 is undefined.
    const std::uint64_t bits = (c1 == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (c1 + 1)) - 1) &
                               ~((std::uint64_t(1) << c0) - 1);
    for (int r = GridCell(y0), last = GridCell(y1); r <= last; ++r) {
        rows[r] |= bits;
    }
}

bool ModelBatch::ScreenArea::Overlaps(const ScreenArea& o) const {
    // The exact bounds reject most pairs cheaply. The grid is then walked only over rows both
    // areas span, where a shared bit means both cover that cell.
    if (minX > o.maxX || o.minX > maxX || minY > o.maxY || o.minY > maxY) {
        return false;
    }
    for (int r = GridCell(std::max(minY, o.minY)), last = GridCell(std::min(maxY, o.maxY));
         r <= last; ++r) {
        if (rows[r] & o.rows[r]) {
            return true;
        }
    }
    return false;
}

void ModelBatch::Cover(const Model& model, ScreenArea& area) {
    // Anything that cannot be measured covers the whole screen, so its area overlaps every other.
    if (!model.camera || !model.indexBuffer || !model.vertexBuffer) {
        area.SetWhole();
        return;
    }
    IndexBuffer& indices = *model.indexBuffer;
    if (indices.IsRangeDirty()) {
        indices.UpdateRange();
    }
    // Most models stay where they were from frame to frame: their area is kept.
    const MeshPlacement placement = MeshPlacement::Of(model);
    // Memos are keyed by the model's address and stamped with the frame even on a hit, so the
    // sweep in NextFrame keeps them.
    CoverMemo& memo = coverMemos[&model];
    memo.lastFrame = frame;
    if (memo.known && memo.placement == placement) {
        area = memo.area;
        return;
    }
    Measure(model, placement.toClip, area);
    memo.placement = placement;
    memo.area = area;
    memo.known = true;
}

void ModelBatch::Measure(const Model& model, const Matrix4& toClip, ScreenArea& area) {
    const IndexBuffer& indices = *model.indexBuffer;
    const VertexBuffer& vertices = *model.vertexBuffer;
    const unsigned first = indices.GetMinIndex();
    const unsigned range = indices.GetIndexRange();
    const unsigned indexCount = model.strip ? model.primitiveCount + 2 : model.primitiveCount * 3;
    // With too many vertices, an index range past the buffer or too few indices, the area is taken
    // as the whole screen rather than measured.
    if (range > kMaxBoundedVertices || first + range > vertices.GetVertexCount() ||
        model.primitiveCount == 0 || indexCount > indices.GetCount()) {
        area.SetWhole();
        return;
    }
    screenScratch.resize(std::size_t(range) * 2);
    for (unsigned i = 0; i < range; ++i) {
        // Each vertex of the index range is projected once, and triangles then look up their
        // corners by index minus first.
        const Vector4 clip = toClip.Transform(Vector4(vertices.GetPosition(first + i), 1));
        // A vertex at or behind the eye, or a NaN w, fails this test. Its projection would flip,
        // so the whole screen is taken.
        if (!(clip.w > 1e-6f)) {
            area.SetWhole();
            return;
        }
        screenScratch[2 * i] = clip.x / clip.w;
        screenScratch[2 * i + 1] = clip.y / clip.w;
    }
    // A pixel's worth of margin: triangles that meet at an edge may share its pixels.
    const float margin = 0.004f;
    // The margin of 0.004 is one pixel when 500 pixels span the 2 units of NDC.
    area.SetEmpty();
    const unsigned triangles = model.primitiveCount;
    for (unsigned t = 0; t < triangles; ++t) {
        // Strip triangle t uses indices t to t+2 and list triangle t uses 3t to 3t+2; winding does
        // not matter for a box.
        const unsigned k = model.strip ? t : 3 * t;
        const float* p[3];
        for (unsigned c = 0; c < 3; ++c) {
            p[c] = &screenScratch[std::size_t(indices.GetIndex(k + c) - first) * 2];
        }
        // Each triangle adds its own box, so an L-shaped mesh leaves its empty corner cells clear.
        area.AddBox(std::min({p[0][0], p[1][0], p[2][0]}) - margin,
                    std::min({p[0][1], p[1][1], p[2][1]}) - margin,
                    std::max({p[0][0], p[1][0], p[2][0]}) + margin,
                    std::max({p[0][1], p[1][1], p[2][1]}) + margin);
    }
}

const ModelBatch::ScreenArea& ModelBatch::AreaOf(const Model& model, std::size_t i) {
    // Areas are measured lazily, only for models a candidate test actually compares.
    if (!areaKnown[i]) {
        Cover(model, areas[i]);
        areaKnown[i] = 1;
    }
    return areas[i];
}

void ModelBatch::Group(const std::vector<Model*>& models, std::size_t first, std::size_t end,
                       bool flatLayers, Runs& runs) {
    runs.order.clear();
    // starts begins at 0 and gains the end of each run, so run r spans order from starts[r] up to
    // starts[r + 1].
    runs.starts.assign(1, 0);
    end = std::min(end, models.size());
    if (first >= end) {
        return;
    }
    const std::size_t n = end - first;
    constexpr std::size_t kNone = ~std::size_t(0);
    taken.assign(n, 0);
    areaKnown.assign(n, 0);
    areas.resize(n);
    shareable.resize(n);
    orderFree.resize(n);
    nextSame.assign(n, kNone);
    // Each model links to the next one with the same key: only those are tried as partners.
    lastOfKey.clear();
    // Walking backwards, lastOfKey holds the nearest later model with the same key, so each
    // nextSame chain runs forward in drawing order. The last model of each key keeps kNone.
    for (std::size_t i = n; i-- > 0;) {
        const Model& model = *models[first + i];
        shareable[i] = Shareable(model);
        // With flat layers no model counts as order-free, so every model jumped over is tested for
        // overlap.
        orderFree[i] = !flatLayers && OrderFree(model);
        if (shareable[i]) {
            auto [slot, fresh] = lastOfKey.try_emplace(StateKey(model), i);
            if (!fresh) {
                nextSame[i] = slot->second;
                slot->second = i;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (taken[i]) {
            continue;
        }
        Model* head = models[first + i];
        runs.order.push_back(head);
        taken[i] = 1;
        passed.clear();
        members.assign(1, i);
        // For a head with bit 0 set in its shader flags, in flat layers, the run's members must
        // not overlap one another either.
        const bool apart = flatLayers && shareable[i] && (head->shaderUser->flags & 1);
        // Models between the run's last look and the candidate stay in place: the candidate
        // moves ahead of them.
        std::size_t scanned = i + 1;
        bool blocked = false;
        for (std::size_t j = nextSame[i]; j != kNone && !blocked; j = nextSame[j]) {
            if (taken[j]) {
                continue;
            }
            // Untaken models between the previous candidate and this one join passed, because the
            // candidate would be drawn before them.
            for (; scanned < j; ++scanned) {
                if (!taken[scanned]) {
                    passed.push_back(scanned);
                }
            }
            scanned = j + 1;
            Model* candidate = models[first + j];
            bool join = SameState(*head, *candidate) &&
                        (!flatLayers || candidate->overlapsItself == head->overlapsItself);
            for (std::size_t k = 0; join && k < passed.size(); ++k) {
                const std::size_t other = passed[k];
                // Overlap matters unless both models are order-free.
                if (!(orderFree[j] && orderFree[other]) &&
                    AreaOf(*models[first + other], other).Overlaps(AreaOf(*candidate, j))) {
                    join = false;
                }
            }
            for (std::size_t k = 0; join && apart && k < members.size(); ++k) {
                if (AreaOf(*models[first + members[k]], members[k])
                        .Overlaps(AreaOf(*candidate, j))) {
                    join = false;
                }
            }
            if (join) {
                runs.order.push_back(candidate);
                taken[j] = 1;
                members.push_back(j);
            } else {
                // A rejected candidate stays behind as well, so later candidates must not overlap
                // it.
                passed.push_back(j);
            }
            // More than 256 passed models end the search, which bounds the overlap tests each
            // candidate costs.
            blocked = passed.size() > kMaxPassed;
        }
        // A model with no partner, or one that is not shareable, ends up as a run of one.
        runs.starts.push_back(runs.order.size());
    }
}

void ModelBatch::Reserve(Merged& into, bool colors, bool normals, std::size_t vertexCount,
                         std::size_t indexCount) {
    std::unique_ptr<VertexBuffer>& buffer = into.vertices;
    if (!buffer || buffer->HasColors() != colors || buffer->HasNormals() != normals ||
        buffer->GetVertexCount() < vertexCount) {
        // Grown by doubling; another layout alone keeps the size, or a run handed between
        // layouts would double it each time.
        std::size_t size = buffer ? buffer->GetVertexCount() : 0;
        // With 100 vertices held and 150 needed, the buffer grows to 200. With another layout and
        // 80 needed, it stays at 100, and the floor is 64.
        size = std::max({vertexCount, size < vertexCount ? size * 2 : size, std::size_t(64)});
        buffer.reset(renderSystem->CreateVertexBuffer(0, colors, static_cast<unsigned>(size)));
        if (!normals) {
            buffer->DropNormals();
        }
    }
    // 16-bit indices reach only the first 65536 vertices.
    if (vertexCount > IndexBuffer::kWideThreshold) {
        indexCount = std::max<std::size_t>(indexCount, IndexBuffer::kWideThreshold);
    }
    std::unique_ptr<IndexBuffer>& indices = into.indices;
    if (!indices || indices->GetCapacity() < indexCount) {
        std::size_t size = indices ? indices->GetCapacity() : 0;
        // Index capacity doubles as well, with a floor of 192.
        size = std::max({indexCount, size * 2, std::size_t(192)});
        indices.reset(renderSystem->CreateIndexBuffer(0, static_cast<unsigned>(size)));
    }
}

void ModelBatch::KeyOf(const Model& model, bool bake, std::vector<std::uint64_t>& key) {
    // Floats enter by bit pattern, so the key compares exactly, like MeshPlacement.
    auto word = [](float f) { return std::uint64_t(std::bit_cast<std::uint32_t>(f)); };
    const Matrix4 world = model.GetDrawWorld();
    for (int i = 0; i < 16; ++i) {
        key.push_back(word(world.Data()[i]));
    }
    key.push_back(model.vertexBuffer->Written().GetSerial());
    key.push_back(model.vertexBuffer->Written().GetRevision());
    key.push_back(model.indexBuffer->Written().GetSerial());
    key.push_back(model.indexBuffer->Written().GetRevision());
    key.push_back(model.primitiveCount);
    // Lighting is in the key because Merge transforms normals only for lit models.
    key.push_back((model.strip ? 1u : 0u) | ((model.GetFlags() & kLighting) ? 2u : 0u));
    if (bake) {
        // Baked coordinates depend on stage 0's scale and offset, so these join the key.
        const ShaderDescriptor::Stage& stage = model.shaderUser->stages[0];
        key.insert(key.end(), {word(stage.scaleU), word(stage.scaleV), word(stage.offsetU),
                               word(stage.offsetV)});
    }
}

void ModelBatch::NextFrame() {
    ++frame;
    // Models gone or out of sight for a while give their areas up.
    if (frame % kMemoSweepFrames == 0) {
        std::erase_if(coverMemos,
                      [this](const auto& entry) { return entry.second.lastFrame + 1 < frame; });
    }
    for (std::size_t i = 0; i < merged.size();) {
        // Runs used neither this frame nor the last move to spare. The last run fills the gap, so
        // merged keeps no order.
        if (merged[i]->lastFrame + 1 < frame) {
            spare.push_back(std::move(merged[i]));
            merged[i] = std::move(merged.back());
            merged.pop_back();
        } else {
            ++i;
        }
    }
    // As many spares as runs drawn is plenty.
    if (spare.size() > merged.size()) {
        spare.resize(merged.size());
    }
    lastMerged = nullptr;
}

const ModelBatch::Merged* ModelBatch::Find(Model* const* models, std::size_t count) {
    // Every member agrees with the head here, because SameMaterial demands equal texture matrices
    // unless both bake.
    const bool bake = BakesTextureMatrix(*models[0]->shaderUser);
    keyScratch.clear();
    for (std::size_t m = 0; m < count; ++m) {
        // Merging copies each model's range of vertices.
        if (models[m]->indexBuffer->IsRangeDirty()) {
            models[m]->indexBuffer->UpdateRange();
        }
        KeyOf(*models[m], bake, keyScratch);
    }
    Merged* slot = nullptr;
    for (const std::unique_ptr<Merged>& candidate : merged) {
        // A run is found by the same models in the same order, and its key then decides whether it
        // must be merged again.
        if (std::equal(candidate->models.begin(), candidate->models.end(), models,
                       models + count) &&
            candidate->models.size() == count) {
            slot = candidate.get();
            break;
        }
    }
    if (!slot) {
        if (spare.empty()) {
            merged.push_back(std::make_unique<Merged>());
        } else {
            // A spare run of the same vertex layout keeps its buffer.
            const bool colors = models[0]->vertexBuffer->HasColors();
            const bool normals = (models[0]->GetFlags() & kLighting) != 0;
            // The most recently spared run with the same layout is taken. Without one, the last
            // spare is reused and Reserve rebuilds its buffer.
            auto fits = std::find_if(spare.rbegin(), spare.rend(), [&](const auto& s) {
                return s->vertices && s->vertices->HasColors() == colors &&
                       s->vertices->HasNormals() == normals;
            });
            // prev(fits.base()) is the element fits points at.
            auto taken = fits != spare.rend() ? std::prev(fits.base()) : spare.end() - 1;
            merged.push_back(std::move(*taken));
            spare.erase(taken);
        }
        slot = merged.back().get();
        slot->models.assign(models, models + count);
    } else if (slot->key == keyScratch) {
        slot->lastFrame = frame;
        return slot->triangles != 0 ? slot : nullptr;
    }
    slot->lastFrame = frame;
    slot->key = keyScratch;
    ++mergeCount;
    return Merge(models, count, *slot) ? slot : nullptr;
}

bool ModelBatch::Merge(Model* const* models, std::size_t count, Merged& into) {
    std::size_t vertexTotal = 0, indexTotal = 0;
    for (std::size_t m = 0; m < count; ++m) {
        // Each model brings its index range of vertices. Indices are counted as a list, which also
        // bounds a strip's count because degenerate triangles are dropped.
        vertexTotal += models[m]->indexBuffer->GetIndexRange();
        indexTotal += std::size_t(models[m]->primitiveCount) * 3;
    }
    // A run drawn without lighting needs no normals: fewer bytes to hand to the driver
    // every frame the run moves.
    const bool runLit = (models[0]->GetFlags() & kLighting) != 0;
    Reserve(into, models[0]->vertexBuffer->HasColors(), runLit, vertexTotal, indexTotal);
    VertexBuffer* vertices = into.vertices.get();
    IndexBuffer* indices = into.indices.get();
    const unsigned stride = vertices->GetStride();
    const unsigned texCoords = vertices->GetTexCoordOffset();
    const bool bake = BakesTextureMatrix(*models[0]->shaderUser);
    // to walks the locked bytes model after model; each model's block is copied first and then
    // transformed in place.
    std::uint8_t* to = static_cast<std::uint8_t*>(vertices->Lock(0, unsigned(vertexTotal)));
    indexScratch.clear();
    unsigned base = 0;
    for (std::size_t m = 0; m < count; ++m) {
        const Model& model = *models[m];
        const IndexBuffer& source = *model.indexBuffer;
        const VertexBuffer& from = *model.vertexBuffer;
        const unsigned first = source.GetMinIndex(), range = source.GetIndexRange();
        const Matrix4 world = model.GetDrawWorld();
        const bool lit = (model.GetFlags() & kLighting) != 0;
        // Normals go with the inverse transpose; GL_NORMALIZE rescales them as before.
        const Matrix4 normals = lit ? world.Inverse().Transposed() : Matrix4();
        // The one set of coordinates goes through the texture matrix all stages share.
        const ShaderDescriptor::Stage* matrix = bake ? &model.shaderUser->stages[0] : nullptr;
        // A bake with identity scale and offset is skipped.
        if (matrix && matrix->scaleU == 1 && matrix->scaleV == 1 && matrix->offsetU == 0 &&
            matrix->offsetV == 0) {
            matrix = nullptr;
        }
        const std::uint8_t* read = from.GetData() + std::size_t(first) * from.GetStride();
        // Equal strides are copied straight; otherwise the source has normals that the unlit run
        // drops.
        if (from.GetStride() == stride) {
            std::memcpy(to, read, std::size_t(range) * stride);
        } else {
            // Without the normals: the position, then colour and coordinates together.
            const unsigned rest = stride - 12, restFrom = from.GetColorOffset();
            // The source's colour and coordinates must lie together, from the colour offset to the
            // end of the vertex.
            for (unsigned v = 0; v < range; ++v, read += from.GetStride()) {
                std::memcpy(to + std::size_t(v) * stride, read, 12);
                std::memcpy(to + std::size_t(v) * stride + 12, read + restFrom, rest);
            }
        }
        for (unsigned v = 0; v < range; ++v, to += stride) {
            // Positions, and normals of lit models, are rewritten in world space, so the run draws
            // with an identity world matrix.
            WriteVector(to, world.TransformPoint(ReadVector(to)));
            if (lit) {
                std::uint8_t* normal = to + VertexBuffer::kNormalOffset;
                WriteVector(normal, normals.TransformVector(ReadVector(normal)));
            }
            if (matrix) {
                std::uint8_t* uv = to + texCoords;
                const float u = ReadFloat(uv) * matrix->scaleU + matrix->offsetU;
                const float w = ReadFloat(uv + 4) * matrix->scaleV + matrix->offsetV;
                std::memcpy(uv, &u, 4);
                std::memcpy(uv + 4, &w, 4);
            }
        }
        // Unsigned wrap-around does the subtraction. With base 0 and first 10, index 12 becomes 2;
        // with base 30 and first 10, index 10 becomes 30.
        const unsigned rebase = base - first;
        if (model.strip) {
            // Every odd triangle of a strip turns the other way; a list keeps the winding.
            for (unsigned t = 0; t < model.primitiveCount; ++t) {
                unsigned a = source.GetIndex(t), b = source.GetIndex(t + 1);
                const unsigned c = source.GetIndex(t + 2);
                // Swapping the first two corners of odd triangles gives every triangle the winding
                // a list needs.
                if (t & 1) {
                    std::swap(a, b);
                }
                // Degenerate triangles, which join strips, draw nothing and are dropped.
                if (a == b || b == c || a == c) {
                    continue;
                }
                indexScratch.insert(indexScratch.end(), {a + rebase, b + rebase, c + rebase});
            }
        } else {
            const unsigned n = model.primitiveCount * 3;
            for (unsigned k = 0; k < n; ++k) {
                indexScratch.push_back(source.GetIndex(k) + rebase);
            }
        }
        base += range;
    }
    vertices->Unlock();
    const auto written = static_cast<unsigned>(indexScratch.size());
    // Indices are written only when they differ from what the buffer holds, which spares an upload
    // when only vertices moved.
    bool same = indices->GetCount() == written;
    for (unsigned k = 0; same && k < written; ++k) {
        same = indices->GetIndex(k) == indexScratch[k];
    }
    if (!same) {
        indices->Lock(0, written);
        for (unsigned k = 0; k < written; ++k) {
            indices->SetIndex(k, indexScratch[k]);
        }
        indices->Unlock();
        indices->SetCount(written);
    }
    // A run left without triangles counts as failed, so Find returns null.
    into.triangles = written / 3;
    return into.triangles != 0;
}

void ModelBatch::Draw(Model* const* models, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count == 1) {
        // A single model draws with its own buffers and world matrix; merging would only copy
        // them.
        models[0]->Draw();
        return;
    }
    const Merged* run = Find(models, count);
    if (!run) {
        return;
    }
    lastMerged = run;
    const Model& head = *models[0];
    unsigned passes[2];
    // The vertices already hold the draw world, so the head's states are applied with an identity
    // matrix.
    const unsigned passCount = head.ApplyDrawStates(Matrix4(), passes);
    for (unsigned p = 0; p < passCount; ++p) {
        renderSystem->SetCullMode(passes[p]);
        head.shaderUser->Apply();
        if (BakesTextureMatrix(*head.shaderUser)) {
            for (unsigned j = 0; j < head.shaderUser->stageCount; ++j) {
                // Baked coordinates must not pass through a texture matrix again, so each stage's
                // matrix is reset to scale 1 and offset 0.
                renderSystem->SetTextureMatrix(j, 1, 1, 0, 0);
            }
        }
        renderSystem->DrawIndexedPrimitive(false, *run->indices, *run->vertices, run->triangles);
    }
}

}  // namespace VarnelEngine
