#include "engine/kernel/Engine.h"

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
std::function<void(std::string_view)>& Observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

template <typename T>
void Release(T*& object, std::string_view name) {
    if (object) {
        delete object;
        object = nullptr;
        Observer() ? Observer()(std::string("-").append(name)) : void();
    }
}
}  // namespace

void Engine::SetLifecycleObserver(std::function<void(std::string_view)> observer) {
    Observer() = std::move(observer);
}

void Engine::Notify(std::string_view event) {
    if (Observer()) {
        Observer()(event);
    }
}

Engine::Engine(const EngineParameters& params) : parameters(params) {
    if (parameters.applicationName.empty()) {
        parameters.applicationName = "Varnel Engine";
        parameters.version = 67;
    }
    try {
        Build();
    } catch (...) {
        TearDown();
        throw;
    }
}

Engine::~Engine() {
    TearDown();
}

void Engine::Build() {
    const EngineParameters& p = parameters;
    messageManager =
        new MessageManager(p.logFolder, p.logName, p.applicationName, p.logEnabled, p.logReopen);
    Notify("+MessageManager");
    SetRandomSeed(ClockSeed());
}

void Engine::TearDown() {
    Release(messageManager, "MessageManager");
}

void Engine::Update() {
    messageManager->ClearFrameMessages();
}

void Engine::Render() {}

void Engine::EndFrame() {
    Render();
    if (IsQuitting()) {
        messageManager->Message("\nExiting...\n");
    }
}

void Engine::Quit() {
    quitting = true;
}

bool Engine::IsQuitting() const {
    return quitting;
}

std::string Engine::WindowTitle(const std::string& applicationName, int version) {
    return applicationName + " " + IntToText(version / 100) + "." + IntToText(version % 100, 2);
}

std::string Engine::GetWindowTitle() const {
    return WindowTitle(parameters.applicationName, parameters.version);
}

}  // namespace VarnelEngine
