#pragma once

// A headless engine for the menu screen tests, a stand-in background and a frame clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/TimerManager.h"
#include "game/GUIControl.h"
#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"
#include "tests/engine/kernel/HeadlessEngine.h"

namespace Dewdrop::Testing {

// Raises and lowers its title panel at once when asked (or only when told to in a test).
class FakeBackground : public GUIMenuBackground {
public:
    bool IsTitlePanelUp() const override { return panelUp; }
    bool IsTitlePanelVisible() const override { return panelVisible; }
    bool IsTitlePanelJustUp() const override { return panelJustUp; }
    void ClearTitlePanelJustUp() override { panelJustUp = false; }
    void RaiseTitlePanel() override {
        ++raises;
        panelVisible = true;
    }
    void LowerTitlePanel() override {
        ++lowers;
        panelUp = false;
        panelVisible = false;
    }
    void PrintTitle(const std::u16string& title) override { printed = title; }
    void ShowBackground() override {
        ++shows;
        fadeDone = false;
    }
    bool IsFadeDone() const override { return fadeDone; }
    // The panel's appear animation has ended.
    void FinishRaise() {
        panelUp = true;
        panelJustUp = true;
    }

    bool panelUp = false, panelVisible = false, panelJustUp = false, fadeDone = false;
    int raises = 0, lowers = 0, shows = 0;
    std::u16string printed;
};

class MenuTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        engine->timerManager->SetFixedFrameTime(0.02f);
        root = engine->guiManager->CreateWindow(VarnelEngine::WINDOW_VISIBLE, {0, 0}, {800, 600});
        manager = std::make_unique<GUIMenuWindowManager>(&background);
        manager->slotFree = true;
    }
    void TearDown() override {
        windowsTearDown();
        manager.reset();
        engine.reset();
    }
    // Tests that own windows delete them here, before the engine goes.
    virtual void windowsTearDown() {}

    // One frame: the clock moves on, then f runs (the windows' updates).
    // Drawing first empties last frame's text queues.
    template <typename F>
    void Frame(F&& f) {
        engine->guiManager->Render();
        engine->timerManager->Update();
        f();
    }
    template <typename F>
    void Frames(int n, F&& f) {
        for (int i = 0; i < n; ++i) {
            Frame(f);
        }
    }
    // The texts queued on a window in this frame.
    static std::vector<const VarnelEngine::TextItem*> Queued(const VarnelEngine::GUIWindow* w) {
        std::vector<const VarnelEngine::TextItem*> items;
        for (unsigned i = 0; w && i < w->GetTextCount(); ++i) {
            items.push_back(w->GetTexts()[i].get());
        }
        return items;
    }
    static void Click(GUIControl* button) { button->GetButton()->clicked = true; }
    static void Release(GUIControl* button) { button->GetButton()->clicked = false; }

    void WriteData(const std::string& name, const std::string& text) {
        std::filesystem::path p = folder / "Data" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    VarnelEngine::GUIWindow* root = nullptr;
    FakeBackground background;
    std::unique_ptr<GUIMenuWindowManager> manager;
};

}  // namespace Dewdrop::Testing
