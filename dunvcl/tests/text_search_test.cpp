/*
 * Tests TextFinder as a streaming search. The Find helper slices the data into chunks, feeds each
 * one in turn, and stops early when Feed reports a hit; otherwise it asks Finish once the data
 * ends. The table covers case folding, whole-word boundaries, data that ends mid-match and false
 * starts. The other tests move the needle across every chunk cut, including a read-sized cut in a
 * large file.
 */
#include "core/text_search.h"

#include <gtest/gtest.h>

#include <string>

using namespace dunvcl;

namespace {

// Feeds the text in chunks of `chunk` bytes.
bool Find(const std::string& data, const std::string& needle, bool matchCase, bool wholeWords,
          std::size_t chunk = 500000) {
    // ASCII folding, so case-insensitive cases compare only A–Z with a–z.
    const FoldTable fold = FoldTable::Ascii();
    TextFinder finder(needle, matchCase, wholeWords, fold);
    for (std::size_t at = 0; at < data.size(); at += chunk) {
        const std::size_t n = std::min(chunk, data.size() - at);
        // A true from Feed ends the search at once; later chunks are never fed.
        if (finder.Feed(reinterpret_cast<const uint8_t*>(data.data() + at), n)) return true;
    }
    // Any match Feed has not yet reported is settled here, once the finder knows no more bytes
    // follow; the cases ending on the last byte rely on this.
    return finder.Finish();
}

}  // namespace

TEST(TextFinder, Table) {
    struct Case { const char* data; const char* needle; bool matchCase, whole; bool found; };
    const Case cases[] = {
        {"hello world", "world", false, false, true},   // ends on the last byte
        {"hello world!", "world", false, false, true},
        {"world", "world", false, false, true},         // the whole file
        {"worl", "world", false, false, false},
        {"Hello World", "world", false, false, true},
        {"Hello World", "world", true, false, false},
        {"Hello World", "World", true, false, true},
        {"a cat.", "cat", false, true, true},           // a full stop is a boundary
        {"a cat\r\n", "cat", false, true, true},        // so is a line break
        {"a cat\tb", "cat", false, true, true},
        {"cat", "cat", false, true, true},              // the file's start and end
        {"1cat2", "cat", false, true, true},            // digits count as boundaries
        {"concat", "cat", false, true, false},
        {"cats", "cat", false, true, false},
        {"bobcat cat", "cat", false, true, true},       // a later whole match
        {"aaab", "aab", false, false, true},            // a false start
        {"xCAT.", "cat", false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.data, c.needle, c.matchCase, c.whole), c.found)
            << '"' << c.data << "\" / " << c.needle << " case " << c.matchCase << " whole " << c.whole;
    }
}

TEST(TextFinder, FindsAcrossEveryChunkBoundary) {
    const std::string needle = "needle";
    std::string data(30, 'x');
    // A 6-byte needle fits at 25 offsets (0–24) in 30 bytes, and each is tried with every chunk
    // size.
    for (std::size_t at = 0; at + needle.size() <= data.size(); ++at) {
        std::string text = data;
        text.replace(at, needle.size(), needle);
        for (std::size_t chunk : {1u, 2u, 5u, 7u, 64u}) {
            EXPECT_TRUE(Find(text, needle, false, false, chunk)) << at << "/" << chunk;
            // Surrounded by letters: never a whole word, wherever the chunks are cut.
            EXPECT_FALSE(Find(text, needle, false, true, chunk)) << at << "/" << chunk;
            std::string spaced = text;
            // At offset 0 the file's start is the boundary; likewise its end when the needle fills
            // the last bytes.
            if (at > 0) spaced[at - 1] = ' ';
            if (at + needle.size() < spaced.size()) spaced[at + needle.size()] = '\n';
            EXPECT_TRUE(Find(spaced, needle, false, true, chunk)) << at << "/" << chunk;
        }
    }
}

TEST(TextFinder, LargeFileWithTextOnTheReadBoundary) {
    std::string data(1200000, 'q');
    // The space lands at 499996, so the first 500000-byte read ends after "nee" and the next
    // starts with "dle ".
    data.replace(500000 - 4, 8, " needle ");
    EXPECT_TRUE(Find(data, "needle", false, true, 500000));
    EXPECT_TRUE(Find(data, "NEEDLE", false, false, 500000));
}
