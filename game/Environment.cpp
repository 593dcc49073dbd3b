/*
 * Builds the scenery around a board: a border piece for each side of a cell that has no neighbour,
 * decor models either loaded by name from an environment file or copied from models loaded
 * beforehand, and one scene light above the board. Both constructors use the same order: borders,
 * then decor flagged by ApplyDecorFlags, then the light. Every model created is kept in borders or
 * decor so the destructor can remove it from the model manager again, and the light is deleted
 * only if a light manager was given.
 */
#include "game/Environment.h"

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/Random.h"
#include "engine/math/Matrix4.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelManager.h"
#include "game/Board.h"
#include "game/GameLogicData.h"

namespace Dewdrop {

using VarnelEngine::Model;
namespace ModelFlags = VarnelEngine::ModelFlags;

namespace {
// More entries than any environment holds means a damaged count.
constexpr int kMaxEntries = 4096;
}  // namespace

std::string Environment::BorderModelName(int direction) {
    return "game_objects\\board_border\\border_" + std::to_string(direction) + ".mlf";
}

std::string Environment::DecorModelName(const std::string& environmentName,
                                        const std::string& name) {
    return "environments\\" + environmentName + "\\models\\" + name + ".mlf";
}

std::vector<EnvironmentEntry> Environment::ReadEnvironmentFile(VarnelEngine::FileManager& files,
                                                               const std::string& environmentName) {
    // The file holds a count, then for each entry a name followed by three integers: lit, backdrop
    // and random start.
    const std::string path = "data\\environments\\" + environmentName + "\\environment.ini";
    auto file = files.OpenTextual(path, false);
    const int count = file->ReadInt();
    // The count is checked before the vector is sized, so a negative or very large value from a
    // damaged file becomes a FileError instead of a huge allocation; a count of 0 gives an
    // environment with no decor.
    if (count < 0 || count > kMaxEntries) {
        throw VarnelEngine::FileError("Incorrect model count " + std::to_string(count) + " in \"" +
                                      path + "\" file");
    }
    std::vector<EnvironmentEntry> entries(static_cast<std::size_t>(count));
    for (EnvironmentEntry& entry : entries) {
        // A failed name read means the file ended before all counted entries were read; the three
        // flags are narrowed to 8 bits and later tested only for zero or nonzero.
        if (!file->ReadString(entry.name, false)) {
            throw VarnelEngine::FileError("Unexpected end of \"" + path + "\" file");
        }
        entry.lit = static_cast<std::uint8_t>(file->ReadInt());
        entry.backdrop = static_cast<std::uint8_t>(file->ReadInt());
        entry.randomStart = static_cast<std::uint8_t>(file->ReadInt());
    }
    return entries;
}

void Environment::ApplyDecorFlags(Model& model, const EnvironmentEntry& entry, std::size_t j) {
    if (model.animation) {
        model.animation->looping = true;
        model.animation->playing = true;
        // The random start scales Random01 by the frame count minus one, so a 25-frame loop starts
        // somewhere between frame 0 and frame 24 and looping copies do not move in step.
        model.animation->clock =
            entry.randomStart != 0
                ? VarnelEngine::Random01() * static_cast<float>(model.GetFrameCount() - 1)
                : 0.0f;
    }
    if (entry.lit == 0) {
        model.ClearFlags(ModelFlags::kLighting);
    }
    // Backdrops get a fixed view depth that falls by 0.01 per file position, for example 100000
    // for entry 0 and 99999.97 for entry 3, so earlier entries sort as farther and are drawn
    // first, in file order.
    if (entry.backdrop != 0) {
        model.ClearFlags(ModelFlags::kNearFirst);
        model.SetFlags(ModelFlags::kFarFirst | ModelFlags::kNoViewDepth |
                       ModelFlags::kNoDepthWrite);
        model.viewDepth = 100000.0f - 0.01f * static_cast<float>(j);
    }
}

Environment::Environment(const Board& board, const std::string& environmentName,
                         VarnelEngine::FileManager& files, VarnelEngine::ModelManager& models,
                         VarnelEngine::LightManager* lights, VarnelEngine::MessageManager*)
    : models(models), lights(lights) {
    const std::vector<EnvironmentEntry> entries = ReadEnvironmentFile(files, environmentName);

    PlaceBorders(board);

    for (std::size_t j = 0; j < entries.size(); ++j) {
        Model* model = models.Load(DecorModelName(environmentName, entries[j].name), nullptr, 0);
        ApplyDecorFlags(*model, entries[j], j);
        model->SetActive(true);
        decor.push_back(model);
    }

    PlaceLight(board);
}

Environment::Environment(const Board& board, const std::vector<EnvironmentModel>& decorModels,
                         VarnelEngine::ModelManager& models, VarnelEngine::LightManager* lights)
    : models(models), lights(lights) {
    PlaceBorders(board);
    for (std::size_t j = 0; j < decorModels.size(); ++j) {
        const EnvironmentModel& source = decorModels[j];
        // Entries without a model are skipped, but j still counts them, so a backdrop's view depth
        // matches its position in the file.
        if (!source.model) {
            continue;
        }
        EnvironmentEntry entry{source.name, source.lit, source.backdrop, source.randomStart};
        // Each environment places its own copy, so removing the copy in the destructor leaves the
        // source model untouched.
        Model* model = models.Copy(*source.model, nullptr, 0);
        ApplyDecorFlags(*model, entry, j);
        model->SetActive(true);
        decor.push_back(model);
    }
    PlaceLight(board);
}

void Environment::PlaceBorders(const Board& board) {
    for (const auto& cell : board.GetCells()) {
        // Each cell is checked in all six directions, and a border piece is added only where the
        // board reports no neighbour. Every piece sits at the cell centre, and the direction is
        // chosen by which model is loaded.
        for (int direction = 0; direction < 6; ++direction) {
            if (board.GetNeighbour(cell.get(), direction)) {
                continue;
            }
            Model* piece = models.Load(BorderModelName(direction), nullptr, 0);
            piece->world = VarnelEngine::Matrix4::Translation(cell->GetCentre());
            piece->SetActive(true);
            borders.push_back(piece);
        }
    }
}

void Environment::PlaceLight(const Board& board) {
    if (lights) {
        // The ambient level and the light are set only when a light manager exists. The light sits
        // 200 units above the centre of the board's bounds and points straight down the negative z
        // axis.
        lights->ambient = {0.21f, 0.21f, 0.21f, 0.21f};
        light = lights->Create();
        light->type = 2;
        light->position = board.GetBounds().center + VarnelEngine::Vector3{0.0f, 0.0f, 200.0f};
        light->direction = {0.0f, 0.0f, -1.0f};
    }
}

Environment::~Environment() {
    for (Model* model : borders) {
        models.Remove(model);
    }
    for (Model* model : decor) {
        models.Remove(model);
    }
    // The light is non-null only if PlaceLight created it, so both pointers are tested.
    if (lights && light) {
        lights->Delete(light);
    }
}

}  // namespace Dewdrop
