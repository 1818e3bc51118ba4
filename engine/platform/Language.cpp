// The device language from an override or the process locale.
#include "engine/platform/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// Reduces a locale name to its language part and looks that up in a table whose positions are the
// language numbers. Reordering the table or inserting in its middle would therefore renumber
// languages; new ones belong at the end.
constexpr std::array<std::string_view, 12> kLanguageCodes = {"en", "zh", "fr", "it", "de", "es",
                                                             "nl", "ru", "ko", "ja", "hu", "pt"};

std::string& languageOverride() {
    static std::string code;
    return code;
}

// The language part of a locale name: letters up to '_', '-', '.' or '@', in lower case.
std::string primaryLanguage(std::string_view code) {
    // Without a separator, find_first_of gives npos and substr keeps the whole name.
    const size_t end = code.find_first_of("_-.@");
    std::string language(code.substr(0, end));
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

std::string_view localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return {};
}

} // namespace

int languageFromCode(std::string_view code) {
    const std::string language = primaryLanguage(code);
    const auto found = std::find(kLanguageCodes.begin(), kLanguageCodes.end(), language);
    return found == kLanguageCodes.end() ? 0 : static_cast<int>(found - kLanguageCodes.begin());
}

int deviceLanguage() {
    // An unknown override yields 0; it does not fall back to the environment.
    if (!languageOverride().empty())
        return languageFromCode(languageOverride());
    return languageFromCode(localeFromEnvironment());
}

void setLanguageOverride(std::string code) {
    languageOverride() = std::move(code);
}

} // namespace engine
