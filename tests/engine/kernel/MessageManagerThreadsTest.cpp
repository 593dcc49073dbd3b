/*
 * Runs two threads, the main one and a loader, each logging 3000 texts through one MessageManager,
 * once with the file kept open and once reopened per message. The frame list must hold all 6000
 * entries. Parsing the file must find each text exactly once and whole, with its colour tag closed
 * before the next message begins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "engine/kernel/MessageManager.h"

// The loader thread logs while the main thread does: every message must reach the file and
// the frame list once and whole. scripts/tsan.sh runs this under ThreadSanitizer.

using namespace VarnelEngine;
namespace fs = std::filesystem;

namespace {

constexpr int kPerThread = 3000;

void Write(MessageManager& log, char who) {
    for (int i = 0; i < kPerThread; ++i) {
        std::string text(1, who);
        text += std::to_string(i);
        // Cycling the kind by i % 3 makes the two threads meet on all three writing paths.
        switch (i % 3) {
            case 0:
                log.Message(text);
                break;
            case 1:
                log.Warning(text);
                break;
            default:
                log.Error(text);
                break;
        }
    }
}

// Counts the "<who><number>" texts between separators.
std::map<std::string, int> Texts(const std::string& body) {
    std::map<std::string, int> seen;
    std::string word;
    auto flush = [&] {
        // Only words made of M or L followed by digits count, so tag names, Warning, Error and
        // colour codes are skipped.
        if (word.size() > 1 && (word[0] == 'M' || word[0] == 'L') &&
            word.find_first_not_of("0123456789", 1) == std::string::npos) {
            ++seen[word];
        }
        word.clear();
    };
    for (char c : body) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else {
            flush();
        }
    }
    flush();
    return seen;
}

TEST(MessageManagerThreads, TwoThreadsLoggingAtOnceLoseAndMixNothing) {
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopened per message" : "kept open");
        const fs::path folder =
            fs::temp_directory_path() /
            ("dewdrop_log_threads_" + std::to_string(::getpid()) + (reopen ? "_reopen" : "_open"));
        fs::remove_all(folder);
        {
            MessageManager log(folder.string(), "Threads", "Threads", true, reopen);
            std::thread loader(Write, std::ref(log), 'L');
            Write(log, 'M');
            loader.join();
            EXPECT_EQ(log.GetFrameMessages().size(), 2u * kPerThread);
        }
        std::ifstream in(folder / "Threads.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::map<std::string, int> seen = Texts(text.str());
        // 6000 distinct words means no message was lost or torn into a different word; twice
        // counts any word seen more than once.
        EXPECT_EQ(seen.size(), 2u * kPerThread);
        int twice = 0;
        for (const auto& [word, count] : seen) {
            twice += count != 1;
        }
        EXPECT_EQ(twice, 0);
        // A message's colour tag closes before the next one starts.
        EXPECT_NE(text.str().find("<FONT color=\"#7F7F7F\"><BR>Warning: M1!<BR><BR></FONT>"),
                  std::string::npos);
        fs::remove_all(folder);
    }
}

}  // namespace
