/*
 * Turns a music recipe into composed, rendered notes. ParseMusicRecipe builds a MusicDesign from
 * recipe lines and checks that the form, the sections and the instruments refer to each other.
 * ComposeVoices then draws chords, tunes, arpeggios and sparkles from one seeded Dice in a fixed
 * order, and ComposeMusic renders those voices into a stereo loop and adds reverb. Key turns scale
 * degrees into MIDI numbers for the chosen mode, and every note start is wrapped into the track
 * length so the piece loops. All random choices come from a single sequence, so changing the order
 * of draws or of the form changes every note after it.
 */
#include "tools/audio/Composer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "tools/audio/SoundRecipe.h"

namespace AudioTool {

namespace {

// Semitone offsets of the seven scale steps of each mode, counted from the key note.
// ParseMusicRecipe accepts only these names for "mode", and ComposeVoices looks the steps up with
// at().
const std::map<std::string, std::vector<int>>& Modes() {
    static const std::map<std::string, std::vector<int>> modes = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},      {"lydian", {0, 2, 4, 6, 7, 9, 11}},
        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}}, {"dorian", {0, 2, 3, 5, 7, 9, 10}},
        {"aeolian", {0, 2, 3, 5, 7, 8, 10}},
    };
    return modes;
}

// Role names a "section" line may assign; any other name before "=" fails the recipe.
const std::set<std::string>& Roles() {
    static const std::set<std::string> roles = {"lead", "arp", "pad", "bass", "sparkle"};
    return roles;
}

// Draws from the seed; the raw engine output keeps the result the same on every platform.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // Keeps the top 24 bits of the 32-bit draw and divides by 2^24, so the result lies in [0, 1)
    // and never reaches 1.
    double Unit() { return static_cast<double>(engine_() >> 8) / 16777216.0; }
    // Uniform integer in [0, n), with min guarding the top end. n must be at least 1, so Pick
    // needs a non-empty vector.
    int Below(int n) { return std::min(n - 1, static_cast<int>(Unit() * n)); }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 engine_;
};

// Pitches and chords of one key.
class Key {
public:
    Key(double root, const std::vector<int>& steps) : root_(root), steps_(steps) {
        // A third step of 3 semitones marks a minor mode (dorian and aeolian here), which takes a
        // different set of pentatonic degrees.
        minor_ = steps_[2] == 3;
        // The five steps of the mode that never rub: its pentatonic scale.
        penta_ = minor_ ? std::vector<int>{0, 2, 3, 4, 6} : std::vector<int>{0, 1, 2, 4, 5};
    }
    // MIDI number of a scale degree counted from the key note (negative degrees go down).
    double Degree(int degree, int octaveShift = 0) const {
        // floor keeps negative degrees right: degree -1 gives octave -1 and index 6, one step
        // below the key note, where integer division would give octave 0 and index -1.
        int octave = static_cast<int>(std::floor(degree / 7.0));
        int index = degree - 7 * octave;
        // Example: root 62 in major, degree 9 gives octave 1 and index 2, so 62 + 12 + 4 = 78.
        return root_ + 12.0 * (octave + octaveShift) + steps_[static_cast<std::size_t>(index)];
    }
    bool Diminished(int degree) const {
        // A triad is diminished when its fifth spans 6 semitones. In major, degree 6 (11
        // semitones) to degree 10 (12 + 5 = 17) gives 6.
        return std::lround(Degree(degree + 4) - Degree(degree)) == 6;
    }
    std::vector<int> Chord(int degree) const { return {degree, degree + 2, degree + 4}; }
    bool InChord(int degree, int chord) const {
        // Folds the degree's distance from the chord root into 0 to 6, even for negative degrees;
        // 0, 2 and 4 are the root, third and fifth. Example: degree -1 against chord 4 gives ((-5
        // % 7) + 7) % 7 = 2, the third.
        int d = ((degree - chord) % 7 + 7) % 7;
        return d == 0 || d == 2 || d == 4;
    }
    // Scale degrees of the pentatonic notes within [low, high] (MIDI), ascending.
    std::vector<int> Pentatonic(double low, double high) const {
        std::vector<int> out;
        // Scans degrees from three octaves below the key note to five above. That covers every
        // range ComposeVoices asks for, which reaches up to root + 36.
        for (int d = -21; d < 35; ++d) {
            int index = ((d % 7) + 7) % 7;
            double m = Degree(d);
            if (m >= low && m <= high &&
                std::find(penta_.begin(), penta_.end(), index) != penta_.end()) {
                out.push_back(d);
            }
        }
        return out;
    }

private:
    double root_;
    std::vector<int> steps_;
    std::vector<int> penta_;
    bool minor_ = false;
};

// One melody note in section time: start and length in beats, pitch as a scale degree that
// Key::Degree turns into MIDI when the note is placed.
struct MelodyNote {
    double beat;   // from the start of the section
    double beats;  // length
    int degree;
};

// What a section plays each time it comes back: one chord degree per bar, its melody, and which of
// the four arpeggio patterns it uses.
struct SectionPlan {
    std::vector<int> chords;  // one per bar
    std::vector<MelodyNote> melody;
    int arpPattern = 0;
};

// Picks one four-chord template and repeats it over the bars, so 8 bars play it twice and 2 bars
// play its first half. Only lydian gets templates with degree 1, and only mixolydian and dorian
// get templates with degree 6.
std::vector<int> Progression(Dice& dice, const Key& key, const std::string& mode, int bars) {
    std::vector<std::vector<int>> templates = {
        {0, 5, 3, 4}, {0, 3, 4, 0}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 2, 3, 4},
        {3, 4, 0, 0}, {0, 3, 5, 4}, {3, 0, 4, 5}, {0, 5, 0, 3},
    };
    if (mode == "lydian") {
        templates.push_back({0, 1, 0, 1});
        templates.push_back({0, 1, 4, 0});
    } else if (mode == "mixolydian" || mode == "dorian") {
        templates.push_back({0, 6, 3, 0});
        templates.push_back({0, 3, 0, 6});
    }
    const std::vector<int>& t = dice.Pick(templates);
    std::vector<int> chords;
    for (int b = 0; b < bars; ++b) {
        int d = t[static_cast<std::size_t>(b) % t.size()];
        // A diminished chord is swapped for the next alternative that is not diminished. In
        // lydian, degree 3 (6 semitones to degree 7) first becomes 3, is still diminished, and
        // ends as 4. In dorian, degree 5 becomes 3. The last alternative, 0, is kept without a
        // check.
        for (int alternative : {3, 4, 5, 0}) {
            if (!key.Diminished(d)) {
                break;
            }
            d = alternative;
        }
        chords.push_back(d);
    }
    return chords;
}

// Each bar takes a rhythm cell whose lengths add up to the meter, and the last bar takes an ending
// cell. The pitch walks the pentatonic notes between low and high by small random steps. Any meter
// other than 3 uses the four-beat cells.
std::vector<MelodyNote> Melody(Dice& dice, const Key& key, const std::vector<int>& chords,
                               int meter, double low, double high) {
    const std::vector<std::vector<double>> cells4 = {
        {2, 2}, {1, 1, 2}, {1.5, 0.5, 2}, {3, 1}, {1, 1, 1, 1}, {2, 1, 1}, {0.5, 0.5, 1, 2}, {4}};
    const std::vector<std::vector<double>> endings4 = {{4}, {2, 2}, {3, 1}};
    const std::vector<std::vector<double>> cells3 = {{3},           {2, 1}, {1, 1, 1},
                                                     {1.5, 0.5, 1}, {1, 2}, {0.5, 0.5, 2}};
    const std::vector<std::vector<double>> endings3 = {{3}, {2, 1}};
    const auto& cells = meter == 3 ? cells3 : cells4;
    const auto& endings = meter == 3 ? endings3 : endings4;

    const std::vector<int> scale = key.Pentatonic(low, high);
    std::vector<MelodyNote> melody;
    // With no pentatonic note in the range the melody is empty, and the lead plays nothing.
    if (scale.empty()) {
        return melody;
    }
    // The walk starts in the middle of the range and is clamped to its ends. The step table
    // favours moves of one note (six of nine draws) over standing still or leaping two.
    int index = static_cast<int>(scale.size()) / 2;
    const int last = static_cast<int>(scale.size()) - 1;
    const int bars = static_cast<int>(chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = chords[static_cast<std::size_t>(bar)];
        const bool ending = bar == bars - 1;
        std::vector<double> cell = ending ? dice.Pick(endings) : dice.Pick(cells);
        double beat = bar * meter;
        for (std::size_t n = 0; n < cell.size(); ++n) {
            static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2, -1, 1};
            index = std::clamp(index + kSteps[dice.Below(9)], 0, last);
            // Searches outward up to three notes, trying the lower note first at each distance. If
            // none of the seven candidates fits the chord, the walked note stays.
            if (n == 0 || (ending && n + 1 == cell.size())) {
                // Bar starts and the phrase's end sit on a note of the chord.
                int best = index;
                for (int r = 0; r <= 3; ++r) {
                    if (index - r >= 0 &&
                        key.InChord(scale[static_cast<std::size_t>(index - r)], chord)) {
                        best = index - r;
                        break;
                    }
                    if (index + r <= last &&
                        key.InChord(scale[static_cast<std::size_t>(index + r)], chord)) {
                        best = index + r;
                        break;
                    }
                }
                index = best;
            }
            // Now and then a rest lets the line breathe, never on the phrase's first or last note.
            bool rest =
                !(bar == 0 && n == 0) && !(ending && n + 1 == cell.size()) && dice.Unit() < 0.12;
            if (!rest) {
                melody.push_back({beat, cell[n], scale[static_cast<std::size_t>(index)]});
            }
            // Beat advances after a rest too, so later notes keep their places in the cell.
            beat += cell[n];
        }
    }
    return melody;
}

// Wraps the start into [0, total), so a note pushed before 0 by jitter sounds at the end of the
// loop instead: -0.004 becomes total - 0.004. The duration is kept as given, so a note can run
// past total.
void AddNote(Voice& voice, double time, double total, double midi, double duration,
             double velocity) {
    time = std::fmod(time, total);
    if (time < 0) {
        time += total;
    }
    voice.notes.push_back(Note{time, MidiToFrequency(midi), duration, velocity});
}

// Returns the instrument for a role in one playing of a section, or an empty string when the
// section or role has none; callers take an empty string as silence. Example: "flute/oboe" gives
// flute on the first and third playing and oboe on the second.
std::string Role(const MusicDesign& d, const std::string& section, const std::string& role,
                 int occurrence) {
    auto s = d.sections.find(section);
    if (s == d.sections.end()) {
        return {};
    }
    auto r = s->second.find(role);
    if (r == s->second.end()) {
        return {};
    }
    // "a/b" alternates the instrument from one playing of the section to the next.
    std::vector<std::string> options;
    std::size_t from = 0;
    for (std::size_t cut; (cut = r->second.find('/', from)) != std::string::npos; from = cut + 1) {
        options.push_back(r->second.substr(from, cut - from));
    }
    options.push_back(r->second.substr(from));
    return options[static_cast<std::size_t>(occurrence) % options.size()];
}

}  // namespace

// Track length in seconds: sections × bars × beats per bar × seconds per beat. Example: 4 sections
// of 4 bars in 4/4 at 80 bpm give 64 beats × 0.75 s = 48 s.
double MusicDesign::Seconds() const {
    return static_cast<double>(form.size()) * sectionBars * meter * 60.0 / tempo;
}

MusicDesign ParseMusicRecipe(const std::vector<RecipeLine>& lines, const std::string& name) {
    MusicDesign d;
    // After an "instrument" line, ApplyVoiceLine is tried first, so instrument keys such as "seed"
    // and "note" go to that instrument. A design-level "seed" must therefore come before the first
    // instrument. ComposeVoices later replaces each instrument's seed and notes. The pointer stays
    // valid as more map entries are added.
    Voice* instrument = nullptr;
    for (const RecipeLine& line : lines) {
        const std::string& k = line.key;
        if (k == "instrument") {
            line.ExpectArgs(1, 1);
            // Naming an instrument again returns to the same entry, so its settings can be spread
            // over several blocks.
            instrument = &d.instruments[line.args[0]];
        } else if (instrument && ApplyVoiceLine(line, *instrument)) {
        } else if (k == "seed") {
            line.ExpectArgs(1, 1);
            d.seed = static_cast<std::uint32_t>(line.Number(0));
        } else if (k == "tempo") {
            line.ExpectArgs(1, 1);
            d.tempo = line.Number(0);
            if (d.tempo < 30 || d.tempo > 240) {
                line.Fail("the tempo must be 30 to 240 beats per minute");
            }
        } else if (k == "meter") {
            line.ExpectArgs(1, 1);
            d.meter = static_cast<int>(line.Number(0));
            if (d.meter != 3 && d.meter != 4) {
                line.Fail("the meter must be 3 or 4");
            }
        } else if (k == "root") {
            line.ExpectArgs(1, 1);
            try {
                // ParseMidi takes a note name or a MIDI number; its invalid_argument is turned
                // into a recipe error that carries the line's position.
                d.root = ParseMidi(line.args[0]);
            } catch (const std::invalid_argument&) {
                line.Fail("\"" + line.args[0] + "\" is not a note");
            }
        } else if (k == "mode") {
            line.ExpectArgs(1, 1);
            if (!Modes().count(line.args[0])) {
                line.Fail("unknown mode \"" + line.args[0] + "\"");
            }
            d.mode = line.args[0];
        } else if (k == "section_bars") {
            line.ExpectArgs(1, 1);
            d.sectionBars = static_cast<int>(line.Number(0));
            if (d.sectionBars < 1 || d.sectionBars > 16) {
                line.Fail("a section has 1 to 16 bars");
            }
        } else if (k == "form") {
            if (line.args.empty()) {
                line.Fail("\"form\" needs at least one section");
            }
            // A later "form" line replaces the earlier one. Section names are checked only after
            // the whole recipe is read, so sections may be defined after the form.
            d.form = line.args;
        } else if (k == "section") {  // name role=instrument...
            if (line.args.empty()) {
                line.Fail("\"section\" needs a name");
            }
            // Repeated "section" lines with one name add to the same role map, and a later role
            // replaces an earlier one.
            auto& roles = d.sections[line.args[0]];
            for (std::size_t i = 1; i < line.args.size(); ++i) {
                std::size_t eq = line.args[i].find('=');
                std::string role = line.args[i].substr(0, eq);
                // An argument without "=" fails even when the whole word is a role name.
                if (eq == std::string::npos || !Roles().count(role)) {
                    line.Fail("\"" + line.args[i] + "\" is not role=instrument");
                }
                roles[role] = line.args[i].substr(eq + 1);
            }
        } else if (k == "reverb") {
            line.ExpectArgs(3, 3);
            d.reverb = ReverbSettings{line.Number(0), line.Number(1), line.Number(2)};
        } else if (k == "rate") {
            line.ExpectArgs(1, 1);
            d.rate = static_cast<int>(line.Number(0));
            if (d.rate != 22050 && d.rate != 44100) {
                line.Fail("the rate must be 22050 or 44100");
            }
        } else {
            line.Fail("unknown key \"" + k + "\"");
        }
    }
    // The cross-checks run after all lines, since instruments, sections and the form may appear in
    // any order.
    if (d.form.empty()) {
        throw RecipeError(name + ": the recipe has no \"form\"");
    }
    for (const std::string& s : d.form) {
        if (!d.sections.count(s)) {
            throw RecipeError(name + ": the form names section \"" + s + "\" that is not defined");
        }
    }
    // Every alternative of every role in every defined section must name an instrument, including
    // sections the form never plays.
    for (const auto& [section, roles] : d.sections) {
        for (const auto& [role, names] : roles) {
            std::size_t from = 0;
            for (;;) {
                // When no '/' remains, cut is npos and substr takes the rest of the string, so the
                // last alternative is checked before the loop ends.
                std::size_t cut = names.find('/', from);
                std::string one = names.substr(from, cut - from);
                if (!d.instruments.count(one)) {
                    throw RecipeError(name + ": section \"" + section + "\" uses instrument \"" +
                                      one + "\" that is not defined");
                }
                if (cut == std::string::npos) {
                    break;
                }
                from = cut + 1;
            }
        }
    }
    return d;
}

std::map<std::string, Voice> ComposeVoices(const MusicDesign& d) {
    // ParseMusicRecipe has already checked the mode, so at() finds it for a parsed design.
    const Key key(d.root, Modes().at(d.mode));
    // One Dice feeds every choice below in a fixed order, so the same design always gives the same
    // notes.
    Dice dice(d.seed);
    const double beat = 60.0 / d.tempo;
    const double bar = beat * d.meter;
    const double total = d.Seconds();

    // Each section name gets its chords and its tune once, so a section sounds the same when
    // it comes back.
    std::map<std::string, SectionPlan> plans;
    // Plans are drawn in the order sections first appear in the form, so reordering the form
    // changes which draws each section gets.
    for (const std::string& s : d.form) {
        if (plans.count(s)) {
            continue;
        }
        SectionPlan plan;
        plan.chords = Progression(dice, key, d.mode, d.sectionBars);
        // The tune lies between a fifth above the key note and two octaves above it.
        plan.melody = Melody(dice, key, plan.chords, d.meter, d.root + 7, d.root + 24);
        plan.arpPattern = dice.Below(4);
        plans[s] = plan;
    }

    // Voices are copies of the instruments. Each gets seed + 1, seed + 2 and so on in the map's
    // name order, and loses any notes its recipe gave it.
    std::map<std::string, Voice> voices = d.instruments;
    std::uint32_t seed = d.seed;
    for (auto& [name, voice] : voices) {
        voice.seed = ++seed;
        voice.notes.clear();
    }

    // Per-bar harmony is gathered across all sections, so pads and bass can be merged after the
    // loop.
    struct BarPlan {
        double start;
        int chord;
        std::string pad, bass;
    };
    std::vector<BarPlan> bars;
    std::map<std::string, int> occurrences;
    for (std::size_t si = 0; si < d.form.size(); ++si) {
        const std::string& name = d.form[si];
        const int occurrence = occurrences[name]++;
        // The plan is a copy, so the closing chord set below stays out of plans.
        SectionPlan plan = plans[name];
        // Only the chord changes here; the melody of that bar still follows the chord that was
        // planned.
        if (si + 1 == d.form.size()) {
            // The last bar leads back into the first: the loop's end flows into its start.
            plan.chords.back() = key.Diminished(4) ? 3 : 4;
        }
        // Sections are laid end to end, and each one has the same number of bars.
        const double start = static_cast<double>(si) * d.sectionBars * bar;
        const std::string lead = Role(d, name, "lead", occurrence);
        if (!lead.empty()) {
            for (const MelodyNote& m : plan.melody) {
                // Velocity varies from 0.7 to 0.9. Notes sound for 92% of their written length,
                // leaving a short gap before the next note.
                double velocity = 0.7 + 0.2 * dice.Unit();
                AddNote(voices[lead], start + m.beat * beat, total, key.Degree(m.degree),
                        m.beats * beat * 0.92, velocity);
            }
        }
        const std::string arp = Role(d, name, "arp", occurrence);
        const std::string pad = Role(d, name, "pad", occurrence);
        const std::string bass = Role(d, name, "bass", occurrence);
        const std::string sparkle = Role(d, name, "sparkle", occurrence);
        for (int b = 0; b < d.sectionBars; ++b) {
            const int chord = plan.chords[static_cast<std::size_t>(b)];
            const double barStart = start + b * bar;
            bars.push_back({barStart, chord, pad, bass});
            if (!arp.empty()) {
                static const int kPatterns[4][8] = {{0, 1, 2, 3, 4, 5, 3, 2},
                                                    {0, 1, 2, 3, 4, 3, 2, 1},
                                                    {0, 2, 1, 3, 2, 4, 3, 5},
                                                    {0, -1, 2, -1, 4, -1, 3, -1}};
                // Six tones: the triad an octave below, then the triad in the key's own octave,
                // indexed 0 to 5 by the patterns. A -1 in a pattern is a silent eighth.
                std::vector<double> tones;
                for (int octave = 0; octave < 2; ++octave) {
                    for (int t : key.Chord(chord)) {
                        tones.push_back(key.Degree(t, octave - 1));
                    }
                }
                // Plays eighth notes: 8 per bar in 4/4 and 6 in 3/4, which uses only the first six
                // pattern entries. Skipped eighths draw no random numbers.
                for (int e = 0; e < 2 * d.meter; ++e) {
                    int pick = kPatterns[plan.arpPattern][e];
                    if (pick < 0) {
                        continue;
                    }
                    // The bar's first eighth gets the strongest accent and other on-beat eighths a
                    // small one. Jitter moves each note up to 6 ms either way.
                    double accent = e == 0 ? 0.15 : (e % 2 == 0 ? 0.05 : 0.0);
                    double jitter = (dice.Unit() - 0.5) * 0.012;
                    AddNote(voices[arp], barStart + e * 0.5 * beat + jitter, total,
                            tones[static_cast<std::size_t>(pick)], 0,
                            0.55 + accent + 0.1 * dice.Unit());
                }
            }
            // A sparkle falls on about one bar in three (35%), half a beat after a randomly chosen
            // beat.
            if (!sparkle.empty() && dice.Unit() < 0.35) {
                double at = barStart + (dice.Below(d.meter) + 0.5) * beat;
                std::vector<int> high = key.Pentatonic(d.root + 19, d.root + 36);
                // Needs at least five high pentatonic notes. from is below size - 3, so from + 2
                // stays in range, and the three notes rise a sixth of a beat apart.
                if (high.size() > 4) {
                    auto from =
                        static_cast<std::size_t>(dice.Below(static_cast<int>(high.size()) - 3));
                    for (std::size_t n = 0; n < 3; ++n) {
                        AddNote(voices[sparkle], at + n * beat / 6.0, total,
                                key.Degree(high[from + n]), 0, 0.3 + 0.1 * dice.Unit());
                    }
                }
            }
        }
    }
    // Pads and bass hold through consecutive bars of the same chord.
    for (std::size_t i = 0; i < bars.size();) {
        // A run ends where the chord or either instrument changes; it may cross section boundaries
        // when all three match.
        std::size_t j = i + 1;
        while (j < bars.size() && bars[j].chord == bars[i].chord && bars[j].pad == bars[i].pad &&
               bars[j].bass == bars[i].bass) {
            ++j;
        }
        // Example: two bars of one chord at 80 bpm in 4/4 (3 s per bar) give a 6 s run. The pad
        // holds 6.05 s, slightly overlapping the next chord, and the bass holds 5.85 s.
        const double length = static_cast<double>(j - i) * bar;
        const int chord = bars[i].chord;
        if (!bars[i].pad.empty()) {
            std::vector<int> tones = key.Chord(chord);
            // The fourth pad tone doubles the chord root an octave up and is played softer, at
            // 0.35 against 0.5.
            tones.push_back(chord + 7);
            for (std::size_t t = 0; t < tones.size(); ++t) {
                AddNote(voices[bars[i].pad], bars[i].start, total, key.Degree(tones[t], -1),
                        length + 0.05, t == 3 ? 0.35 : 0.5);
            }
        }
        if (!bars[i].bass.empty()) {
            // The bass plays the chord root two octaves below the key's own octave.
            AddNote(voices[bars[i].bass], bars[i].start, total, key.Degree(chord, -2),
                    length - 0.05 * bar, 0.8);
        }
        i = j;
    }

    return voices;
}

Audio ComposeMusic(const MusicDesign& d) {
    // Frames are the track length times the rate, rounded. The buffer is stereo and marked as a
    // loop.
    auto frames = static_cast<std::size_t>(std::llround(d.Seconds() * d.rate));
    Audio audio(d.rate, 2, frames, true);
    // Voices are mixed in name order, and the reverb then goes over the whole mix.
    for (const auto& [name, voice] : ComposeVoices(d)) {
        RenderVoice(voice, audio);
    }
    ApplyReverb(d.reverb, audio);
    return audio;
}

}  // namespace AudioTool
