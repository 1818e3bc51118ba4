// DialogSupport: dialog buttons and the touch guard.
#include "overlays/DialogSupport.h"

#include "app/Constants.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"

// Gives a dialog its clickable buttons and a listener that keeps touches from what lies below. The
// listener takes its priority from the owner's place in the scene graph, so buttons drawn above
// the owner get a touch first.
void addDialogButtons(engine::Node* parent, std::initializer_list<DialogButton> buttons) {
    for (const DialogButton& entry : buttons) {
        KxButton* button = KxButton::createKxButton(entry.frame);
        if (button == nullptr) {
            continue;
        }
        button->setPosition(entry.position);
        // The action is copied into the callback, because the button list is gone by the time of a
        // click.
        button->_callback = [action = entry.action](KxButton*) {
            KxConfig::getConfig()->playSound(kSoundClick);
            action();
        };
        parent->addChild(button);
    }
}

engine::EventListenerTouchOneByOne* swallowTouchesBelow(engine::Node* owner) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // This reference belongs to the caller and keeps its pointer valid after the dispatcher has
    // let go of the listener.
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  owner);
    return listener;
}
