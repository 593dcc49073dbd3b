#include "framework/GUILoadingWindowBase.h"

#include <chrono>
#include <exception>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/kernel/Engine.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/DataKeeper.h"

namespace GameFramework {

GUILoadingWindowBase::GUILoadingWindowBase(VarnelEngine::Engine* engine) {
    UseEngine(engine);
}

void GUILoadingWindowBase::UseEngine(VarnelEngine::Engine* value) {
    engine = value;
    if (engine) {
        messageManager = engine->messageManager;
        timerManager = engine->timerManager;
        window = engine->window;
        renderSystem = engine->renderSystem;
        soundManager = engine->soundManager;
    }
}

GUILoadingWindowBase::~GUILoadingWindowBase() = default;

namespace {
// A load follows the release of the level before last and leaves many temporaries behind.
// glibc keeps freed pages inside its heaps unless they lie at the very top, so without a trim
// each new level's allocations landed beside the holes of the last and the resident size grew
// level after level until every stage had been seen. Trimming hands the free pages back to
// the system; it costs a few milliseconds, once per load.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

void GUILoadingWindowBase::Hide() {
    GUIScreenWindowBase::Hide();
    loadDone.store(false, std::memory_order_release);
}

std::thread GUILoadingWindowBase::CreateWorker(std::function<void()> routine) {
    return std::thread(std::move(routine));
}

void GUILoadingWindowBase::WaitStep() {
    // Events first, one at a time, until none is waiting.
    while (window && window->ProcessOneEvent()) {
    }
    // A fullscreen window shows its last picture by itself; a windowed one is presented
    // again so that it does not stay blank when uncovered.
    if (window && renderSystem && !window->IsFullscreen()) {
        renderSystem->SwapBuffers();
    }
    if (soundManager) {
        soundManager->Update(false);
    }
}

void GUILoadingWindowBase::RunLoading(DataKeeper* keeper) {
    loadDone.store(false, std::memory_order_release);
    if (!keeper) {
        loadDone.store(true, std::memory_order_release);
        return;
    }

    // The screen being left keeps its pictures only while it is on show: what is not drawn
    // now goes before the load decodes the next screen's pictures.
    if (engine && engine->shaderManager) {
        engine->shaderManager->GetTextureManager()->EvictUnused();
    }

    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = CreateWorker([this, keeper, &failure, delay = loadDelay] {
            try {
                if (delay > 0) {
                    std::this_thread::sleep_for(std::chrono::duration<float>(delay));
                }
                keeper->Start();
            } catch (...) {
                // Handed to the main thread: an exception leaving a thread would end the
                // process without the orderly teardown.
                failure = std::current_exception();
            }
            loadDone.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        if (messageManager) {
            messageManager->Warning(std::string("Loading without a thread: ") + e.what());
        }
        // The direct load: nothing to wait for afterwards.
        keeper->Start();
        keeper->Finish();
        ReturnFreedMemory();
        loadDone.store(true, std::memory_order_release);
        return;
    }

    for (;;) {
        WaitStep();
        if (loadDone.load(std::memory_order_acquire)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    if (failure) {
        ReturnFreedMemory();
        std::rethrow_exception(failure);
    }
    // Pictures read here, behind the loading screen, rather than in the next screen's first
    // frame.
    keeper->Finish();
    ReturnFreedMemory();
}

}  // namespace GameFramework
