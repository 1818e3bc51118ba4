// Layer: a full-screen container node.
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

// Makes a node whose content size is the Director's window size, read once in init, so a later
// change of that size does not reach it.
Layer* Layer::create() {
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
