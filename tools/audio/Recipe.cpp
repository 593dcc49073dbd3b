/*
 * Splits recipe text into keyed lines and converts their arguments into numbers and pitches. Any
 * bad value raises RecipeError with the file and line number. ReadRecipe loads a whole file and
 * hands it to ParseRecipe; the RecipeLine helpers then check argument counts and convert values as
 * the sound and music parsers ask for them.
 */
#include "tools/audio/Recipe.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace AudioTool {

// Messages read "name:12: what", using the line number that ParseRecipe counted.
void RecipeLine::Fail(const std::string& what) const {
    throw RecipeError(file + ":" + std::to_string(number) + ": " + what);
}

void RecipeLine::ExpectArgs(std::size_t low, std::size_t high) const {
    if (args.size() < low || args.size() > high) {
        // Example: "env" with three values gives "\"env\" takes 4 values, got 3"; a range reads
        // "takes 2 to 3 values".
        Fail("\"" + key + "\" takes " + std::to_string(low) +
             (high != low ? " to " + std::to_string(high) : std::string()) + " values, got " +
             std::to_string(args.size()));
    }
}

double RecipeLine::Number(std::size_t index) const {
    if (index >= args.size()) {
        Fail("\"" + key + "\" misses value " + std::to_string(index + 1));
    }
    const std::string& s = args[index];
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole argument must be the number: "1.5x" stops early and fails, and infinities and NaN
    // are refused.
    if (used != s.size() || !std::isfinite(value)) {
        Fail("\"" + s + "\" is not a number");
    }
    return value;
}

double RecipeLine::Pitch(std::size_t index) const {
    if (index >= args.size()) {
        Fail("\"" + key + "\" misses value " + std::to_string(index + 1));
    }
    try {
        return MidiToFrequency(ParseMidi(args[index]));
    } catch (const std::invalid_argument&) {
        Fail("\"" + args[index] + "\" is not a note");
    }
}

double MidiToFrequency(double midi) {
    // Equal temperament with MIDI 69 at 440 Hz: 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

double ParseMidi(const std::string& text) {
    if (text.empty()) {
        throw std::invalid_argument(text);
    }
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char first = text[0];
    if (first >= 'A' && first <= 'G') {
        // Each '#' or 'b' after the letter moves the pitch one semitone, so "C##4" is accepted.
        // The rest must be a whole integer octave.
        int semitone = kSteps[first - 'A'];
        std::size_t i = 1;
        while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
            semitone += text[i] == '#' ? 1 : -1;
            ++i;
        }
        std::size_t used = 0;
        int octave = 0;
        try {
            octave = std::stoi(text.substr(i), &used);
        } catch (const std::exception&) {
            throw std::invalid_argument(text);
        }
        if (i + used != text.size()) {
            throw std::invalid_argument(text);
        }
        // Octave -1 starts at MIDI 0: "C4" gives 12 × 5 + 0 = 60, and "Bb3" gives 12 × 4 + 11 - 1
        // = 58.
        return 12.0 * (octave + 1) + semitone;
    }
    // Text not starting with A to G must be a plain number from 0 to 140; fractions are allowed.
    std::size_t used = 0;
    double midi = 0;
    try {
        midi = std::stod(text, &used);
    } catch (const std::exception&) {
        throw std::invalid_argument(text);
    }
    if (used != text.size() || midi < 0 || midi > 140) {
        throw std::invalid_argument(text);
    }
    return midi;
}

std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& name) {
    std::vector<RecipeLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Every physical line is counted, including comment and blank ones, so error numbers match
        // the file.
        ++number;
        std::size_t cut = raw.find("//");
        if (cut != std::string::npos) {
            raw.erase(cut);
        }
        std::istringstream words(raw);
        RecipeLine line;
        line.file = name;
        line.number = number;
        // A line left empty after cutting the comment has no key and is skipped. Splitting on
        // white space also drops a trailing '\r'.
        if (!(words >> line.key)) {
            continue;
        }
        for (std::string w; words >> w;) {
            line.args.push_back(w);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<RecipeLine> ReadRecipe(const std::string& path) {
    // The file is read in full as binary, and the path becomes the name in every error message.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RecipeError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecipe(text.str(), path);
}

}  // namespace AudioTool
