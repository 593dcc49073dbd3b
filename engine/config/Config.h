#pragma once

#include <map>
#include <string>
#include <vector>

namespace VarnelEngine {

class MessageManager;
class FileManager;

// Variable kinds; values are stored as text in the configuration file.
namespace ConfigType {
enum : int { Integer = 0, Float = 1, Bool = 2, String = 3, Command = 4 };
}

// Results of Config::Execute.
namespace ConfigResult {
enum : int { Done = 0, NoValue = 3, Unregistered = 4, EmptyLine = 5 };
}

// The registry of named settings and commands, bound to their owners' storage, with the
// configuration file. Commands fire (ready = false) and are re-armed by their owner.
class Config {
public:
    // storage kinds: Integer int*, Float float*, Bool bool*, String std::string*, Command none.
    Config(const std::string& videoMode, const std::string& configName,
           MessageManager* messageManager, FileManager* fileManager,
           const std::string& configFolder, bool resetModeOnLoad, bool resetFullscreenOnLoad,
           bool fullscreenDefault);
    virtual ~Config();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    void Register(const std::string& name, int type, const std::string& defaultText, bool saved,
                  void* storage, bool trackChanges = false);
    void Unregister(const std::string& name);
    int Execute(const std::string& line, std::string* nameOut = nullptr);
    void SetValue(const std::string& name, const std::string& text);
    std::string GetValueText(const std::string& name) const;
    std::string GetDefault(const std::string& name) const;
    void ResetToDefault(const std::string& name);
    void ResetAll();
    bool IsReady(const std::string& name) const;
    void SetReady(const std::string& name, bool ready);
    bool IsChanged(const std::string& name) const;
    void ListNames(std::vector<std::string>& names) const;
    bool IsRegistered(const std::string& name) const;  // attached

    void Load();
    // Writes the saved variables; a failure is logged, never thrown.
    void Save();
    void Update();
    void EndFrame();

    // Typed reads of attached variables (0, false or empty when unregistered).
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    std::string GetString(const std::string& name) const;

    const std::string& GetPath() const { return path; }
    const std::map<std::string, std::string>& GetPendingLines() const { return pendingLines; }

    // "WxHxB": split at the first two "x". Without two separators, or with a width or height
    // that is not positive, gives 640 x 480 x 16 and returns false.
    static bool ParseVideoMode(const std::string& text, int& width, int& height, int& bits);
    // The current "v_mode" as width and height (640 x 480 when unparsable).
    void GetVideoModeSize(int& width, int& height) const;

private:
    struct Variable {
        int type = ConfigType::Integer;
        bool saved = false;
        void* storage = nullptr;
        std::string defaultText;
        bool ready = false;
        bool trackChanges = false;
        int lastInt = 0;
        float lastFloat = 0.0f;
        bool lastBool = false;
        std::string lastString;
        bool changed = false;
        bool detached = false;
        std::string detachedText;
        // A non-finite number given to a float: the storage holds the default value, the
        // text is kept for display and saving while the storage is unchanged.
        std::string keptText;
        float keptValue = 0.0f;
    };

    Variable* Find(const std::string& name);
    const Variable* Find(const std::string& name) const;
    void Store(Variable& variable, const std::string& text);
    static std::string ValueText(const Variable& variable);

    MessageManager* messageManager;
    FileManager* fileManager;
    std::string path;
    std::map<std::string, Variable> variables;
    std::map<std::string, std::string> pendingLines;
    bool resetModeOnLoad;
    bool resetFullscreenOnLoad;

    // The engine's own variables.
    std::string modeText;
    bool fullscreen = false;
    bool vsync = true;
    float brightness = 1.0f;
    float contrast = 1.0f;
    float gamma = 1.0f;
    bool useMipMapping = true;
    bool showOctreeNodes = false;
    bool showFacesEdges = false;
    bool showFacesNormals = false;
    bool showMipMaps = false;
    int textureAnisotropy = 1;
    int maxRenderHeight = 0;
    bool invertMouse = false;
    int screenshotFormat = 0;
};

}  // namespace VarnelEngine
