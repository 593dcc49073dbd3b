#pragma once

#include <string>

namespace VarnelEngine {

class Config;

// The live video variables of the configuration. Every configuration access of the render
// system goes through here.
class VideoSettings {
public:
    explicit VideoSettings(Config* config) : config(config) {}

    std::string GetMode() const;
    void SetMode(const std::string& text);
    std::string GetDefaultMode() const;
    void ResetModeToDefault();

    bool GetFullscreen() const;
    void SetFullscreen(bool on);
    bool GetVsync() const;
    bool GetUseMipMapping() const;
    bool GetShowMipMaps() const;
    int GetTextureAnisotropy() const;
    // Cap on the render target's height in pixels; 0 or less means none.
    int GetMaxRenderHeight() const;
    void SetTextureAnisotropy(int value);

    Config* GetConfig() const { return config; }

private:
    std::string Get(const char* name) const;
    void Set(const char* name, const std::string& value);

    Config* config;
};

}  // namespace VarnelEngine
