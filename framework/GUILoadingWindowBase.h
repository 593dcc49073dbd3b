#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "framework/GUIScreenWindowBase.h"

namespace VarnelEngine {
class Engine;
class MessageManager;
class TimerManager;
class Window;
class RenderSystem;
class SoundManager;
}  // namespace VarnelEngine

namespace GameFramework {

class DataKeeper;

// The base of the two loading windows. RunLoading loads a data holder on a worker thread
// while the main thread keeps the application alive: it dispatches window events,
// re-presents the last picture in windowed mode and keeps streamed music going. No game
// frame runs meanwhile, and the main thread touches no asset manager.
class GUILoadingWindowBase : public GUIScreenWindowBase {
public:
    // engine may be null (tests): no events, no presentation, no sound.
    explicit GUILoadingWindowBase(VarnelEngine::Engine* engine = nullptr);
    ~GUILoadingWindowBase() override;

    void Update() override { result = WindowResult::None; }
    void Hide() override;

    bool IsLoadDone() const { return loadDone.load(std::memory_order_acquire); }
    // Test hook: the worker waits this long before it loads, so the window stays up.
    void SetLoadDelay(float seconds) { loadDelay = seconds; }

protected:
    // Takes the services the wait needs from engine (null: none).
    void UseEngine(VarnelEngine::Engine* engine);
    // Loads keeper and returns once it has loaded. An exception raised by the load (a fatal
    // error of a missing board, for instance) is rethrown here on the main thread after the
    // worker has been joined, so the orderly fatal path runs.
    void RunLoading(DataKeeper* keeper);
    // Starts the worker; throws std::system_error when no thread can be created (the load
    // then runs directly on the calling thread).
    virtual std::thread CreateWorker(std::function<void()> routine);
    // One pass of the wait while the worker loads.
    virtual void WaitStep();

    VarnelEngine::Engine* engine;
    VarnelEngine::MessageManager* messageManager = nullptr;
    VarnelEngine::TimerManager* timerManager = nullptr;
    VarnelEngine::Window* window = nullptr;
    VarnelEngine::RenderSystem* renderSystem = nullptr;
    VarnelEngine::SoundManager* soundManager = nullptr;
    std::atomic<bool> loadDone{false};
    float loadDelay = 0;
};

}  // namespace GameFramework
