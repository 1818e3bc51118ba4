// The manual page lists the options as --help does, word for word.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/common/CommandLine.h"
#include "support/TempFolder.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>; // option, what it does

// Joins the words with single spaces, so that line breaks and indents, which may differ between
// the help and the page, do not count in the comparison.
std::string collapsed(const std::string& text) {
    std::istringstream words(text);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Roff markup off: font macros, font escapes, quotes and escaped hyphens.
std::string plainRoff(std::string line) {
    for (const char* macro : {".BI ", ".B ", ".IR ", ".I "}) {
        if (line.rfind(macro, 0) == 0)
            line = line.substr(std::string(macro).size());
    }
    for (const char* escape : {"\\fI", "\\fB", "\\fR", "\""})
        replaceAll(line, escape, "");
    // For example, .BI "\-\-frames " N has become \-\-frames  N by now and ends as --frames  N;
    // the caller collapses the double space.
    replaceAll(line, "\\-", "-");
    return line;
}

// "  --flag ARG   text" starts an option; deeper indented lines go on with its text.
Entries helpOptions(const std::string& usage) {
    Entries entries;
    std::istringstream lines(usage);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  --", 0) == 0) {
            // Searching from column 2 skips the indent: in "  --frames N   text" the gap is found
            // at 12. Without a gap the whole line is the option and its text comes from the lines
            // below.
            const size_t gap = line.find("  ", 2);
            entries.emplace_back(collapsed(line.substr(0, gap)),
                                 gap == std::string::npos ? "" : line.substr(gap));
        } else if (!entries.empty() && line.rfind("      ", 0) == 0) {
            entries.back().second += " " + line;
        }
    }
    for (auto& [option, text] : entries)
        text = collapsed(text);
    return entries;
}

// Each .TP of the OPTIONS section: the option line, then its text up to the next request.
Entries manOptions(const std::string& page) {
    Entries entries;
    std::istringstream lines(page);
    std::string line;
    bool inOptions = false, expectOption = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions)
            continue;
        if (line == ".TP") {
            expectOption = true;
        } else if (expectOption) {
            // The option line may itself start with a font macro, so it is taken before the test
            // below that skips lines starting with a dot.
            entries.emplace_back(collapsed(plainRoff(line)), "");
            expectOption = false;
        } else if (!entries.empty() && line.rfind(".", 0) != 0) {
            entries.back().second += " " + plainRoff(line);
        }
    }
    for (auto& [option, text] : entries)
        text = collapsed(text);
    return entries;
}

TEST(ManPageTest, ListsEveryOptionOfTheHelpWithTheSameWords) {
    const std::string page =
        testsupport::readFile(std::string(POPCOMB_TEST_BINARY_DIR) + "/packaging/popcomb.6");
    ASSERT_FALSE(page.empty());
    const Entries help = helpOptions(host::CommandLine::usage());
    // Keeps the comparison below from passing on two empty lists, should neither text be
    // understood. The order of the options counts there as well.
    ASSERT_GE(help.size(), 12u);
    EXPECT_EQ(manOptions(page), help);
    EXPECT_NE(page.find(".TH POPCOMB 6"), std::string::npos);
    EXPECT_NE(page.find(std::string("\"popcomb ") + POPCOMB_VERSION + "\""), std::string::npos);
}

} // namespace
