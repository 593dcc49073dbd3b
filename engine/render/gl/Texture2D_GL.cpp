#include "engine/render/gl/Texture2D_GL.h"

#include <SDL_opengl.h>

#include "engine/render/gl/RenderSystem_GL.h"

namespace VarnelEngine {

Texture2D_GL::Texture2D_GL(RenderSystem* renderSystem, const std::string& name, const Image* image,
                           bool mipMapped)
    : Texture2D(renderSystem, name, image, mipMapped) {}

namespace {
void Forget(RenderSystem* renderSystem, unsigned object) {
    if (auto* gl = dynamic_cast<RenderSystem_GL*>(renderSystem)) {
        gl->ForgetTexture(object);
    }
}
}  // namespace

Texture2D_GL::~Texture2D_GL() {
    if (glName != 0) {
        glDeleteTextures(1, &glName);
        Forget(renderSystem, glName);
    }
}

void Texture2D_GL::CreateSurface(const Image* picture) {
    // Only the levels: the GL object follows at the next bind on the main thread.
    Texture2D::CreateSurface(picture);
}

void Texture2D_GL::ReleaseSurface() {
    if (glName != 0) {
        if (levels.empty()) {
            ReadBack();
        }
        glDeleteTextures(1, &glName);
        Forget(renderSystem, glName);
        glName = 0;
    }
    Texture2D::ReleaseSurface();
}

bool Texture2D_GL::Evict() {
    if (!HasSource() || (glName == 0 && levels.empty())) {
        return false;
    }
    if (glName != 0) {
        glDeleteTextures(1, &glName);
        Forget(renderSystem, glName);
        glName = 0;
    }
    std::vector<Image>().swap(levels);
    uploadedLevels = 0;
    hasSurface = false;
    videoBytes = 0;
    return true;
}

unsigned Texture2D_GL::Resolve(bool& hasMipMaps) {
    used = true;
    if (glName == 0) {
        Upload();
    }
    hasMipMaps = glName != 0 && uploadedLevels > 1;
    return glName;
}

void Texture2D_GL::Upload() {
    if (!HasSurface()) {
        Texture2D::CreateSurface(nullptr);
    }
    if (levels.empty() && HasSource()) {
        RebuildFromSource();
    }
    if (levels.empty()) {
        return;
    }
    // Uploading binds on the active unit; the unit's own binding is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGenTextures(1, &glName);
    Forget(renderSystem, glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Image row 0 is the bottom row and GL row 0 is t = 0: rows go up in memory order, and
    // the bytes are already R, G, B(, A). GL copies a level at once, so each of ours goes as
    // soon as it is handed over and a large texture is never held twice whole.
    for (std::size_t v = 0; v < levels.size(); ++v) {
        Image& level = levels[v];
        const bool alpha = level.GetDepth() == 32;
        glTexImage2D(GL_TEXTURE_2D, GLint(v), alpha ? GL_RGBA8 : GL_RGB8, GLsizei(level.GetWidth()),
                     GLsizei(level.GetHeight()), 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                     level.GetPixels());
        if (v == 0) {
            uploadedAlpha = alpha;
        }
        level.Clear();
    }
    // A mip filter on a texture whose levels stop early would leave it incomplete (black).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    uploadedLevels = unsigned(levels.size());
    std::vector<Image>().swap(levels);
}

void Texture2D_GL::ReadBack() {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindTexture(GL_TEXTURE_2D, glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (unsigned v = 0; v < uploadedLevels; ++v) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(v), GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, GLint(v), GL_TEXTURE_HEIGHT, &height);
        if (width <= 0 || height <= 0) {
            break;
        }
        Image level(log);
        level.Create(unsigned(width), unsigned(height), log, uploadedAlpha ? 32 : 24);
        glGetTexImage(GL_TEXTURE_2D, GLint(v), uploadedAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                      level.GetPixels());
        levels.push_back(std::move(level));
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

void Texture2D_GL::InstallResolver(RenderSystem* renderSystem) {
    auto* gl = dynamic_cast<RenderSystem_GL*>(renderSystem);
    if (!gl) {
        return;
    }
    gl->SetTextureResolver([](Texture2D* texture, bool& hasMipMaps) -> unsigned {
        auto* glTexture = dynamic_cast<Texture2D_GL*>(texture);
        hasMipMaps = false;
        return glTexture ? glTexture->Resolve(hasMipMaps) : 0;
    });
}

}  // namespace VarnelEngine
