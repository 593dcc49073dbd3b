/*
 * Turns configuration commands into screenshots and AVI movies. Update, called once per frame,
 * consumes each pending command, picks a file name and then either saves one captured image or
 * appends a frame to a running movie. Capture reads the render system's last picture, requires it
 * to match the render target and converts it to 24 bits, and any capture failure also ends a
 * recording. Files go to a ScreenCaptures folder in the install root, or under the user folder
 * when the root cannot be written.
 */
#include "engine/render/ScreenCapture.h"

#include <unistd.h>

#include <vector>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

namespace {
const char* const kFolder = "ScreenCaptures";

const char* ExtensionOfFormat(int format) {
    return format == 0 ? "bmp" : format == 1 ? "tga" : "jpg";
}

bool Writable(const std::string& folder) {
    return ::access(ToSystemPath(folder).c_str(), W_OK) == 0;
}
}  // namespace

ScreenCapture::ScreenCapture(MessageManager* log, FileManager* fileManager, Config* config,
                             Window* window, RenderSystem* renderSystem,
                             const std::string& userFolder)
    : log(log),
      fileManager(fileManager),
      config(config),
      window(window),
      renderSystem(renderSystem),
      userFolder(userFolder) {}

ScreenCapture::~ScreenCapture() {
    StopRecording();
}

// A command is pending while its ready flag is clear; marking it ready here makes each request
// fire on a single Update only.
bool ScreenCapture::FireIfPending(const char* command) {
    if (config->IsReady(command)) {
        return false;
    }
    config->SetReady(command, true);
    return true;
}

void ScreenCapture::Update() {
    // A negative format is written back as 0, so the plain command then saves a bmp.
    if (config->GetInt("sc_take_screenshot_format") < 0) {
        config->SetValue("sc_take_screenshot_format", "0");
    }
    // The last command handled decides the format.
    if (FireIfPending("sc_take_screenshot")) {
        screenshotPending = true;
        format = config->GetInt("sc_take_screenshot_format");
    }
    // Checked after the plain command and before the jpg one, so when several fire in one Update
    // the jpg format wins.
    if (FireIfPending("sc_take_screenshot_tga")) {
        screenshotPending = true;
        format = 1;
    }
    if (FireIfPending("sc_take_screenshot_jpg")) {
        screenshotPending = true;
        format = 2;
    }
    if (screenshotPending) {
        fileName = ChooseFileName("picture", ExtensionOfFormat(format));
    }
    if (FireIfPending("sc_start_movie_record")) {
        StartRecording();
    }
    if (FireIfPending("sc_stop_movie_record")) {
        StopRecording();
    }
    // A screenshot takes the whole Update: a running movie gets no frame on that call.
    if (screenshotPending) {
        screenshotPending = false;
        Image image(log);
        if (Capture(image)) {
            image.Save(fileName, *fileManager);
        }
    } else if (recording) {
        AppendFrame();
    }
}

std::string ScreenCapture::CaptureFolder() const {
    const std::string root = fileManager->GetRootFolder();
    const std::string inRoot = root + "\\" + kFolder;
    // When the folder exists, its own write access decides; when it does not, the root's does.
    bool rootUsable = FileManager::FileExistsOnDisk(inRoot) ? Writable(inRoot) : Writable(root);
    // With no user folder there is no fallback, and the relative folder name is returned even when
    // the root is read-only.
    if (rootUsable || userFolder.empty()) {
        return kFolder;
    }
    if (!fallbackLogged && log) {
        fallbackLogged = true;
        log->Warning("The install folder is not writable, screen captures go to \"" + userFolder +
                     "\\" + kFolder + "\"");
    }
    return userFolder + "\\" + kFolder;
}

std::string ScreenCapture::ChooseFileName(const std::string& base,
                                          const std::string& extension) const {
    const std::string folder = CaptureFolder();
    // Counts up from 0 and returns the first name the file manager does not report as existing, so
    // an existing capture is not reused.
    for (unsigned i = 0;; ++i) {
        std::string name = folder + "\\" + base + UIntToText(i, 3) + "." + extension;
        if (!fileManager->Exists(name)) {
            return name;
        }
    }
}

bool ScreenCapture::Capture(Image& image) {
    bool ok = renderSystem != nullptr;
    if (ok) {
        try {
            renderSystem->CaptureScreen(image);
        } catch (const Error&) {
            ok = false;
        }
    }
    if (ok) {
        // The frame as drawn: the letterboxed area's real pixels, not the mode's size.
        const PixelSize target = renderSystem->GetRenderTarget();
        // A picture whose size differs from the render target counts as a failure, just like a
        // thrown Error or an empty image.
        ok = image.GetWidth() == target.width && image.GetHeight() == target.height;
    }
    if (ok && image.GetDepth() != 24) {
        image.ConvertDepth(24);
    }
    if (!ok || image.IsEmpty()) {
        log->Error("Failed to print image from screen");
        StopRecording();
        return false;
    }
    return true;
}

void ScreenCapture::StartRecording() {
    if (!videoForWindowsUsable) {
        log->Error("Video For Windiws version is too old");
        return;
    }
    if (recording) {
        log->Error("AVI recording was already started");
        return;
    }
    fileName = ChooseFileName("movie", "avi");
    log->Message("AVI recording is starting...");
    // Set before the first capture so that a failing capture's StopRecording clears it again.
    recording = true;
    frameIndex = 0;
    Image frame(log);
    if (!Capture(frame)) {
        return;
    }
    try {
        // The first frame fixes the movie's width and height; AppendFrame rejects frames of any
        // other size.
        avi.Open(*fileManager, fileName, frame.GetWidth(), frame.GetHeight(), kMovieFramesPerSecond,
                 movieSizeLimit);
    } catch (const FileError&) {
        log->Error("Failed to create avi stream");
        StopRecording();
    }
}

void ScreenCapture::AppendFrame() {
    Image frame(log);
    if (!Capture(frame)) {
        return;
    }
    std::vector<std::uint8_t> jpeg;
    // Every frame of a movie has the size of its first one.
    bool written = frame.GetWidth() == avi.GetWidth() && frame.GetHeight() == avi.GetHeight() &&
                   frame.WriteJPEG(jpeg);
    if (written) {
        try {
            written = avi.AddFrame(jpeg);
        } catch (const FileError&) {
            written = false;
        }
    }
    if (!written) {
        log->Error("Failed to write to avi stream");
        StopRecording();
        return;
    }
    ++frameIndex;
}

void ScreenCapture::StopRecording() {
    // Returning early makes repeated calls, such as the one in the destructor, harmless.
    if (!recording) {
        return;
    }
    recording = false;
    try {
        avi.Close();
    } catch (const FileError& error) {
        log->Error(error.text);
    }
    log->Message("AVI record finished");
}

}  // namespace VarnelEngine
