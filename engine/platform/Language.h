// The device language in the engine's numbering: 0 en, 1 zh, 2 fr, 3 it, 4 de, 5 es, 6 nl, 7 ru,
// 8 ko, 9 ja, 10 hu, 11 pt; every other language counts as 0.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A language code or locale name ("ja", "zh_CN.UTF-8", "pt-BR") to its number; 0 when unknown.
int languageFromCode(std::string_view code);

// The override when one is set, else the locale of LC_ALL, LC_MESSAGES, LANG (the first set one).
int deviceLanguage();

// Overrides the locale (the --language flag); "" removes the override.
void setLanguageOverride(std::string code);

} // namespace engine
