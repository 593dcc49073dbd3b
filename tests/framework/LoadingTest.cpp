#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/kernel/Error.h"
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
    std::atomic<bool> mainThreadWaited{false};
    bool waitForMainThread = false;
    const char* failure = nullptr;
    bool loaded = false;
};

struct ProbeWindow : GUILoadingWindowBase {
    void Run(DataKeeper* keeper) { RunLoading(keeper); }
    std::thread CreateWorker(std::function<void()> routine) override {
        if (noThreads) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return GUILoadingWindowBase::CreateWorker(std::move(routine));
    }
    void WaitStep() override {
        ++waitSteps;
        if (keeper) {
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
            EXPECT_EQ(e.text, keeper.failure);
        }
        EXPECT_FALSE(keeper.loaded);
    }
}
