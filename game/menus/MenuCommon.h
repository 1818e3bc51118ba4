// Small steps every menu screen takes: the input switch, the click sound, numbers in statements and labels.
#pragma once

#include <string>

// Switches the engine's input dispatching as a whole; menus keep it off while their pages animate.
void setMenuInputEnabled(bool enabled);
// The click through the settings store, which honours the sound switch.
void playMenuClick();
// `pattern` with one "%d" filled in.
std::string formatInt(const char* pattern, int value);
