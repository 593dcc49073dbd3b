#pragma once

#include <string>

namespace VarnelEngine {

// Failures travel as these exceptions, thrown by value and caught by reference.
class Error {
public:
    explicit Error(std::string text) : text(std::move(text)) {}
    virtual ~Error() = default;

    const std::string& GetText() const { return text; }

    std::string text;
};

// The file layer's failures: a file that cannot be opened, read, written or has a wrong format.
class FileError : public Error {
public:
    using Error::Error;
};

// Raised only by MessageManager::Fatal; caught only by the game loader.
class FatalError : public Error {
public:
    using Error::Error;
};

}  // namespace VarnelEngine
