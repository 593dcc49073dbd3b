#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshPlacement.h"
#include "engine/render/Model.h"
#include "engine/render/ModelBatch.h"
#include "engine/render/ObjectManager.h"
#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

// Creates models (from "VEMLF" files, as copies, empty for code to fill, or as boxes), keeps
// them, and once per frame prepares, culls, sorts and draws the active ones.
class ModelManager {
public:
    struct Statistics {
        unsigned totalPrimitives = 0;  // of the active models
        unsigned drawnPrimitives = 0;
        unsigned activeModels = 0;
        unsigned drawnModels = 0;
    };

    ModelManager(MessageManager* log, FileManager* fileManager, TimerManager* timers,
                 RenderSystem* renderSystem, CameraManager* cameraManager,
                 LightManager* lightManager, ShaderManager* shaderManager);
    virtual ~ModelManager();

    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // Any error gives a box from (-1, -1, -1) to (1, 1, 1) with the extra flags instead.
    // camera null: the default camera. The model is added to the list.
    Model* Load(const std::string& name, Camera* camera, std::uint32_t extraFlags);
    // The same without adding the model to the list; the caller owns it.
    Model* LoadUnlisted(const std::string& name, std::uint32_t extraFlags);
    // An independent copy sharing the source's Shader; added to the list.
    Model* Copy(const Model& source, Camera* camera, std::uint32_t extraFlags);
    // "self_made": buffers of the given sizes, the descriptor or the default one; added.
    Model* CreateEmpty(std::uint32_t flags, unsigned vertexCount, unsigned indexCount,
                       const ShaderDescriptor* descriptor, Camera* camera);
    // "box": 24 vertices and 36 indices; not added to the list.
    Model* CreateBox(const Vector3& min, const Vector3& max, Camera* camera,
                     std::uint32_t extraFlags);

    // Takes the model off the list and destroys it; models not held are ignored.
    void Remove(Model* model);

    // The frame's scene: prepare and cull the active models, sort, draw between BeginScene
    // and EndScene.
    void Render();

    const Statistics& GetStatistics() const { return statistics; }
    ObjectManager<Model>& GetModels() { return models; }
    const std::vector<Model*>& GetDrawList() const { return drawList; }
    const ModelServices& GetServices() const { return services; }

    // The drawing order: near-first models nearest first, then far-first models farthest
    // first; models with neither flag keep their place.
    static bool DrawsBefore(const Model& x, const Model& y);
    // A stable merge sort that only asks "x before y"; the relation is not a strict weak
    // ordering, so the standard sorts are not safe on it.
    static void SortForDrawing(std::vector<Model*>& list);
    // Within each run of depth-tested models: the opaque ones that write depth first, those
    // whose far side is nearest first, so that what they hide fails the depth test instead
    // of being filled and overdrawn (a large ground is centred under the board but reaches
    // far behind it). The rest of the run follows in its order; models
    // outside such runs (the GUI) keep their places.
    static void OpaqueFrontToBack(std::vector<Model*>& list);

private:
    // Draws a model, a flat sprite blended by source alpha only where its picture shows.
    void DrawTrimmed(Model* model);
    // A run of ModelBatch::Group: one model trimmed, several as one draw.
    void DrawRun(Model* const* run, std::size_t count);
    // Share of the screen the bounds of the run's models take, added up.
    float ScreenShare(Model* const* run, std::size_t count);
    // Layers below this share of the screen skip the cover pass.
    static constexpr float kSmallLayerShare = 0.01f;
    // Tells the backend whether every model of a run shows its picture at no more than a
    // texel per pixel (RenderSystem::SetBaseLevelOnly, see TexelDensity), and returns it.
    bool ChooseSampling(Model* const* run, std::size_t count);
    // TexelDensity::Of, kept from frame to frame while the model stays as it was.
    float DensityOf(const Model& model, PixelSize target);
    // The same for layer run r, worked out once a frame for both passes.
    void ChooseLayerSampling(std::size_t r);
    // One pass (RenderSystem::LayerPass) of layerRuns as layers.
    void DrawLayers(unsigned pass);
    Model* LoadModel(const std::string& name, Camera* camera, std::uint32_t extraFlags);
    Model* BuildFromFile(const std::string& name, Camera* camera, std::uint32_t extraFlags);
    ShaderUser* RegisterDefault() const;
    // Hands the file's animation data to the model, shared with the live models of the same
    // file when it is the same data.
    void ShareAnimationData(Model& model, ModelFile& data);

    // What the live models of each file share; files load on the loader thread too.
    struct SharedData {
        std::weak_ptr<const std::vector<FrameVertex>> frameVertices;
        std::weak_ptr<const std::vector<SkinVertex>> skinVertices;
        std::weak_ptr<const std::vector<float>> boneKeys;
    };
    std::map<std::string, SharedData> sharedData;
    std::mutex sharedDataMutex;
    // Files whose failure is logged already: a damaged pack is used again every frame.
    std::set<std::string> reportedFailures;
    std::mutex reportedFailuresMutex;

    ModelServices services;
    ObjectManager<Model> models;
    std::vector<Model*> drawList;
    Statistics statistics;
    ModelBatch batch;
    ModelBatch::Runs sceneRuns, layerRuns;
    // Per layer run, set by the cover pass: small enough to be drawn in the blended pass
    // alone.
    std::vector<unsigned char> layerAlone;
    std::vector<signed char> layerBaseLevel;  // per layer run: −1 not yet known
    // A density worked out before and what it was worked out for.
    struct DensityMemo {
        MeshPlacement placement;
        unsigned width = 0, height = 0;
        PixelSize target;
        float density = 0;
        unsigned lastFrame = 0;
        bool known = false;
    };
    static constexpr unsigned kMemoSweepFrames = 120;
    std::unordered_map<const Model*, DensityMemo> densityMemos;
    unsigned frameCount = 0;
};

}  // namespace VarnelEngine
