#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace AudioTool {

// A recipe problem, with the file and line it was found on.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One non-empty line of a recipe: a key and its arguments, split at white space.
struct RecipeLine {
    std::string file;
    int number = 0;
    std::string key;
    std::vector<std::string> args;

    [[noreturn]] void Fail(const std::string& what) const;
    void ExpectArgs(std::size_t low, std::size_t high) const;
    double Number(std::size_t index) const;
    // A pitch in Hz: a note name ("C5", "F#4", "Bb3") or a MIDI number ("72").
    double Pitch(std::size_t index) const;
};

// Reads a recipe: "//" starts a comment, blank lines are skipped.
std::vector<RecipeLine> ReadRecipe(const std::string& path);
std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& name);

double MidiToFrequency(double midi);
// MIDI number of a note name or number; throws std::invalid_argument when it is neither.
double ParseMidi(const std::string& text);

}  // namespace AudioTool
