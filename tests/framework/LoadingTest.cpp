/*
 * Checks GUILoadingWindowBase::RunLoading. A DataKeeper's Load runs on a worker while the main
 * thread waits, or runs directly when no thread can be made. A FatalError from either path reaches
 * the caller, and prefetched pictures are read on the main thread after the load. ProbeKeeper
 * records which thread loaded it, and can block until the main thread has stepped its wait loop or
 * throw a chosen error. ProbeWindow overrides worker creation and the wait step, to simulate
 * thread failure and to release the keeper.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/kernel/Error.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "framework/DataKeeper.h"
#include "framework/GUILoadingWindowBase.h"

using namespace GameFramework;

namespace {

// A holder whose load waits until the main thread has been through its wait loop, so the
// test sees both threads take part.
struct ProbeKeeper : DataKeeper {
    ProbeKeeper() : DataKeeper(nullptr) {}
    void Load() override {
        loadThread = std::this_thread::get_id();
        if (waitForMainThread) {
            // Spins until WaitStep has run at least once, proving the main thread was in its wait
            // loop during the load. It is only switched on with a worker, since on the main thread
            // nothing could set the flag.
            while (!mainThreadWaited.load()) {
                std::this_thread::yield();
            }
        }
        if (failure) {
            throw VarnelEngine::FatalError(failure);
        }
        loaded = true;
    }
    std::thread::id loadThread;
    // Atomic because the main thread writes it while the worker reads it.
    std::atomic<bool> mainThreadWaited{false};
    bool waitForMainThread = false;
    const char* failure = nullptr;
    bool loaded = false;
};

struct ProbeWindow : GUILoadingWindowBase {
    void Run(DataKeeper* keeper) { RunLoading(keeper); }
    std::thread CreateWorker(std::function<void()> routine) override {
        if (noThreads) {
            // Throws what std::thread throws when no thread can be started, which sends the window
            // to its direct load.
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return GUILoadingWindowBase::CreateWorker(std::move(routine));
    }
    void WaitStep() override {
        ++waitSteps;
        if (keeper) {
            // Releases a keeper that is spinning in Load on the worker.
            keeper->mainThreadWaited = true;
        }
    }
    ProbeKeeper* keeper = nullptr;
    bool noThreads = false;
    int waitSteps = 0;
};

}  // namespace

TEST(Loading, RunsOnAWorkerWhileTheMainThreadWaits) {
    ProbeKeeper keeper;
    keeper.waitForMainThread = true;
    ProbeWindow window;
    window.keeper = &keeper;
    window.Run(&keeper);
    EXPECT_TRUE(keeper.loaded);
    EXPECT_TRUE(window.IsLoadDone());
    EXPECT_NE(keeper.loadThread, std::this_thread::get_id());
    EXPECT_GE(window.waitSteps, 1);
    window.Hide();
    // Hide resets the done state.
    EXPECT_FALSE(window.IsLoadDone());
}

TEST(Loading, WithoutAThreadLoadsDirectlyAndDoesNotWait) {
    ProbeKeeper keeper;
    ProbeWindow window;
    window.noThreads = true;
    window.Run(&keeper);
    EXPECT_TRUE(keeper.loaded);
    EXPECT_TRUE(window.IsLoadDone());
    EXPECT_EQ(keeper.loadThread, std::this_thread::get_id());
    // There are no wait steps, because a direct load is finished before there is anything to wait
    // for.
    EXPECT_EQ(window.waitSteps, 0);
}

TEST(Loading, AnErrorOnTheWorkerReachesTheMainThread) {
    // Without the hand-over the exception would end the process on the worker.
    for (bool noThreads : {false, true}) {
        ProbeKeeper keeper;
        keeper.failure = "File \"data\\boards\\gone.blf\" not found";
        ProbeWindow window;
        window.noThreads = noThreads;
        try {
            window.Run(&keeper);
            ADD_FAILURE() << "no error";
        } catch (const VarnelEngine::FatalError& e) {
            // The error text arrives unchanged on the caller's thread in both modes.
            EXPECT_EQ(e.text, keeper.failure);
        }
        EXPECT_FALSE(keeper.loaded);
    }
}

TEST(Loading, PicturesToPrefetchAreReadOnTheMainThreadOnceTheLoadIsDone) {
    for (bool noThreads : {false, true}) {
        // A texture whose levels are gone, as after an eviction, with a picture to read.
        VarnelEngine::Texture2D texture(nullptr, "guide", nullptr, false);
        std::thread::id readOn;
        bool loadedFirst = false;
        ProbeKeeper keeper;
        // The source records its thread and whether Load had already finished when the picture was
        // read, then makes a 4 by 4, 24-bit image.
        texture.SetSource([&](VarnelEngine::Image& picture) {
            readOn = std::this_thread::get_id();
            loadedFirst = keeper.loaded;
            picture.Create(4, 4, nullptr, 24);
            return true;
        });
        keeper.Prefetch(&texture);
        // A null entry in the prefetch list is accepted alongside the real texture.
        keeper.Prefetch(nullptr);
        ProbeWindow window;
        window.noThreads = noThreads;
        window.Run(&keeper);
        EXPECT_EQ(readOn, std::this_thread::get_id()) << noThreads;
        EXPECT_TRUE(loadedFirst) << noThreads;
        ASSERT_FALSE(texture.GetLevels().empty()) << noThreads;
        EXPECT_EQ(texture.GetLevels()[0].GetWidth(), 4u);
        // After the read, the texture has its levels back and a surface.
        EXPECT_TRUE(texture.HasSurface());
    }
}
