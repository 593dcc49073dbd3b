/*
 * Wraps a Config pointer that may be null; without one, the getters return an empty string, false
 * or 0, and the setters do nothing. Each value is read and written under a fixed variable name:
 * fullscreen is stored as "1" or "0", and anisotropy as decimal text.
 */
#include "engine/render/VideoSettings.h"

#include "engine/config/Config.h"

namespace VarnelEngine {

std::string VideoSettings::Get(const char* name) const {
    return config ? config->GetValueText(name) : std::string();
}

void VideoSettings::Set(const char* name, const std::string& value) {
    if (config) {
        config->SetValue(name, value);
    }
}

std::string VideoSettings::GetMode() const {
    return Get("v_mode");
}
void VideoSettings::SetMode(const std::string& text) {
    Set("v_mode", text);
}
std::string VideoSettings::GetDefaultMode() const {
    return config ? config->GetDefault("v_mode") : std::string();
}
void VideoSettings::ResetModeToDefault() {
    if (config) {
        config->ResetToDefault("v_mode");
    }
}

// Gives false both when the variable is off and when there is no configuration.
bool VideoSettings::GetFullscreen() const {
    return config && config->GetBool("v_fullscreen");
}
void VideoSettings::SetFullscreen(bool on) {
    Set("v_fullscreen", on ? "1" : "0");
}
bool VideoSettings::GetVsync() const {
    return config && config->GetBool("v_vsync");
}
bool VideoSettings::GetUseMipMapping() const {
    return config && config->GetBool("r_use_mip_mapping");
}
bool VideoSettings::GetShowMipMaps() const {
    return config && config->GetBool("r_show_mip_maps");
}
int VideoSettings::GetTextureAnisotropy() const {
    return config ? config->GetInt("r_texture_anisotropy") : 0;
}
int VideoSettings::GetMaxRenderHeight() const {
    return config ? config->GetInt("v_max_render_height") : 0;
}
void VideoSettings::SetTextureAnisotropy(int value) {
    Set("r_texture_anisotropy", std::to_string(value));
}

}  // namespace VarnelEngine
