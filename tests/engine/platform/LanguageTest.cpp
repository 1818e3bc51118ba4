// The device language table and where the language comes from.
#include "engine/platform/Language.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Only the language part counts, in either case: zh_CN.UTF-8 and zh-TW both give 1, and JA gives
// 9. English shares 0 with every code here that has no number of its own, such as sv_SE or the
// empty string.
TEST(LanguageTest, CodesAndLocalesMapToTheEngineNumbering) {
    const struct {
        const char* code;
        int language;
    } cases[] = {
        {"en", 0},     {"zh", 1},          {"zh_CN.UTF-8", 1}, {"zh-TW", 1}, {"fr_FR", 2},
        {"it", 3},     {"de_DE.UTF-8", 4}, {"es", 5},          {"nl_BE", 6}, {"ru", 7},
        {"ko_KR", 8},  {"ja", 9},          {"ja_JP.UTF-8", 9}, {"JA", 9},    {"hu", 10},
        {"pt_BR", 11}, {"pt", 11},         {"sv_SE", 0},       {"C", 0},     {"POSIX", 0},
        {"", 0},       {"english", 0},     {"sr@latin", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::languageFromCode(c.code), c.language) << c.code;
}

// Takes the locale variables out of the environment so that the machine's own settings cannot
// decide a result, then puts them back. An unset variable is saved as nullopt, which keeps it
// distinct from one set to an empty string.
class LanguageEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        engine::setLanguageOverride("");
        // saved was filled in the order of kVariables, so the same index names the same variable.
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) {
                ::setenv(kVariables[i], saved[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(LanguageEnvironmentTest, LocaleVariablesAreReadInOrderAndTheOverrideWins) {
    EXPECT_EQ(engine::deviceLanguage(), 0);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(engine::deviceLanguage(), 2);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(engine::deviceLanguage(), 9);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(engine::deviceLanguage(), 1);
    ::setenv("LC_ALL", "", 1);
    // LC_ALL is set but empty, so it is passed over and LC_MESSAGES decides again.
    EXPECT_EQ(engine::deviceLanguage(), 9);

    engine::setLanguageOverride("ko");
    EXPECT_EQ(engine::deviceLanguage(), 8);
    engine::setLanguageOverride("xx");
    // An unknown override gives 0 and does not fall back to the environment, which would give 9;
    // only an empty override does that.
    EXPECT_EQ(engine::deviceLanguage(), 0);
    engine::setLanguageOverride("");
    EXPECT_EQ(engine::deviceLanguage(), 9);
}

} // namespace
