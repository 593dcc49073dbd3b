/*
 * Loads the data for one level: the board layout, the environment's model list and the camera
 * values. A file error in the layout or environment is logged as fatal and rethrown as FatalError.
 * A broken camera file is only logged as an error and leaves all camera values zero. With no level
 * record or no file manager, the data is marked loaded without reading anything.
 */
#include "game/GameLogicData.h"

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/ModelManager.h"
#include "game/CameraControl.h"
#include "game/LevelRecord.h"

namespace Dewdrop {

namespace {
// More entries than any environment holds means a damaged count.
constexpr int kMaxEnvironmentModels = 4096;
}  // namespace

GameLogicData::GameLogicData(VarnelEngine::Engine* engine,
                             const GameFramework::StageRecordBase* stage, const LevelRecord* level)
    : GameLogicDataBase(stage, level, engine) {}

GameLogicData::~GameLogicData() = default;

const LevelRecord* GameLogicData::GetLevelRecord() const {
    // The constructor passes a LevelRecord to the base, so this downcast gets back that same type.
    return static_cast<const LevelRecord*>(level);
}

std::string GameLogicData::EnvironmentFileName(const std::string& environmentName) {
    // For example, "forest" gives data\environments\forest\environment.ini.
    return "data\\environments\\" + environmentName + "\\environment.ini";
}

std::string GameLogicData::EnvironmentModelName(const std::string& environmentName,
                                                const std::string& name) {
    return "environments\\" + environmentName + "\\models\\" + name + ".mlf";
}

std::string GameLogicData::CameraFileName(const std::string& cameraName) {
    return "data\\boards\\" + cameraName + ".ini";
}

void GameLogicData::Load() {
    const LevelRecord* record = GetLevelRecord();
    if (!record || !fileManager) {
        loaded = true;
        return;
    }
    try {
        layout = BoardFile::Load(*fileManager, record->name, messageManager);
        LoadEnvironment(record->environmentName);
    } catch (const VarnelEngine::FileError& e) {
        if (messageManager) {
            messageManager->Fatal(e.text);
        }
        throw VarnelEngine::FatalError(e.text);
    }
    LoadCamera(record->cameraName);
    loaded = true;
}

void GameLogicData::LoadEnvironment(const std::string& environmentName) {
    const std::string path = EnvironmentFileName(environmentName);
    auto file = fileManager->OpenTextual(path, false);
    const int count = file->ReadInt();
    // A count of 0 leaves the environment list empty. Anything outside 0 to 4096 is treated as a
    // damaged file.
    if (count < 0 || count > kMaxEnvironmentModels) {
        throw VarnelEngine::FileError("Incorrect model count " + std::to_string(count) + " in \"" +
                                      path + "\" file");
    }
    for (int j = 0; j < count; ++j) {
        EnvironmentModel entry;
        if (!file->ReadString(entry.name, false)) {
            throw VarnelEngine::FileError("Unexpected end of \"" + path + "\" file");
        }
        // Each name is followed by three integers, each truncated to std::uint8_t.
        entry.lit = static_cast<std::uint8_t>(file->ReadInt());
        entry.backdrop = static_cast<std::uint8_t>(file->ReadInt());
        entry.randomStart = static_cast<std::uint8_t>(file->ReadInt());
        environment.push_back(entry);
    }
    // Without a model manager the entries are listed but no models are loaded.
    if (!modelManager) {
        return;
    }
    for (EnvironmentModel& entry : environment) {
        // For example, environment "forest" with name "tree" loads
        // environments\forest\models\tree.mlf, and the model is also kept in models.
        entry.model =
            modelManager->LoadUnlisted(EnvironmentModelName(environmentName, entry.name), 0);
        models.push_back(entry.model);
    }
}

void GameLogicData::LoadCamera(const std::string& cameraName) {
    try {
        auto file = fileManager->OpenTextual(CameraFileName(cameraName), false);
        CameraValues values{};
        // The values are read in order; cameraValues changes only if every read succeeds.
        for (float& value : values) {
            value = CameraControl::ReadCameraValue(*file);
        }
        cameraValues = values;
    } catch (const VarnelEngine::FileError& e) {
        if (messageManager) {
            messageManager->Error(e.text);
        }
        cameraValues = {};
    }
}

}  // namespace Dewdrop
