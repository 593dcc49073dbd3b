#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/IndexBuffer.h"
#include "engine/render/MeshPlacement.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

class Model;
class RenderSystem;
class ShaderUser;

// Draws runs of models that share every drawing state as one draw: their vertices moved to
// world space on the CPU into a buffer reused from run to run, their triangles as one list.
// Each draw costs the driver far more than the few vertices of a cell or a butterfly.
class ModelBatch {
public:
    // Where a model's triangles fall on the screen: their bounds in normalised device
    // coordinates and the cells of a grid over the screen that their bounds touch.
    struct ScreenArea {
        static constexpr int kGrid = 64;
        float minX = -1, minY = -1, maxX = 1, maxY = 1;
        std::array<std::uint64_t, kGrid> rows{};

        void SetWhole();
        void SetEmpty();
        void AddBox(float x0, float y0, float x1, float y1);
        bool Overlaps(const ScreenArea& o) const;
    };

    explicit ModelBatch(RenderSystem* renderSystem);
    ~ModelBatch();

    ModelBatch(const ModelBatch&) = delete;
    ModelBatch& operator=(const ModelBatch&) = delete;

    // Both drawable and drawn with the same camera, lighting, depth and cull states, vertex
    // layout and material (blending, textures, filters, addressing, texture matrices).
    static bool CanShare(const Model& a, const Model& b);
    // Drawable, with valid indices, and without what is never merged: a second shader, two
    // cull passes of a blended model.
    static bool Shareable(const Model& model);
    // The states of CanShare, for shareable models.
    static bool SameState(const Model& a, const Model& b);
    // Equal for models of the same state (a hash of most of it).
    static std::size_t StateKey(const Model& model);
    // Whether every stage applies the same texture matrix to the one set of coordinates: a
    // run then bakes each model's matrix into its merged coordinates, and models that
    // differ only in it (places in one atlas) share a draw.
    static bool BakesTextureMatrix(const ShaderUser& user);
    // Opaque, depth-tested and writing depth: its place among such models does not change
    // the picture (save for equal depths).
    static bool OrderFree(const Model& model);
    // The area of the model's drawn triangles; the whole screen when a vertex lies behind
    // the eye, the model has no camera or too many vertices to be worth walking.
    void Cover(const Model& model, ScreenArea& area);

    // Runs of models, each drawn as one, in drawing order.
    class Runs {
    public:
        std::size_t GetCount() const { return starts.empty() ? 0 : starts.size() - 1; }
        Model* const* GetModels(std::size_t run) const { return &order[starts[run]]; }
        std::size_t GetSize(std::size_t run) const { return starts[run + 1] - starts[run]; }

    private:
        friend class ModelBatch;
        std::vector<Model*> order;
        std::vector<std::size_t> starts;
    };

    // Splits models[first, end) (in drawing order) into runs. A model joins an earlier run
    // only when it shares its state and may move ahead of every model it passes: both
    // order-free, or apart on the screen. flatLayers: the runs become layers of one depth
    // each (ModelManager::DrawLayers), so nothing is order-free, the models of a run agree
    // on overlapsItself, and those of a blended run lie apart from one another.
    void Group(const std::vector<Model*>& models, std::size_t first, std::size_t end,
               bool flatLayers, Runs& runs);

    // Draws the models, which share their state, as one; a single model as it draws itself.
    void Draw(Model* const* models, std::size_t count);
    // Once per frame, before the frame's draws: merged runs the last frame did not draw are
    // let go.
    void NextFrame();

    // The merged buffers of the last Draw of more than one model (for tests).
    const VertexBuffer* GetVertices() const {
        return lastMerged ? lastMerged->vertices.get() : nullptr;
    }
    const IndexBuffer* GetIndices() const {
        return lastMerged ? lastMerged->indices.get() : nullptr;
    }
    // Draws of more than one model that merged their models anew (for tests).
    unsigned GetMergeCount() const { return mergeCount; }

private:
    // A run merged before, kept while it is drawn: when none of its models moved or changed,
    // its buffers are drawn again as they are, and a backend that keeps copies of buffers
    // need not copy them again.
    struct Merged {
        std::vector<const Model*> models;
        std::vector<std::uint64_t> key;  // what merging read of them (KeyOf)
        std::unique_ptr<VertexBuffer> vertices;
        std::unique_ptr<IndexBuffer> indices;
        unsigned triangles = 0;
        unsigned lastFrame = 0;
    };
    // Everything Merge reads of a model, in words.
    static void KeyOf(const Model& model, bool bake, std::vector<std::uint64_t>& key);
    // The run's merged buffers, merged again when anything they came from changed; null when
    // nothing is left to draw.
    const Merged* Find(Model* const* models, std::size_t count);
    // Fills the buffers; false when nothing is left to draw.
    bool Merge(Model* const* models, std::size_t count, Merged& into);
    // An area worked out before and the placement it was worked out for.
    struct CoverMemo {
        MeshPlacement placement;
        ScreenArea area;
        unsigned lastFrame = 0;
        bool known = false;
    };
    static constexpr unsigned kMemoSweepFrames = 120;
    // Cover's walk over the triangles.
    void Measure(const Model& model, const Matrix4& toClip, ScreenArea& area);
    // The area of the model at local place i of the grouped range, worked out once.
    const ScreenArea& AreaOf(const Model& model, std::size_t i);
    void Reserve(Merged& into, bool colors, bool normals, std::size_t vertexCount,
                 std::size_t indexCount);

    RenderSystem* renderSystem;
    std::vector<std::unique_ptr<Merged>> merged;
    // Runs let go, kept for their buffers: runs change members from frame to frame, and new
    // buffers each time would each need a new copy in the driver.
    std::vector<std::unique_ptr<Merged>> spare;
    const Merged* lastMerged = nullptr;
    std::vector<std::uint64_t> keyScratch;
    // A run's merged indices before they are written: a run whose models move but keep
    // their triangles leaves its index buffer, and the copy the driver holds, as it was.
    std::vector<unsigned> indexScratch;
    unsigned frame = 0;
    unsigned mergeCount = 0;
    std::vector<unsigned> stripScratch;
    // Group's working state, kept to spare allocations every frame.
    std::vector<ScreenArea> areas;
    std::vector<unsigned char> areaKnown;
    std::vector<float> screenScratch;
    std::vector<unsigned char> taken;
    std::vector<std::size_t> passed;
    std::vector<std::size_t> members;
    std::vector<unsigned char> shareable;
    std::vector<unsigned char> orderFree;
    std::vector<std::size_t> nextSame;
    std::unordered_map<std::size_t, std::size_t> lastOfKey;
    std::unordered_map<const Model*, CoverMemo> coverMemos;
};

}  // namespace VarnelEngine
