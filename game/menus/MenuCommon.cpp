// Input switch, click sound and number formatting for the menus.
#include "menus/MenuCommon.h"

#include "app/Constants.h"
#include "storage/KxConfig.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"

#include <cstdio>

// Stateless helpers for the menus: input and sound requests go to shared singletons, while numbers
// are formatted in a local buffer.
void setMenuInputEnabled(bool enabled) {
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

void playMenuClick() {
    KxConfig::getConfig()->playSound(kSoundClick, false);
}

std::string formatInt(const char* pattern, int value) {
    char text[256];
    // Longer results are cut to 255 characters.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
