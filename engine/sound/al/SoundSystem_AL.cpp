/*
 * Opens an OpenAL device and context, either the default output or a loopback device whose mix a
 * caller renders by hand, and tears them down in Release. The constructor logs each step and, on
 * any failure, releases what was made and throws, so a half-built system holds no device. Once the
 * context is current it records whether direct channels exist, which SoundBuffer_AL consults.
 * Listener calls are stored in the base class and mirrored to OpenAL with z negated, and
 * CheckError and ErrorText turn the pending AL error into a logged message.
 */
#include "engine/sound/al/SoundSystem_AL.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/sound/al/SoundBuffer_AL.h"
#include "engine/sound/al/Sound_AL.h"

namespace VarnelEngine {

namespace {
// The log's message kinds include an enumerator named Error.
using EngineError = class Error;
}  // namespace

SoundSystem_AL::SoundSystem_AL(MessageManager* messageManager, FileManager* fileManager,
                               Config* config, Window* window, bool use3D, bool loopback)
    : SoundSystem(messageManager, fileManager, config, window, use3D), loopback(loopback) {
    messageManager->Message("\nInitialization of OpenAL Subsystem:");
    messageManager->Message("...Creating a device...");
    if (loopback) {
        // The loopback extension is reached through a function pointer; if it is absent, device
        // stays null and construction fails.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = open ? open(nullptr) : nullptr;
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        messageManager->Error("Failed to create a device");
        // A destructor does not run when its constructor throws, so Release is called here before
        // each throw.
        Release();
        throw EngineError("");
    }
    messageManager->Message("...Creating a context...");
    // The game uses no effect slots. OpenAL Soft sets aside mixing state for every send of
    // every voice it might play (8 MB with the two default sends), so ask for none.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    // The loopback device mixes 16-bit stereo at LoopbackRate, matching what RenderLoopback
    // writes.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,
                                         LoopbackRate,
                                         ALC_MAX_AUXILIARY_SENDS,
                                         0,
                                         0};
    // Both attribute lists are key and value pairs ended by a single 0.
    context = alcCreateContext(device, loopback ? loopbackAttributes : attributes);
    if (!context) {
        messageManager->Error("Failed to create a context");
        Release();
        throw EngineError("");
    }
    messageManager->Message("...Making the context current...");
    if (!alcMakeContextCurrent(context)) {
        messageManager->Error("Failed to make the context current");
        Release();
        throw EngineError("");
    }
    // Queried only after the context is current, since extension checks apply to the current
    // context.
    directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    alGetError();
    messageManager->Message("");
    // Runs this class's overrides, so OpenAL's listener matches the stored defaults from the
    // start.
    ResetListener();
}

SoundSystem_AL::~SoundSystem_AL() {
    Release();
}

void SoundSystem_AL::Release() {
    messageManager->Message("OpenAL system destroying:");
    if (context) {
        messageManager->Message("...Releasing context...");
        // The context is made non-current before it is destroyed and is released before the
        // device; both pointers are nulled so a second Release does nothing.
        if (alcGetCurrentContext() == context) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        messageManager->Message("...Releasing device...");
        alcCloseDevice(device);
        device = nullptr;
    }
}

void SoundSystem_AL::Refresh() {
    // Buffers are never lost and 3D settings apply at once: only report what went wrong.
    CheckError("SoundSystem_AL::Refresh");
}

std::unique_ptr<Sound> SoundSystem_AL::CreateSound(const std::string& fileName) {
    return std::make_unique<Sound_AL>(this, fileName);
}

std::unique_ptr<SoundBuffer> SoundSystem_AL::CreateBuffer(const std::string& fileName) {
    auto buffer = std::make_unique<SoundBuffer_AL>(this, fileName);
    buffer->Load(nullptr);
    return buffer;
}

std::unique_ptr<SoundBuffer> SoundSystem_AL::CreateBuffer(SoundBuffer& source) {
    auto buffer = std::make_unique<SoundBuffer_AL>(this, source.GetFileName());
    buffer->Load(&source);
    return buffer;
}

// The engine's positions are left-handed; OpenAL's are right-handed.
void SoundSystem_AL::SetListenerPosition(const Vector3& position) {
    SoundSystem::SetListenerPosition(position);
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
}

void SoundSystem_AL::SetListenerOrientation(const Vector3& front, const Vector3& top) {
    SoundSystem::SetListenerOrientation(front, top);
    // The default front (0, 0, -1) is sent to OpenAL as (0, 0, 1).
    const ALfloat orientation[6] = {front.x, front.y, -front.z, top.x, top.y, -top.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundSystem_AL::RenderLoopback(std::int16_t* destination, int frames) {
    if (!loopback || !device) {
        return;
    }
    // Looked up once, on the first call, and kept for every later call.
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) {
        // destination needs room for frames times two int16 values.
        render(device, destination, frames);
    }
}

void SoundSystem_AL::CheckError(const char* operation) const {
    // alGetError returns and clears the one pending code, so each check reports whatever went
    // wrong since the previous check.
    ALenum code = alGetError();
    if (code != AL_NO_ERROR) {
        messageManager->Error(std::string("OpenAL Subsystem (") + operation +
                              "): " + ErrorText(code));
    }
}

std::string SoundSystem_AL::ErrorText(ALenum code) {
    switch (code) {
        case AL_INVALID_NAME:
            return "A bad name (ID) was passed to an OpenAL function.";
        case AL_INVALID_ENUM:
            return "An invalid enumeration value was passed to an OpenAL function.";
        case AL_INVALID_VALUE:
            return "An invalid parameter was passed to the returning function.";
        case AL_INVALID_OPERATION:
            return "This function is not valid for the current state of this object.";
        case AL_OUT_OF_MEMORY:
            return "The OpenAL subsystem could not allocate sufficient memory to complete the "
                   "caller's request.";
        default:
            // Codes not listed above are shown by their number.
            return "Unknown error (Code: " + std::to_string(int(code)) + ")";
    }
}

}  // namespace VarnelEngine
