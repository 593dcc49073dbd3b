/*
 * Tests the sound file readers on files written to a temporary folder behind a FileManager: WAV
 * files built byte by byte with the RIFF helpers below, OGG files copied from the test data, and
 * the empty reader. Each reader is opened with a path relative to the data folder, checked for its
 * format, then drained with ReadAll and often rewound and drained again. Load failures surface as
 * FileError texts naming the path under data. The last tests go through SoundManager to check that
 * failing files become short silent sounds, that long OGG files stream with a reader per sound,
 * and which of two files sharing one stem is loaded.
 */
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundFileReaderEMP.h"
#include "engine/sound/SoundFileReaderOGG.h"
#include "engine/sound/SoundFileReaderWAV.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "tests/engine/files/TempFolder.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace VarnelEngine;
using namespace SoundTest;

namespace {

// Little-endian, lowest byte first, as RIFF stores numbers: U32(0x12345678) gives the bytes 78 56
// 34 12.
std::string U32(std::uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}
// v >> 8 needs no mask, since v has only 16 bits.
std::string U16(std::uint16_t v) {
    return {char(v & 0xFF), char(v >> 8)};
}
// The size field counts the body only; an odd body gets one zero pad byte after it, so
// Chunk("LIST", "abc") is 4 + 4 + 3 + 1 = 12 bytes with size 3.
std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
    return id + U32(std::uint32_t(body.size())) + body + (pad && body.size() % 2 ? "\0"s : "");
}
// align is bytes per frame and the byte rate is rate × align, so Fmt(1, 2, 22050, 16) has align 4,
// byte rate 88200 and a 16-byte body.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    std::uint16_t align = std::uint16_t(channels * bits / 8);
    return Chunk("fmt ",
                 U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}
// The size field counts the "WAVE" tag plus the chunks unless size is given; since 0 means
// computed, a zero field has to be patched in afterwards, as one failure case does.
std::string Riff(const std::string& chunks, std::uint32_t size = 0) {
    return "RIFF" + U32(size ? size : std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}
// Six sample bytes, 1 to 6, an even count so the data chunk needs no pad.
const std::string kSamples = "\x01\x02\x03\x04\x05\x06";

// folder is declared first because files is built from folder.path, and log before files, which
// keeps a pointer to it. Put writes under data/audio, which readers open as audio\name.
class SoundFileReaders : public ::testing::Test {
protected:
    SoundFileReaders() : log("", "", "Test", false, false), files("Data", &log, folder.path) {}

    void Put(const std::string& name, const std::string& bytes) {
        folder.Write("data/audio/" + name, bytes);
    }
    // Copies a file from the sound test data into the temporary audio folder so it can be opened
    // through the FileManager.
    void PutTestFile(const std::string& name) {
        std::ifstream in(std::string(DEWDROP_TEST_DATA) + "/sound/" + name, std::ios::binary);
        Put(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    template <typename Reader>
    std::string LoadFailure(const std::string& name) {
        try {
            // The reader is built only to see whether its constructor throws; a FileError gives
            // its text, and any other exception fails the test.
            Reader reader(&files, "audio\\" + name, &log);
        } catch (const FileError& error) {
            return error.text;
        }
        return "loaded";
    }
    static std::string ReadAll(SoundFileReader& reader, std::uint32_t step = 4096) {
        std::string all;
        std::vector<char> chunk(step);
        bool atEnd = false;
        while (!atEnd) {
            std::uint32_t got = 0;
            reader.Read(chunk.data(), step, got, atEnd);
            all.append(chunk.data(), got);
            // A read that returns nothing without reporting the end would loop forever, so it
            // fails the test and stops; the bytes of the final read, the one with atEnd set, are
            // kept.
            if (got == 0 && !atEnd) {
                ADD_FAILURE() << "no progress";
                break;
            }
        }
        return all;
    }

    TempFolder folder;
    MessageManager log;
    FileManager files;
};

TEST_F(SoundFileReaders, WavChunksAreFoundWhereverTheyAre) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain", Riff(Fmt(1, 2, 22050, 16) + Chunk("data", kSamples))},
        {"list between",
         Riff(Fmt(1, 2, 22050, 16) + Chunk("LIST", "abcd") + Chunk("data", kSamples))},
        {"data first", Riff(Chunk("data", kSamples) + Fmt(1, 2, 22050, 16))},
        {"odd chunk padded",
         Riff(Chunk("LIST", "abc") + Fmt(1, 2, 22050, 16) + Chunk("data", kSamples))},
        {"short fmt skipped",
         Riff(Chunk("fmt ", "0123456789") + Fmt(1, 2, 22050, 16) + Chunk("data", kSamples))},
    };
    // Each layout must give the same format and the same six bytes, read four at a time (4, then
    // 2) and again after Rewind.
    for (const Case& c : cases) {
        Put("a.wav", c.bytes);
        SoundFileReaderWAV reader(&files, "audio\\a.wav", &log);
        EXPECT_EQ(reader.GetChannels(), 2) << c.what;
        EXPECT_EQ(reader.GetSampleRate(), 22050) << c.what;
        EXPECT_EQ(reader.GetBitsPerSample(), 16) << c.what;
        EXPECT_EQ(reader.GetDataSize(), 6u) << c.what;
        EXPECT_EQ(ReadAll(reader, 4), kSamples) << c.what;
        reader.Rewind();
        EXPECT_EQ(ReadAll(reader), kSamples) << c.what;
    }
}

TEST_F(SoundFileReaders, WavHeaderFailures) {
    const std::string prefix = "Failed to load \"data\\audio\\a.wav\" sound file - ";
    // Format tag 3 (IEEE float), 24 bits, 3 or 0 channels, a zero rate and a too-short fmt all
    // count as no format chunk. The zero RIFF size is made by passing 0xFFFFFFFF and overwriting
    // bytes 4 to 7 with U32(0), because Riff treats 0 as compute; RIFX, a bare "RIFF" and an empty
    // file fail the header too.
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {Riff(Fmt(3, 2, 22050, 32) + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Fmt(1, 2, 22050, 24) + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Fmt(1, 3, 22050, 16) + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Fmt(1, 0, 22050, 16) + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Fmt(1, 1, 0, 16) + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Chunk("fmt ", "0123456789") + Chunk("data", kSamples)), "no format chunk"},
        {Riff(Fmt(1, 2, 22050, 16) + Chunk("LIST", "abcd")), "no data chunk"},
        {Riff(Fmt(1, 2, 22050, 16) + Chunk("data", kSamples), 0xFFFFFFFFu).replace(4, 4, U32(0)),
         "no RIFF header"},
        {"RIFX" + Riff(Fmt(1, 1, 8000, 8)).substr(4), "no RIFF header"},
        {"RIFF", "no RIFF header"},
        {"", "no RIFF header"},
        // A chunk claiming more than the file holds ends the search.
        {Riff("JUNK" + U32(0xFFFFFFF0u) + Fmt(1, 2, 22050, 16) + Chunk("data", kSamples)),
         "no format chunk"},
    };
    // Each case rewrites a.wav, so one name serves them all.
    for (const Case& c : cases) {
        Put("a.wav", c.bytes);
        EXPECT_EQ(LoadFailure<SoundFileReaderWAV>("a.wav"), prefix + c.reason) << c.reason;
    }
}

TEST_F(SoundFileReaders, WavShorterThanItsDataChunkEndsEarly) {
    // The data chunk is written by hand, claiming 1000 bytes but holding 3: GetDataSize reports
    // the header's 1000 while reading stops after the 3 that exist.
    Put("a.wav", Riff(Fmt(1, 1, 8000, 8) + "data" + U32(1000) + "abc"));
    SoundFileReaderWAV reader(&files, "audio\\a.wav", &log);
    EXPECT_EQ(reader.GetDataSize(), 1000u);
    EXPECT_EQ(ReadAll(reader), "abc");
}

TEST_F(SoundFileReaders, ReadingNothingReportsTheEnd) {
    Put("a.wav", Riff(Fmt(1, 1, 8000, 8) + Chunk("data", kSamples)));
    PutTestFile("tone_short_mono_22050.ogg");
    SoundFileReaderWAV wav(&files, "audio\\a.wav", &log);
    SoundFileReaderOGG ogg(&files, "audio\\tone_short_mono_22050.ogg", &log);
    SoundFileReaderEMP empty(&files, &log);
    for (SoundFileReader* reader : std::initializer_list<SoundFileReader*>{&wav, &ogg, &empty}) {
        // got starts at 99 so the zero must come from Read; a zero-byte request must also set
        // atEnd on all three readers.
        std::uint32_t got = 99;
        bool atEnd = false;
        char byte = 0;
        reader->Read(&byte, 0, got, atEnd);
        EXPECT_EQ(got, 0u);
        EXPECT_TRUE(atEnd);
    }
}

TEST_F(SoundFileReaders, EmptyReaderGivesEightBytesOfSilence) {
    SoundFileReaderEMP reader(&files, &log);
    EXPECT_EQ(reader.GetPath(), "");
    EXPECT_EQ(reader.GetChannels(), 1);
    EXPECT_EQ(reader.GetSampleRate(), 22050);
    // Steps of 5 split the eight bytes into 5 and 3.
    EXPECT_EQ(ReadAll(reader, 5), std::string(8, char(128)));
    reader.Rewind();
    EXPECT_EQ(ReadAll(reader), std::string(8, char(128)));
}

TEST_F(SoundFileReaders, OggTenSecondsOfStereo) {
    PutTestFile("tone_10s_stereo_44100.ogg");
    SoundFileReaderOGG reader(&files, "audio\\tone_10s_stereo_44100.ogg", &log);
    EXPECT_EQ(reader.GetChannels(), 2);
    EXPECT_EQ(reader.GetSampleRate(), 44100);
    EXPECT_EQ(reader.GetBitsPerSample(), 16);
    // 10 s × 44100 frames × 2 channels × 2 bytes = 1764000 bytes.
    EXPECT_EQ(reader.GetDataSize(), 1764000u);
    std::string first = ReadAll(reader, 24576);
    EXPECT_EQ(first.size(), 1764000u);
    reader.Rewind();
    std::string second = ReadAll(reader, 999);  // frames split between reads
    // Reads cut into different sizes give identical bytes.
    EXPECT_EQ(first, second);
}

TEST_F(SoundFileReaders, OggFailures) {
    const std::string prefix = "Failed to load \"data\\audio\\";
    PutTestFile("tone_three_channels.ogg");
    EXPECT_EQ(LoadFailure<SoundFileReaderOGG>("tone_three_channels.ogg"),
              prefix + "tone_three_channels.ogg\" sound file - incorrect format");
    // Begins with the Ogg page tag but holds no valid stream; like three channels and an empty
    // file it fails as incorrect format.
    Put("bad.ogg", "OggS and then nothing sensible at all");
    EXPECT_EQ(LoadFailure<SoundFileReaderOGG>("bad.ogg"),
              prefix + "bad.ogg\" sound file - incorrect format");
    Put("empty.ogg", "");
    EXPECT_EQ(LoadFailure<SoundFileReaderOGG>("empty.ogg"),
              prefix + "empty.ogg\" sound file - incorrect format");
}

TEST_F(SoundFileReaders, BrokenOrMissingFilesGiveSilentSounds) {
    // Here the system and manager get the FileManager, so CreateSound reads the temporary folder
    // instead of PatternFiles.
    SoundSystem_Null system(&log, &files, nullptr, nullptr, false);
    SoundManager manager(&files, &system, &log);
    Put("bad.wav", "RIFF");
    Sound* bad = manager.CreateSound("audio\\bad.wav");
    EXPECT_TRUE(
        HasMessage(log, "Failed to load \"data\\audio\\bad.wav\" sound file - no RIFF header"));
    // A failed load still yields a sound whose buffer holds the 8-byte fallback, and Play on it
    // succeeds.
    EXPECT_EQ(bad->GetBuffer()->GetDataSize(), 8u);
    log.ClearFrameMessages();
    Sound* missing = manager.CreateSound("audio\\missing.ogg");
    EXPECT_TRUE(HasMessage(log, "missing.ogg"));
    EXPECT_EQ(missing->GetBuffer()->GetDataSize(), 8u);
    EXPECT_TRUE(missing->Play());
}

TEST_F(SoundFileReaders, LongOggStreamsWithAReaderPerSound) {
    SoundSystem_Null system(&log, &files, nullptr, nullptr, false);
    SoundManager manager(&files, &system, &log);
    PutTestFile("tone_10s_stereo_44100.ogg");
    Sound* a = manager.CreateSound("audio\\tone_10s_stereo_44100.ogg");
    Sound* b = manager.CreateSound("audio\\tone_10s_stereo_44100.ogg");
    ASSERT_TRUE(a->GetBuffer()->IsStreamed());
    ASSERT_NE(a->GetBuffer()->GetReader(), nullptr);
    // Each streamed sound has a reader of its own, so a and b can stand at different positions.
    EXPECT_NE(a->GetBuffer()->GetReader(), b->GetBuffer()->GetReader());
    a->SetLooping(true);
    a->Play();
    // 25 s of 1/60 s frames over a 10 s file, so the looping stream wraps at least twice; each
    // frame moves the null system's clock and then runs the upkeep.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        system.Advance(1.0 / 60);
        manager.Update(true);
    }
    EXPECT_EQ(a->GetState(), SoundState::Playing);
    EXPECT_GT(a->GetBuffer()->GetBytesPlayed(), 0u);
}

TEST_F(SoundFileReaders, ShortWavPlaysFromAStaticBuffer) {
    SoundSystem_Null system(&log, &files, nullptr, nullptr, false);
    SoundManager manager(&files, &system, &log);
    // 4001 bytes is not a whole number of 4-byte stereo 16-bit frames, yet it loads into a static
    // buffer of exactly 4001 bytes without any message.
    std::string samples(4001, '\x40');
    Put("odd.wav", Riff(Fmt(1, 2, 22050, 16) + Chunk("data", samples)));
    log.ClearFrameMessages();
    // The name differs from the stored odd.wav only in letter case and still loads.
    Sound* sound = manager.CreateSound("AUDIO\\Odd.WAV");
    EXPECT_FALSE(sound->GetBuffer()->IsStreamed());
    EXPECT_EQ(sound->GetBuffer()->GetDataSize(), 4001u);
    EXPECT_TRUE(log.GetFrameMessages().empty());
}

}  // namespace

TEST_F(SoundFileReaders, ALooseWavUnderDataOverridesTheOggAndIsWhatLoads) {
    const std::string stem = "audio\\menu\\window_appear.";
    // With no file under this stem yet, ChooseFile answers with the .ogg name.
    EXPECT_EQ(SoundFileReader::ChooseFile(&files, stem), stem + "ogg");
    // A WAV outside Data (beside it, as the old check looked) is no override.
    folder.Write("audio/menu/window_appear.wav",
                 Riff(Fmt(1, 1, 22050, 16) + Chunk("data", kSamples)));
    EXPECT_EQ(SoundFileReader::ChooseFile(&files, stem), stem + "ogg");
    // Put writes under data/audio, so this WAV sits inside the data folder and is chosen; Open
    // then returns a reader for it.
    Put("menu/window_appear.wav", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", kSamples)));
    const std::string chosen = SoundFileReader::ChooseFile(&files, stem);
    ASSERT_EQ(chosen, stem + "wav");
    auto reader = SoundFileReader::Open(&files, &log, chosen);
    EXPECT_EQ(reader->GetSampleRate(), 22050);
    EXPECT_EQ(ReadAll(*reader), kSamples);
}
