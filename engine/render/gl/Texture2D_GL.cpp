#include "engine/render/gl/Texture2D_GL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

Texture2D_GL::Texture2D_GL(RenderSystem* renderSystem, const std::string& name, const Image* image,
                           bool mipMapped)
    : Texture2D(renderSystem, name, image, mipMapped) {}

Texture2D_GL::~Texture2D_GL() {
    if (glName != 0) {
        glDeleteTextures(1, &glName);
    }
}

void Texture2D_GL::CreateSurface(const Image* source) {
    // Only the levels: the GL object follows at the next bind on the main thread.
    Texture2D::CreateSurface(source);
}

void Texture2D_GL::ReleaseSurface() {
    if (glName != 0) {
        glDeleteTextures(1, &glName);
        glName = 0;
    }
    Texture2D::ReleaseSurface();
}

void Texture2D_GL::Upload() {
    if (!HasSurface()) {
        Texture2D::CreateSurface(nullptr);
    }
    if (levels.empty()) {
        return;
    }
    glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Image row 0 is the bottom row and GL row 0 is t = 0: rows go up in memory order.
    for (std::size_t v = 0; v < levels.size(); ++v) {
        const Image& level = levels[v];
        const bool alpha = level.GetDepth() == 32;
        glTexImage2D(GL_TEXTURE_2D, GLint(v), alpha ? GL_RGBA8 : GL_RGB8, GLsizei(level.GetWidth()),
                     GLsizei(level.GetHeight()), 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                     level.GetPixels());
    }
    // Without this, a mip filter on a texture of one level leaves it incomplete (black).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
    appliedFilter = appliedAnisotropy = appliedAddressU = appliedAddressV = -1;
}

void Texture2D_GL::Bind(RenderSystem& rs, unsigned stage) {
    if (glName == 0) {
        Upload();
        if (glName == 0) {
            glBindTexture(GL_TEXTURE_2D, 0);
            return;
        }
    } else {
        glBindTexture(GL_TEXTURE_2D, glName);
    }
    const int filter = int(rs.GetTextureFilter(stage));
    const bool anisotropic = filter == 2 && rs.GetVideoSettings().GetTextureAnisotropy() >= 2 &&
                             rs.GetMaxAnisotropy() > 1;
    const int anisotropy = anisotropic ? int(rs.GetTextureAnisotropy(stage)) : 1;
    if (filter != appliedFilter && filter >= 0 && filter <= 2) {
        static const GLint minFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilters[filter]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == 0 ? GL_NEAREST : GL_LINEAR);
        appliedFilter = filter;
    }
    if (anisotropy != appliedAnisotropy && rs.GetMaxAnisotropy() > 1) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(anisotropy));
        appliedAnisotropy = anisotropy;
    }
    const int addressU = rs.GetTextureAddressU(stage) == 0 ? 0 : 1;
    const int addressV = rs.GetTextureAddressV(stage) == 0 ? 0 : 1;
    if (addressU != appliedAddressU) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, addressU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        appliedAddressU = addressU;
    }
    if (addressV != appliedAddressV) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, addressV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        appliedAddressV = addressV;
    }
}

}  // namespace VarnelEngine
