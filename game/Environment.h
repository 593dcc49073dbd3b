#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VarnelEngine {
class FileManager;
class Light;
class LightManager;
class MessageManager;
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Board;
struct EnvironmentModel;

// One decor entry of an environment file: the model name and its three flags.
struct EnvironmentEntry {
    std::string name;
    std::uint8_t lit = 1;          // f0: 0 draws without lighting
    std::uint8_t backdrop = 0;     // f1: drawn first, behind everything, in file order
    std::uint8_t randomStart = 0;  // f2: the loop starts at a random frame
};

// What stands around the board: the border pieces along its outline, the level's decor and
// the scene light. Models are removed again with the environment.
class Environment {
public:
    // Throws FileError when the environment file is missing or broken (fatal while loading).
    Environment(const Board& board, const std::string& environmentName,
                VarnelEngine::FileManager& files, VarnelEngine::ModelManager& models,
                VarnelEngine::LightManager* lights, VarnelEngine::MessageManager* log);
    // The same with the decor the level's data holder loaded in the background: copies of
    // its models are placed, in file order.
    Environment(const Board& board, const std::vector<EnvironmentModel>& decorModels,
                VarnelEngine::ModelManager& models, VarnelEngine::LightManager* lights);
    virtual ~Environment();

    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // "data\environments\" + name + "\environment.ini".
    static std::vector<EnvironmentEntry> ReadEnvironmentFile(VarnelEngine::FileManager& files,
                                                             const std::string& environmentName);
    static std::string BorderModelName(int direction);
    static std::string DecorModelName(const std::string& environmentName, const std::string& name);
    // Flags of a decor copy from its entry and its place j in the file.
    static void ApplyDecorFlags(VarnelEngine::Model& model, const EnvironmentEntry& entry,
                                std::size_t j);

    const std::vector<VarnelEngine::Model*>& GetBorders() const { return borders; }
    const std::vector<VarnelEngine::Model*>& GetDecor() const { return decor; }
    VarnelEngine::Light* GetLight() const { return light; }

private:
    void PlaceBorders(const Board& board);
    void PlaceLight(const Board& board);

    VarnelEngine::ModelManager& models;
    VarnelEngine::LightManager* lights;
    std::vector<VarnelEngine::Model*> borders;
    std::vector<VarnelEngine::Model*> decor;
    VarnelEngine::Light* light = nullptr;
};

}  // namespace Dewdrop
