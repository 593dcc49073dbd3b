#pragma once

#include <cstdint>
#include <string>

#include "engine/render/AviWriter.h"

namespace VarnelEngine {

class Config;
class FileManager;
class Image;
class MessageManager;
class RenderSystem;
class Window;

// Screenshots (BMP, TGA, JPEG) and MJPEG AVI movies of the picture just drawn, driven by the
// "sc_" commands. Files go to "ScreenCaptures\" below the file manager's root, or below the
// user folder when the root is not writable.
class ScreenCapture {
public:
    static constexpr unsigned kMovieFramesPerSecond = 33;

    // renderSystem reads the picture; userFolder is where captures go when the install
    // folder is read-only (empty: no fallback).
    ScreenCapture(MessageManager* log, FileManager* fileManager, Config* config, Window* window,
                  RenderSystem* renderSystem, const std::string& userFolder = "");
    virtual ~ScreenCapture();  // finishes a running recording

    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Once per frame, after the frame was presented.
    void Update();

    void StartRecording();
    void StopRecording();

    bool IsRecording() const { return recording; }
    std::uint32_t GetFrameIndex() const { return frameIndex; }
    int GetFormat() const { return format; }
    const std::string& GetFileName() const { return fileName; }
    // Movies end with "Failed to write to avi stream" before reaching this size.
    void SetMovieSizeLimit(std::uint32_t bytes) { movieSizeLimit = bytes; }

    // "<folder>\<base><number>.<extension>" for the first number from 0 on (at least three
    // digits) whose file does not exist yet.
    std::string ChooseFileName(const std::string& base, const std::string& extension) const;

private:
    // The picture of the window's size as a 24-bit image; false (logged, recording stopped)
    // when it cannot be read or its size differs from the window's.
    bool Capture(Image& image);
    void AppendFrame();
    std::string CaptureFolder() const;
    bool FireIfPending(const char* command);

    MessageManager* log;
    FileManager* fileManager;
    Config* config;
    Window* window;
    RenderSystem* renderSystem;
    std::string userFolder;
    bool videoForWindowsUsable = true;
    bool screenshotPending = false;
    int format = 0;
    std::string fileName;
    bool recording = false;
    std::uint32_t frameIndex = 0;
    AviWriter avi;
    std::uint32_t movieSizeLimit = AviWriter::kDefaultMaxBytes;
    mutable bool fallbackLogged = false;
};

}  // namespace VarnelEngine
