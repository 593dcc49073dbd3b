/*
 * Keeps a ranked high-score list, capped at capacity, in a file under the user folder. Entries run
 * by score descending, then serial ascending, so on a tie the earlier entry ranks higher. Serials
 * come from a counter saved with the table. The constructor loads the file and, if that throws,
 * starts an empty table and writes it. AddEntry inserts, re-sorts, trims to capacity and saves.
 * Load keeps the valid entries that come before the first damaged one.
 */
#include "framework/HighScoresTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace GameFramework {

using VarnelEngine::FileError;

namespace {

// Scores 500 with serial 3 and 500 with serial 1 order serial 1 first.
bool Before(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.score > b.score || (a.score == b.score && a.serial < b.serial);
}

// Little-endian: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

HighScoresTable::HighScoresTable(const std::string& userFolder, VarnelEngine::FileManager* files,
                                 VarnelEngine::MessageManager* log)
    : files(files), log(log), userFolder(userFolder), path(userFolder + "\\" + kFileName) {
    entries.reserve(capacity + 1);
    try {
        Load();
    } catch (const FileError& error) {
        // A first start has no table yet; anything else is a damaged one.
        if (log && files && files->Exists(path)) {
            log->Error(error.text);
        }
        nextSerial = 0;
        entries.clear();
        // Writes the empty table so the next start finds a valid file. Save only logs a write
        // failure.
        Save();
    }
}

void HighScoresTable::Load() {
    if (!files)
        throw FileError("Failed to open \"" + path + "\" file");
    std::unique_ptr<VarnelEngine::FileBinary> file = files->OpenBinary(path, false, true);
    std::uint32_t size = file->ReadValue<std::uint32_t>();
    char magic[5];
    file->Read(5, magic);
    if (std::memcmp(magic, kMagic, 5) != 0 || size != static_cast<std::uint32_t>(file->GetSize())) {
        throw FileError("Incorrect + \"" + path + "\" file format");
    }
    std::uint32_t version = file->ReadValue<std::uint32_t>();
    if (version != kVersion) {
        throw FileError("Incorrect \"" + path + "\" format version (" + std::to_string(version) +
                        "), current is " + std::to_string(kVersion));
    }
    std::uint32_t serial = file->ReadValue<std::uint32_t>();
    std::uint32_t count = file->ReadValue<std::uint32_t>();
    std::vector<HighScoreEntry> read;
    std::string damage;
    // Reading stops at the stored count, at capacity, or at the first damage. Stored entries
    // beyond capacity are ignored without a message.
    for (std::uint32_t i = 0; i < count && read.size() < capacity && damage.empty(); ++i) {
        HighScoreEntry entry;
        try {
            // A read that fails, as when the file ends early, ends the loop as damage.
            file->ReadWideString(entry.name);
            entry.score = file->ReadValue<std::uint32_t>();
            entry.serial = file->ReadValue<std::uint32_t>();
        } catch (const FileError&) {
            damage = "entry " + std::to_string(i + 1) + " of " + std::to_string(count) +
                     " cannot be read";
            break;
        }
        // An entry ranking before its predecessor is not kept, and the loop ends at the next
        // check.
        if (!read.empty() && Before(entry, read.back())) {
            damage = "entry " + std::to_string(i + 1) + " is out of order";
        } else {
            read.push_back(entry);
        }
    }
    // The intact entries before the damage are the player's; only the rest is dropped.
    if (!damage.empty()) {
        const std::string text = "High scores \"" + path + "\" are damaged (" + damage + ")";
        // With no readable entry the file is treated as unusable, and the constructor resets the
        // table.
        if (read.empty()) {
            throw FileError(text);
        }
        if (log) {
            log->Error(text + ": kept the " + std::to_string(read.size()) + " entries before it");
        }
    }
    // The counter resumes from the stored value even when entries were dropped.
    nextSerial = serial;
    entries = std::move(read);
}

void HighScoresTable::Save() {
    if (!files)
        return;
    std::vector<unsigned char> bytes;
    PutU32(bytes, 0);
    for (int i = 0; i < 5; ++i)
        bytes.push_back(static_cast<unsigned char>(kMagic[i]));
    PutU32(bytes, kVersion);
    PutU32(bytes, nextSerial);
    PutU32(bytes, static_cast<std::uint32_t>(entries.size()));
    for (const HighScoreEntry& entry : entries) {
        // Names are cut to 254 units so the length byte, which counts the terminator, fits: a
        // 10-unit name writes 11, then 20 bytes of units, then two zero bytes.
        std::u16string name = entry.name.substr(0, 254);
        bytes.push_back(static_cast<unsigned char>(name.size() + 1));
        for (char16_t unit : name) {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        PutU32(bytes, entry.score);
        PutU32(bytes, entry.serial);
    }
    // The size is patched into the first four bytes only after the whole body is built.
    std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(size >> (8 * i));
    try {
        // The buffer is written in one call once everything is encoded.
        std::unique_ptr<VarnelEngine::FileBinary> file = files->OpenBinary(path, true);
        file->Write(bytes.data(), static_cast<int>(bytes.size()));
        file->Close();
    } catch (const FileError& error) {
        // A table that cannot be saved stays in memory; the log says why it will be gone at
        // the next start.
        if (log)
            log->Error(error.text);
    }
}

const HighScoreEntry* HighScoresTable::AddEntry(std::uint32_t score, const std::u16string& name) {
    // The serial is taken before sorting so the new entry can be found afterwards. On a tied score
    // it ranks after older entries.
    std::uint32_t serial = nextSerial++;
    entries.push_back({name, score, serial});
    std::stable_sort(entries.begin(), entries.end(), Before);
    bool dropped = false;
    // A full table and a lowest score pop the new entry itself, so the call returns null.
    while (entries.size() > capacity) {
        if (entries.back().serial == serial)
            dropped = true;
        entries.pop_back();
    }
    Save();
    if (dropped)
        return nullptr;
    // The pointer is into entries and becomes invalid at the next AddEntry or Load.
    for (const HighScoreEntry& entry : entries) {
        if (entry.serial == serial)
            return &entry;
    }
    return nullptr;
}

}  // namespace GameFramework
