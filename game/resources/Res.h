// Res: the resource catalogue's owner; records the device language and fills the five catalogues.
#pragma once

#include "resources/Catalogues.h"

class Res {
public:
    // Created on the first call and never destroyed; creation reads the device language.
    static Res* getInstance();

    // Sets the single search path "images", then fills PUB, INGAMES, OUTGAMES, LBL and HELP.
    void initRes();
    void initPublicRes();
    void initInGamesRes();
    void initOutGamesRes();
    void initLabelRes();
    void initHelpRes();

    // The device language in the engine's numbering (0 English, 1 Chinese, ..., 9 Japanese).
    int language;

private:
    Res();
};
