#include "engine/render/VideoSettings.h"

#include <cstdlib>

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

bool VideoSettings::GetFullscreen() const {
    return std::atoi(Get("v_fullscreen").c_str()) != 0;
}
void VideoSettings::SetFullscreen(bool on) {
    Set("v_fullscreen", on ? "1" : "0");
}
bool VideoSettings::GetVsync() const {
    return std::atoi(Get("v_vsync").c_str()) != 0;
}
bool VideoSettings::GetUseMipMapping() const {
    return std::atoi(Get("r_use_mip_mapping").c_str()) != 0;
}
bool VideoSettings::GetShowMipMaps() const {
    return std::atoi(Get("r_show_mip_maps").c_str()) != 0;
}
int VideoSettings::GetTextureAnisotropy() const {
    return std::atoi(Get("r_texture_anisotropy").c_str());
}
void VideoSettings::SetTextureAnisotropy(int value) {
    Set("r_texture_anisotropy", std::to_string(value));
}

}  // namespace VarnelEngine
