/*
 * Builds and serialises "VESRF" shader descriptions. The ShaderData factories cover the common
 * cases: Additive and StateSheet start from Texture with blending forced on and then overwrite
 * what differs, so a change to Texture reaches all three. ShaderWriter::Write writes the header
 * fields and blend codes, then checks and writes each stage through BinaryWriter. How many bytes a
 * stage takes depends on its kind.
 */
#include "tools/contentlib/ShaderWriter.h"

#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

namespace {

// Rejects any ASCII capital and any name that begins with "data\". An empty name passes both
// tests, and that is how an absent opacity texture is written.
void CheckName(const std::string& name) {
    for (unsigned char c : name) {
        if (c >= 'A' && c <= 'Z') {
            throw std::invalid_argument("shader: texture names are lower case: " + name);
        }
    }
    if (name.rfind("data\\", 0) == 0) {
        throw std::invalid_argument("shader: texture names are relative to data: " + name);
    }
}

}  // namespace

ShaderData ShaderData::Empty() {
    return {};
}

ShaderData ShaderData::Texture(const std::string& colour, const std::string& opacity,
                               bool blended) {
    ShaderData s;
    // An opacity picture implies blending even when blended is false. For example, Texture("a",
    // "b") gets flags 1, blend codes 4/5 and stage flag 1 (mip-mapped).
    const bool blend = blended || !opacity.empty();
    if (blend) {
        s.flags = 1;
        s.srcBlend = Blend::SrcAlpha;
        s.dstBlend = Blend::InvSrcAlpha;
    }
    ShaderStage st;
    st.stageFlags = blend ? 1 : 0;
    st.colourTexture = colour;
    st.opacityTexture = opacity;
    s.stages.push_back(st);
    return s;
}

ShaderData ShaderData::Additive(const std::string& colour, const std::string& opacity) {
    ShaderData s = Texture(colour, opacity, true);
    // Keeps the source factor at SrcAlpha (4) and only moves the destination from 5 to 1, which
    // turns the alpha blend into an additive one.
    s.dstBlend = Blend::One;
    return s;
}

ShaderData ShaderData::StateSheet(const std::string& colour, const std::string& opacity,
                                  uint32_t columns, uint32_t rows, uint32_t frames) {
    ShaderData s = Texture(colour, opacity, true);
    auto& st = s.stages[0];
    // Kind 1 is a sprite sheet. Write later refuses more frames than cells: 3 columns by 2 rows
    // allow at most 6 frames.
    st.kind = 1;
    st.columns = columns;
    st.rows = rows;
    st.frameCount = frames;
    st.framesPerSecond = 0;
    return s;
}

std::vector<uint8_t> ShaderWriter::Write(const ShaderData& s) {
    // The stage count is checked before anything is written, because a file may hold at most two
    // stages.
    if (s.stages.size() > 2) {
        throw std::invalid_argument("shader: at most two stages");
    }
    BinaryWriter out("VESRF", version);
    out.U32(s.flags);
    for (const auto& c : s.colours) {
        out.Floats(c, 4);
    }
    out.F32(s.value1);
    out.U32(s.value2);
    out.U32(s.srcBlend);
    out.U32(s.dstBlend);
    out.U32(static_cast<uint32_t>(s.stages.size()));
    for (const auto& st : s.stages) {
        CheckName(st.colourTexture);
        CheckName(st.opacityTexture);
        // These stage checks run in the middle of writing. A throw discards the BinaryWriter, so
        // no partial file is ever returned.
        if (st.kind > 4) {
            throw std::invalid_argument("shader: stage kind above 4");
        }
        if (st.kind == 1 && st.frameCount > st.columns * st.rows) {
            throw std::invalid_argument("shader: more sheet frames than cells");
        }
        out.U32(st.stageFlags);
        out.U32(st.kind);
        // Kind 0 carries no frame fields, and only kind 1 carries columns and rows, so a reader
        // must follow the same branches to find the texture names.
        if (st.kind != 0) {
            out.U32(st.frameCount);
            out.F32(st.framesPerSecond);
        }
        if (st.kind == 1) {
            out.U32(st.columns);
            out.U32(st.rows);
        }
        out.String(st.colourTexture);
        out.String(st.opacityTexture);
        out.U32(st.addressU);
        out.U32(st.addressV);
        out.F32(st.scaleU);
        out.F32(st.scaleV);
        out.F32(st.offsetU);
        out.F32(st.offsetV);
    }
    return out.Finish();
}

}  // namespace ContentTools
