/*
 * Builds models from files, as copies, as empty buffers or as boxes, and once per frame prepares
 * the active ones, orders them and draws them. Load and LoadUnlisted go through LoadModel to
 * BuildFromFile, and any Error other than FatalError turns into a fallback box. A file's animation
 * arrays are shared between live models through weak pointers held in a per-name map under a
 * mutex. Render gathers the active models that have a draw count, sorts them with DrawsBefore,
 * puts opaque depth-tested models front to back, and splits trailing non-depth-tested models off
 * as layers. Both parts are grouped into runs by batch and drawn in scene and layer passes, with
 * texel densities remembered across frames.
 */
#include "engine/render/ModelManager.h"

#include <algorithm>
#include <memory>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LayerTrim.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TexelDensity.h"
#include "engine/render/Texture2D.h"

namespace VarnelEngine {

using namespace ModelFlags;

ModelManager::ModelManager(MessageManager* log, FileManager* fileManager, TimerManager* timers,
                           RenderSystem* renderSystem, CameraManager* cameraManager,
                           LightManager* lightManager, ShaderManager* shaderManager)
    : batch(renderSystem) {
    // All seven pointers are stored as given; of them only log is tested for null here, in
    // BuildFromFile.
    services.log = log;
    services.fileManager = fileManager;
    services.timers = timers;
    services.renderSystem = renderSystem;
    services.cameraManager = cameraManager;
    services.lightManager = lightManager;
    services.shaderManager = shaderManager;
}

ModelManager::~ModelManager() = default;

ShaderUser* ModelManager::RegisterDefault() const {
    return services.shaderManager->Register(ShaderDescriptor());
}

Model* ModelManager::Load(const std::string& name, Camera* camera, std::uint32_t extraFlags) {
    Model* model = LoadModel(name, camera, extraFlags);
    // The model is added even when it is the fallback box, because CreateBox never adds what it
    // makes.
    models.Add(model);
    return model;
}

Model* ModelManager::LoadUnlisted(const std::string& name, std::uint32_t extraFlags) {
    // With a null camera BuildFromFile picks the default camera. The model is not in models, so
    // Render never draws it unless the caller adds it.
    return LoadModel(name, nullptr, extraFlags);
}

Model* ModelManager::LoadModel(const std::string& name, Camera* camera, std::uint32_t extraFlags) {
    try {
        return BuildFromFile(name, camera, extraFlags);
    } catch (const FatalError&) {
        // Caught before Error so that a FatalError, if it is one, is rethrown rather than replaced
        // by a box.
        throw;
    } catch (const Error&) {
        // Any other Error, including the one BuildFromFile throws after a file failure, gives a
        // cube of side 2 centred on the origin with the same camera and flags.
        return CreateBox({-1, -1, -1}, {1, 1, 1}, camera, extraFlags);
    }
}

Model* ModelManager::BuildFromFile(const std::string& name, Camera* camera,
                                   std::uint32_t extraFlags) {
    ModelFile data;
    try {
        auto file = services.fileManager->OpenBinary(FileManager::MakeDataPath(name), false, true);
        data = ModelFile::Read(*file, name);
    } catch (const FileError& e) {
        // Files load on the loader thread too, so the set is read and written under its own mutex.
        std::lock_guard lock(reportedFailuresMutex);
        // The name is lowercased, so "Tree" and "tree" count as one file. insert(...).second is
        // true only the first time, so each file is logged once, and only when a log exists.
        if (services.log && reportedFailures.insert(ToLower(name)).second) {
            services.log->Error(e.text);
        }
        // Rethrown as a plain Error so that LoadModel gives a box instead.
        throw Error(e.text);
    }

    auto model = std::make_unique<Model>(services, name);
    std::uint32_t flags = data.flags | extraFlags;
    // Extra animation bits cannot conjure data the file does not hold.
    switch (data.layout) {
        case ModelFile::Layout::kStatic:
            // Example: a static file loaded with kAnimated in extraFlags loses that bit here.
            flags &= ~kAnimated;
            break;
        case ModelFile::Layout::kFrames:
            flags &= ~kSkeletal;
            break;
        case ModelFile::Layout::kSkinned:
            flags &= ~kFrameAnimation;
            break;
    }
    // A layout mask can leave flags at 0, and then kVertexUsage is the only bit set.
    if (flags == 0) {
        flags = kVertexUsage;
    }
    model->flags = flags;
    model->strip = !(flags & kTriangleList);

    RenderSystem* rs = services.renderSystem;
    const auto indexCount = static_cast<unsigned>(data.indices.size());
    // A model whose flags lack kTriangleList is a strip. Example: 12 indices give
    // PrimitivesFor(true, 12) primitives later.
    model->indexBuffer.reset(rs->CreateIndexBuffer(flags & kIndexUsage, indexCount));
    model->indexBuffer->Lock(0, indexCount);
    for (unsigned i = 0; i < indexCount; ++i) {
        model->indexBuffer->SetIndex(i, data.indices[i]);
    }
    model->indexBuffer->Unlock();

    VertexBuffer* vb = rs->CreateVertexBuffer(flags & kVertexUsage, (flags & kVertexColors) != 0,
                                              data.vertexCount);
    model->vertexBuffer.reset(vb);
    vb->Lock(0, data.vertexCount);
    // Static vertices, the first frame of a frame model, or the texture pairs of a skin.
    for (unsigned i = 0; i < data.vertexCount; ++i) {
        const FrameVertex& v = data.vertices[i];
        vb->SetPosition(i, v.position);
        vb->SetNormal(i, v.normal);
        vb->SetTexCoord(i, v.u, v.v);
    }
    vb->Unlock();

    if (data.layout == ModelFile::Layout::kFrames) {
        model->frameBoxes = data.boxes;
    } else if (data.layout == ModelFile::Layout::kSkinned) {
        model->skeleton = std::make_unique<Skeleton>(static_cast<std::uint16_t>(data.bones.size()));
        model->skeleton->GetBones() = std::move(data.bones);
    }
    // Must come after the vertex loop, because for frame models it may move data.vertices into the
    // shared vector.
    ShareAnimationData(*model, data);
    // Requires the file to hold at least one box; the first is the model's box, whatever the
    // layout.
    model->box = data.boxes.front();

    model->animation = std::make_unique<AnimationControl>(data.frameCount, services.timers);
    model->animation->speed = data.framesPerSecond;
    // The surface file is named like the model, with its extension set to srf.
    model->shaderUser = services.shaderManager->Load(FileManager::SetExtension("srf", name));

    model->camera = camera ? camera : services.cameraManager->GetDefaultCamera();
    model->primitiveCount = Model::PrimitivesFor(model->strip, indexCount);
    // Render puts a model in its draw list only while drawCount is nonzero.
    model->drawCount = 0;
    // Ownership passes to the caller: Load adds the model to models, while the caller of
    // LoadUnlisted keeps it.
    return model.release();
}

namespace {

// Empty data gives null. If the slot still points to a live vector equal element by element, that
// vector is returned and data is left unmoved, so two loads of one file hold one copy. Otherwise
// data is moved into a new shared vector that replaces the slot. Once every model holding it is
// gone, the weak slot expires and the next load makes a fresh copy.
template <typename T>
std::shared_ptr<const std::vector<T>> Share(std::weak_ptr<const std::vector<T>>& slot,
                                            std::vector<T>& data) {
    if (data.empty()) {
        return nullptr;
    }
    if (auto kept = slot.lock(); kept && *kept == data) {
        return kept;
    }
    auto made = std::make_shared<const std::vector<T>>(std::move(data));
    slot = made;
    return made;
}

}  // namespace

void ModelManager::ShareAnimationData(Model& model, ModelFile& data) {
    const bool frames = data.layout == ModelFile::Layout::kFrames;
    const bool skinned = data.layout == ModelFile::Layout::kSkinned;
    if (!frames && !skinned) {
        return;
    }
    std::lock_guard lock(sharedDataMutex);
    // The key is the lowercased model name. Entries are created on first use and are not erased
    // here; only their weak pointers expire.
    SharedData& shared = sharedData[ToLower(model.name)];
    if (frames) {
        model.frameVertices = Share(shared.frameVertices, data.vertices);
    } else {
        model.skinVertices = Share(shared.skinVertices, data.skinVertices);
        model.boneKeys = Share(shared.boneKeys, data.boneKeys);
    }
}

Model* ModelManager::Copy(const Model& source, Camera* camera, std::uint32_t extraFlags) {
    auto model = std::make_unique<Model>(services, source.name);
    // Unlike BuildFromFile, no layout mask is applied, so the source's flags plus extraFlags are
    // kept as they are.
    std::uint32_t flags = source.flags | extraFlags;
    if (flags == 0) {
        flags = kVertexUsage;
    }
    model->flags = flags;
    RenderSystem* rs = services.renderSystem;
    if (source.vertexBuffer) {
        model->vertexBuffer.reset(rs->CreateVertexBuffer(
            flags & kVertexUsage, (flags & kVertexColors) != 0, *source.vertexBuffer));
    }
    if (source.indexBuffer) {
        model->indexBuffer.reset(rs->CreateIndexBuffer(flags & kIndexUsage, *source.indexBuffer));
    }
    // A source without an animation control gets a one-frame control.
    model->animation = source.animation ? std::make_unique<AnimationControl>(*source.animation)
                                        : std::make_unique<AnimationControl>(1, services.timers);
    if (source.skeleton) {
        model->skeleton = std::make_unique<Skeleton>(*source.skeleton);
    }
    // These are shared pointers, so the copy and the source go on sharing one set of animation
    // arrays.
    model->boneKeys = source.boneKeys;
    model->frameVertices = source.frameVertices;
    model->skinVertices = source.skinVertices;
    model->frameBoxes = source.frameBoxes;
    model->box = source.box;
    model->world = source.world;
    model->secondMatrix = source.secondMatrix;
    model->depthBias = source.depthBias;
    model->strip = source.strip;
    model->animateVertices = source.animateVertices;
    model->keepDescriptor = source.keepDescriptor;
    if (source.privateDescriptor) {
        model->privateDescriptor = std::make_unique<ShaderDescriptor>(*source.privateDescriptor);
    }
    // Each copy registers its own shader users made from the source's, or the default user when
    // the source has none.
    model->shaderUser = source.shaderUser ? services.shaderManager->Register(*source.shaderUser)
                                          : RegisterDefault();
    if (source.secondShaderUser) {
        model->secondShaderUser = services.shaderManager->Register(*source.secondShaderUser);
    }
    model->camera = camera ? camera : source.camera;
    model->primitiveCount = source.primitiveCount;
    model->viewDepth = source.viewDepth;
    // The model is released only after every field is set; the list then owns it.
    Model* result = model.release();
    models.Add(result);
    return result;
}

Model* ModelManager::CreateEmpty(std::uint32_t flags, unsigned vertexCount, unsigned indexCount,
                                 const ShaderDescriptor* descriptor, Camera* camera) {
    auto model = std::make_unique<Model>(services, "self_made");
    // flags is taken as given, not OR'ed with anything, and 0 becomes kVertexUsage as in the other
    // builders.
    if (flags == 0) {
        flags = kVertexUsage;
    }
    model->flags = flags;
    model->strip = !(flags & kTriangleList);
    RenderSystem* rs = services.renderSystem;
    model->vertexBuffer.reset(
        rs->CreateVertexBuffer(flags & kVertexUsage, (flags & kVertexColors) != 0, vertexCount));
    model->indexBuffer.reset(rs->CreateIndexBuffer(flags & kIndexUsage, indexCount));
    model->animation = std::make_unique<AnimationControl>(1, services.timers);
    model->shaderUser =
        descriptor ? services.shaderManager->Register(*descriptor) : RegisterDefault();
    // A near-zero box at the origin; it stays that way until the caller sets a box.
    model->box = BoundingBox({-0.0001f, -0.0001f, -0.0001f}, {0.0001f, 0.0001f, 0.0001f});
    model->camera = camera ? camera : services.cameraManager->GetDefaultCamera();
    // The count comes from the full index count even though the buffers are still unfilled.
    model->primitiveCount = Model::PrimitivesFor(model->strip, indexCount);
    Model* result = model.release();
    models.Add(result);
    return result;
}

Model* ModelManager::CreateBox(const Vector3& min, const Vector3& max, Camera* camera,
                               std::uint32_t extraFlags) {
    auto model = std::make_unique<Model>(services, "box");
    model->flags =
        kActive | kCullCW | kNearFirst | kDepthTest | kLighting | kTriangleList | kStatic;
    // Strip is worked out after SetFlags, so extraFlags can change the triangle-list choice.
    model->SetFlags(extraFlags);
    model->strip = !(model->flags & kTriangleList);

    // Four corners per face, counter-clockwise seen from outside, with the face normal.
    struct Face {
        Vector3 normal;
        Vector3 corners[4];
    };
    const Vector3 a = min, b = max;
    // Each face has its own four corners, so the box has 24 vertices rather than 8, and every
    // vertex carries the flat normal of its face.
    const Face faces[6] = {
        {{1, 0, 0}, {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}},
        {{-1, 0, 0}, {{a.x, b.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 1, 0}, {{b.x, b.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}}},
        {{0, -1, 0}, {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}},
        {{0, 0, 1}, {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 0, -1}, {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z}}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    const std::uint32_t flags = model->flags;
    RenderSystem* rs = services.renderSystem;
    VertexBuffer* vb =
        rs->CreateVertexBuffer(flags & kVertexUsage, (flags & kVertexColors) != 0, 24);
    model->vertexBuffer.reset(vb);
    model->indexBuffer.reset(rs->CreateIndexBuffer(flags & kIndexUsage, 36));
    vb->Lock(0, 24);
    model->indexBuffer->Lock(0, 36);
    for (unsigned f = 0; f < 6; ++f) {
        for (unsigned c = 0; c < 4; ++c) {
            // Example: corner 3 of face 2 is vertex 4*2+3 = 11.
            vb->SetPosition(4 * f + c, faces[f].corners[c]);
            vb->SetNormal(4 * f + c, faces[f].normal);
            vb->SetTexCoord(4 * f + c, uv[c][0], uv[c][1]);
        }
        // Two triangles per face, (0,1,2) and (0,2,3). For face 1 this gives indices 4,5,6,4,6,7
        // in slots 6 to 11.
        const unsigned quad[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned k = 0; k < 6; ++k) {
            model->indexBuffer->SetIndex(6 * f + k, 4 * f + quad[k]);
        }
    }
    model->indexBuffer->Unlock();
    vb->Unlock();

    model->animation = std::make_unique<AnimationControl>(1, services.timers);
    model->shaderUser = RegisterDefault();
    model->box = BoundingBox(min, max);
    model->camera = camera ? camera : services.cameraManager->GetDefaultCamera();
    model->primitiveCount = Model::PrimitivesFor(model->strip, 36);
    // The box is not added to models; LoadModel's caller decides whether it is.
    return model.release();
}

void ModelManager::Remove(Model* model) {
    // The model is deleted only when models reports that it held it, so a pointer not in the list
    // is left alone.
    if (models.Remove(model)) {
        delete model;
    }
}

// The key is viewDepth plus depthBias. Example: x near-first with key 3 and y near-first with key
// 5 gives true, and the reverse gives false. A near-first x goes before any far-first y. A
// far-first x goes before a y that is not near-first only when y's key is smaller. A model with
// neither flag is never reported as going first.
bool ModelManager::DrawsBefore(const Model& x, const Model& y) {
    const float kx = x.viewDepth + x.depthBias;
    const float ky = y.viewDepth + y.depthBias;
    if (x.flags & kNearFirst) {
        return (y.flags & kFarFirst) || ky > kx;
    }
    if (x.flags & kFarFirst) {
        return !(y.flags & kNearFirst) && ky < kx;
    }
    return false;
}

void ModelManager::SortForDrawing(std::vector<Model*>& list) {
    const std::size_t n = list.size();
    std::vector<Model*> buffer(n);
    // Bottom-up merge: an element of the right run goes first only when it draws before the
    // left one, so equal elements keep their order.
    for (std::size_t width = 1; width < n; width *= 2) {
        // Example with n = 5: widths 1, 2 and 4 make three passes. In the last pass, the run [0,4)
        // merges with [4,5).
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                buffer[k++] = DrawsBefore(*list[j], *list[i]) ? list[j++] : list[i++];
            }
            while (i < mid) {
                buffer[k++] = list[i++];
            }
            while (j < hi) {
                buffer[k++] = list[j++];
            }
        }
        // Every slot of buffer is written in each pass, because the runs cover 0 to n. The swap
        // therefore turns the old list into the next pass's scratch. A list of 0 or 1 model is
        // left as it is.
        list.swap(buffer);
    }
}

void ModelManager::OpaqueFrontToBack(std::vector<Model*>& list) {
    auto depthTested = [](const Model* m) { return (m->flags & kDepthTest) != 0; };
    // Only opaque, depth-writing, not far-first models with a single shader user are moved
    // forward. Flag bit 1 of a shader user is read as blending, as in DrawLayers.
    auto frontToBack = [](const Model* m) {
        return !(m->flags & (kNoDepthWrite | kFarFirst)) && m->shaderUser &&
               !(m->shaderUser->flags & 1) && !m->secondShaderUser;
    };
    // The far side of the bounding sphere where the model is drawn, also for models that
    // keep no view depth (the environment's large ground).
    auto farSide = [](const Model* m) {
        // Without a camera, the stored view depth plus the box radius is used instead.
        if (!m->camera) {
            return m->viewDepth + m->box.radius;
        }
        BoundingBox drawn = m->box;
        drawn.transform = m->GetDrawWorld();
        drawn.Update(true);
        // The box is moved to where the model is drawn. The key is the centre's offset from the
        // camera along its back axis, plus the radius.
        return (m->camera->position - drawn.center).Dot(m->camera->back) + drawn.radius;
    };
    std::vector<std::pair<float, Model*>> sortKeys;
    auto run = list.begin();
    // Each pass finds the next stretch of depth-tested models. When none is left, run and end both
    // become list.end() and the loop stops.
    while (run != list.end()) {
        run = std::find_if(run, list.end(), depthTested);
        auto end = std::find_if_not(run, list.end(), depthTested);
        auto rest = std::stable_partition(run, end, frontToBack);
        // Each model's key worked out once, not at every comparison.
        sortKeys.clear();
        for (auto it = run; it != rest; ++it) {
            sortKeys.emplace_back(farSide(*it), *it);
        }
        // Stable, so models with equal keys keep their order from the partition.
        std::stable_sort(sortKeys.begin(), sortKeys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < sortKeys.size(); ++i) {
            run[static_cast<std::ptrdiff_t>(i)] = sortKeys[i].second;
        }
        run = end;
    }
}

void ModelManager::DrawTrimmed(Model* m) {
    // Blending by source alpha adds nothing where alpha is 0: a flat sprite is drawn only
    // over the cells of its picture that show.
    const ShaderUser* user = m->shaderUser;
    // Flag bit 1 of the shader user marks blending; a destination of InvSrcAlpha or One both leave
    // the target as it was where alpha is 0.
    const bool blendsBySourceAlpha =
        user && (user->flags & 1) && user->srcBlend == kBlendSrcAlpha &&
        (user->dstBlend == kBlendInvSrcAlpha || user->dstBlend == kBlendOne);
    LayerTrim* trim = blendsBySourceAlpha ? LayerTrim::For(*m, *services.renderSystem) : nullptr;
    if (!trim) {
        m->Draw();
    } else if (trim->Visible().triangles != 0) {
        const LayerTrim::Mesh& part = trim->Visible();
        ChooseSampling(&m, 1);
        m->DrawMesh(*part.vertices, *part.indices, part.triangles, false);
        // Reset so that the next draw does not inherit base-level-only sampling.
        services.renderSystem->SetBaseLevelOnly(false);
    }
}

void ModelManager::ChooseLayerSampling(std::size_t r) {
    // Indices beyond the vector, as when no cover pass sized it this frame, are worked out each
    // time without being stored.
    if (r >= layerBaseLevel.size()) {
        ChooseSampling(layerRuns.GetModels(r), layerRuns.GetSize(r));
        return;
    }
    // -1 means this frame's cover pass has not chosen yet. The choice is stored as 1 or 0, and the
    // blend pass replays it without working the densities out again.
    if (layerBaseLevel[r] < 0) {
        layerBaseLevel[r] = ChooseSampling(layerRuns.GetModels(r), layerRuns.GetSize(r)) ? 1 : 0;
    } else {
        services.renderSystem->SetBaseLevelOnly(layerBaseLevel[r] != 0);
    }
}

bool ModelManager::ChooseSampling(Model* const* run, std::size_t count) {
    // A hair over one: a picture drawn texel for pixel may come out a rounding above.
    constexpr float kBaseLevelTexels = 1.001f;
    const PixelSize target = services.renderSystem->GetRenderTarget();
    bool baseLevel = true;
    // Stops at the first model above the limit. Example: densities 0.8 and 1.0005 give true; 0.8
    // and 1.2 give false. An empty run gives true.
    for (std::size_t i = 0; i < count && baseLevel; ++i) {
        baseLevel = DensityOf(*run[i], target) <= kBaseLevelTexels;
    }
    services.renderSystem->SetBaseLevelOnly(baseLevel);
    return baseLevel;
}

float ModelManager::DensityOf(const Model& model, PixelSize target) {
    const Texture2D* picture = TexelDensity::PictureOf(model);
    // Models without a picture are worked out every time and are not remembered.
    if (!picture) {
        return TexelDensity::Of(model, target);
    }
    // Kept while the mesh, its place on the screen and its picture's size stay.
    const MeshPlacement placement = MeshPlacement::Of(model);
    const unsigned width = picture->GetSurfaceWidth(), height = picture->GetSurfaceHeight();
    // The memo is keyed by the model's address. It is stamped every time it is used, so Render's
    // sweep keeps it.
    DensityMemo& memo = densityMemos[&model];
    memo.lastFrame = frameCount;
    // Any change to placement, picture size or target invalidates the memo.
    if (!memo.known || !(memo.placement == placement) || memo.width != width ||
        memo.height != height || !(memo.target == target)) {
        memo.placement = placement;
        memo.width = width;
        memo.height = height;
        memo.target = target;
        memo.density =
            TexelDensity::Of(*model.vertexBuffer, *model.indexBuffer, model.strip,
                             model.primitiveCount, width, height, placement.toClip, target);
        memo.known = true;
    }
    return memo.density;
}

void ModelManager::DrawRun(Model* const* run, std::size_t count) {
    // A lone model can be trimmed; a run of several is drawn by the batch as one.
    if (count == 1) {
        DrawTrimmed(run[0]);
    } else {
        batch.Draw(run, count);
    }
}

float ModelManager::ScreenShare(Model* const* run, std::size_t count) {
    ModelBatch::ScreenArea area;
    float share = 0;
    for (std::size_t i = 0; i < count; ++i) {
        batch.Cover(*run[i], area);
        // Bounds are clipped to -1..1 on each axis, and the full screen of 2 by 2 is divided by 4,
        // so it counts as 1. Example: x from -0.5 to 0.5 and y from 0 to 2 gives 1 * 1 / 4 = 0.25.
        // Overlapping models are counted twice, so the sum can exceed 1.
        share += std::max(0.0f, std::min(area.maxX, 1.0f) - std::max(area.minX, -1.0f)) *
                 std::max(0.0f, std::min(area.maxY, 1.0f) - std::max(area.minY, -1.0f)) / 4;
    }
    return share;
}

void ModelManager::DrawLayers(unsigned pass) {
    RenderSystem* rs = services.renderSystem;
    const std::size_t runCount = layerRuns.GetCount();
    // Later layers nearer; 2^-16 apart stays distinct in a 16-bit depth buffer and, for a
    // few hundred layers, nearer than any depth the scene leaves.
    auto depthOf = [runCount](std::size_t r) {
        // Example with 10 runs: run 0 gets 10/65536 and run 9 gets 1/65536. The cap of 0.25
        // applies once runCount - r reaches 16384.
        return std::min(0.25f, static_cast<float>(runCount - r) / 65536.0f);
    };
    // Reads shaderUser without a test, so callers check it first.
    auto blended = [](const Model* m) { return (m->shaderUser->flags & 1) != 0; };
    // Only blending by source alpha can be split into opaque texels and the rest. The models
    // of a run agree on all of it.
    auto covers = [&](const Model* m) {
        return m->shaderUser && !m->overlapsItself &&
               (!blended(m) || (m->shaderUser->srcBlend == kBlendSrcAlpha &&
                                m->shaderUser->dstBlend == kBlendInvSrcAlpha));
    };
    // A layer whose picture has a coverage grid draws only the cells each pass needs.
    auto trimOf = [&](Model* m) { return blended(m) ? LayerTrim::For(*m, *rs) : nullptr; };
    auto drawPart = [](Model* m, const LayerTrim::Mesh& part) {
        if (part.triangles != 0) {
            m->DrawMesh(*part.vertices, *part.indices, part.triangles, false);
        }
    };
    if (pass == RenderSystem::kLayerCover) {
        // Both vectors are resized to this frame's run count, so nothing from the previous frame's
        // runs is carried over.
        layerAlone.assign(runCount, 0);
        layerBaseLevel.assign(runCount, -1);
        // From the last run, the nearest, back to the first.
        for (std::size_t r = runCount; r-- > 0;) {
            Model* m = layerRuns.GetModels(r)[0];
            if (!covers(m)) {
                continue;
            }
            // What a small layer's opaque texels would hide costs less than a draw of its
            // own: it is blended whole in the other pass, to the same picture.
            if (blended(m) &&
                ScreenShare(layerRuns.GetModels(r), layerRuns.GetSize(r)) < kSmallLayerShare) {
                // Such a layer is drawn only by the blend pass, using its whole visible part.
                layerAlone[r] = 1;
                continue;
            }
            // Runs of more than one model are never trimmed (ModelBatch::Shareable).
            LayerTrim* trim = layerRuns.GetSize(r) == 1 ? trimOf(m) : nullptr;
            if (trim && trim->IsFaded()) {
                continue;  // a fading layer has no opaque texel
            }
            // Runs skipped above leave their entry at -1, so the blend pass chooses for them
            // itself.
            ChooseLayerSampling(r);
            if (trim) {
                // The opaque cells are drawn first at the solid layer, then the cover cells at the
                // cover layer, both at this run's depth.
                rs->SetLayer(RenderSystem::kLayerSolid, depthOf(r));
                drawPart(m, trim->Solid());
            }
            rs->SetLayer(RenderSystem::kLayerCover, depthOf(r));
            if (trim) {
                drawPart(m, trim->Cover());
            } else {
                // A run that cannot be trimmed is drawn whole here, opaque or not.
                batch.Draw(layerRuns.GetModels(r), layerRuns.GetSize(r));
            }
        }
    } else {
        for (std::size_t r = 0; r < runCount; ++r) {
            Model* m = layerRuns.GetModels(r)[0];
            // shaderUser is tested first because blended does not test it. Opaque covering runs
            // were drawn whole in the cover pass.
            if (m->shaderUser && !blended(m) && covers(m)) {
                continue;  // drawn whole by the cover pass
            }
            rs->SetLayer(RenderSystem::kLayerBlend, depthOf(r));
            LayerTrim* trim = layerRuns.GetSize(r) == 1 && covers(m) ? trimOf(m) : nullptr;
            ChooseLayerSampling(r);
            if (trim) {
                // The size check covers a blend pass with no cover pass this frame.
                const bool alone = r < layerAlone.size() && layerAlone[r];
                drawPart(m, alone ? trim->Visible() : trim->Blend());
            } else {
                batch.Draw(layerRuns.GetModels(r), layerRuns.GetSize(r));
            }
        }
    }
    // Layer mode and sampling are reset so that drawing after this pass is not affected by them.
    rs->SetLayer(RenderSystem::kLayerOff, 0);
    rs->SetBaseLevelOnly(false);
}

void ModelManager::Render() {
    // The counters are reset even when the renderer is not ready. drawList is cleared only after
    // that check, so on an early return it still holds the previous frame's models.
    statistics = Statistics();
    RenderSystem* rs = services.renderSystem;
    if (!rs->IsReady()) {
        return;
    }
    drawList.clear();
    batch.NextFrame();
    // Models gone or out of sight for a while give their densities up.
    if (++frameCount % kMemoSweepFrames == 0) {
        std::erase_if(densityMemos, [this](const auto& entry) {
            return entry.second.lastFrame + 1 < frameCount;
        });
    }
    models.ForEach([this](Model* model) {
        if (!model->IsActive()) {
            return;
        }
        model->Prepare(true);
        statistics.totalPrimitives += model->primitiveCount;
        ++statistics.activeModels;
        // Prepare is what sets drawCount, so a model is only listed after it has been prepared.
        if (model->drawCount != 0) {
            drawList.push_back(model);
        }
    });
    // The sort comes first. OpaqueFrontToBack then reorders only within depth-tested runs, so the
    // near-first and far-first order still holds around them.
    SortForDrawing(drawList);
    OpaqueFrontToBack(drawList);
    rs->BeginScene();
    // The flat layers drawn last (the GUI) go in two passes where the backend can; see
    // RenderSystem::SetLayer.
    std::size_t layers = drawList.size();
    if (rs->SupportsLayers()) {
        // Counts the trailing models without a depth test. Example: 10 models whose last 3 lack it
        // gives layers = 7. If only the last one lacks it, the split is dropped and layers = 10.
        while (layers > 0 && !(drawList[layers - 1]->flags & kDepthTest)) {
            --layers;
        }
        if (drawList.size() - layers < 2) {
            layers = drawList.size();
        }
    }
    // Layers over a scene that only depth-tested models draw cover it before it is drawn:
    // the scene then never fills what their opaque texels hide.
    const bool layered = layers < drawList.size();
    // The scene may still hold non-depth-tested models before the trailing ones; any such model
    // stops the cover pass from going first.
    const bool coverFirst =
        layered && std::all_of(drawList.begin(), drawList.begin() + layers,
                               [](const Model* m) { return (m->flags & kDepthTest) != 0; });
    // Models that share every state are drawn as one, gathered only where the order does
    // not show.
    batch.Group(drawList, 0, layers, false, sceneRuns);
    if (layered) {
        batch.Group(drawList, layers, drawList.size(), true, layerRuns);
    }
    // The cover pass runs either before or after the scene runs, but always before the blend pass.
    if (coverFirst) {
        DrawLayers(RenderSystem::kLayerCover);
    }
    for (std::size_t r = 0; r < sceneRuns.GetCount(); ++r) {
        DrawRun(sceneRuns.GetModels(r), sceneRuns.GetSize(r));
    }
    if (layered && !coverFirst) {
        DrawLayers(RenderSystem::kLayerCover);
    }
    if (layered) {
        DrawLayers(RenderSystem::kLayerBlend);
    }
    // Every listed model counts as drawn, with its drawCount added as is.
    for (Model* model : drawList) {
        statistics.drawnPrimitives += model->drawCount;
        ++statistics.drawnModels;
    }
    rs->EndScene();
}

}  // namespace VarnelEngine
