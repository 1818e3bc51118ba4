// GUIScene: a menu scene in class form; holds a main-menu layer for its layer type 1.
#pragma once

#include "engine/scene/Scene.h"

// Any value may be stored; only LayerTypeMainMenu fills the scene.
enum ELayerType : int { LayerTypeNone = 0, LayerTypeMainMenu = 1 };

class GUIScene : public engine::Scene {
public:
    static GUIScene* createGUIScene(ELayerType layerType);

    bool init() override;

    ELayerType getLayerType() const { return mLayerType; }

protected:
    explicit GUIScene(ELayerType layerType) : mLayerType(layerType) {}

private:
    ELayerType mLayerType;
};
