// Settings page: controls, their actions, pop-in and shrink-away.
#include "menus/SettingLayer.h"

#include "menus/AchieveLayer.h"
#include "menus/HelpLayer.h"
#include "menus/MainMenu.h"
#include "menus/MenuCommon.h"
#include "menus/PageBacking.h"
#include "overlays/PropNotices.h"
#include "platform/CrossUtil.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxChangeableButton.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {
// Tags of the page's own children. The animations find the controls again by these numbers, so a
// new control needs a tag here and an entry in both lists below, or it neither pops in nor shrinks
// with the rest.
enum Tag {
    kAchieveTag = 1,
    kRankTag = 2,
    kRatingTag = 3,
    kShareTag = 4,
    kHelpTag = 5,
    kMusicTag = 6,
    kSoundTag = 7,
    kBackTag = 8,
    kShopTag = 9,
    kTitleTag = 10,
};
// The order of mNodes and so of the start delays: help starts at 0 s, back at 0.06 s,
// achievements, at index 8, at 0.48 s. The title is not listed because it grows from the start on
// an action of its own.
constexpr int kPopInOrder[] = {kHelpTag,  kBackTag, kMusicTag,  kRankTag,   kSoundTag,
                               kShareTag, kShopTag, kRatingTag, kAchieveTag};
// The rating button is not listed: playExitAnimation gives it its own shrink with the callback
// behind it, and an entry here would run two scale actions on it at once.
constexpr int kShrinkTags[] = {kShopTag, kBackTag, kMusicTag,   kSoundTag, kShareTag,
                               kRankTag, kHelpTag, kAchieveTag, kTitleTag};
constexpr float kPopInStagger = 0.06f;
constexpr float kGrowTime = 1.2f;
constexpr float kShrinkTime = 0.3f;
constexpr float kShrunk = 0.01f;
constexpr uint8_t kNoGamesOpacity = 110;
// These tags and z orders are for pages added to the MainMenu node, not to this layer, so they are
// separate from the tags above.
constexpr int kAchieveLayerTag = 100;
constexpr int kAchieveLayerZ = 10;
constexpr int kHelpLayerTag = 101;
constexpr int kHelpLayerZ = 11;
} // namespace

SettingLayer* SettingLayer::createSettingLayer() {
    auto* layer = new SettingLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Pairs with the retain in init, one for each entry of mNodes. The title and a hidden rating
// button were not retained there, so they must stay out of that list.
SettingLayer::~SettingLayer() {
    for (engine::Node* node : mNodes) {
        node->release();
    }
}

bool SettingLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    addPageBacking(this);
    createControls();
    // Only controls that were really created enter mNodes. Without the rating button the later
    // ones move up, so achievements start at index 7, 0.42 s, and the stagger has no gap.
    for (int tag : kPopInOrder) {
        engine::Node* node = getChildByTag(tag);
        // A host with no page to rate on shows no rating button (it still paces the exit).
        if (node != nullptr && tag == kRatingTag && !CrossUtil::canRate()) {
            // It has to stay out of mNodes as well, because the Show action of the pop-in would
            // make it visible again.
            node->setVisible(false);
            continue;
        }
        if (node != nullptr) {
            node->retain();
            mNodes.push_back(node);
        }
    }
    setMenuInputEnabled(false);
    playEnterAnimation();
    return true;
}

void SettingLayer::createControls() {
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(OUTGAMES.bubble_title)) {
        title->setPosition(360.0f, 1032.0f);
        addChild(title, 0, kTitleTag);
    }

    KxButton* achieve = KxButton::createKxButton(OUTGAMES.btn_achieve);
    KxButton* rank = KxButton::createKxButton(OUTGAMES.btn_game_center);
    KxButton* rating = KxButton::createKxButton(OUTGAMES.btn_rating);
    KxButton* share = KxButton::createKxButton(OUTGAMES.btn_share);
    KxButton* help = KxButton::createKxButton(OUTGAMES.btn_help);
    KxButton* shop = KxButton::createKxButton(OUTGAMES.shop);
    KxConfig* config = KxConfig::getConfig();
    // The last argument is the setting inverted: true when the music is off, which goes with the
    // disable pictures.
    KxChangeableButton* music = KxChangeableButton::createKxChangableButton(
        OUTGAMES.music_enable, OUTGAMES.music_enable, OUTGAMES.music_disable, OUTGAMES.music_disable,
        !config->getMusic());
    KxChangeableButton* sound = KxChangeableButton::createKxChangableButton(
        OUTGAMES.sound_enable, OUTGAMES.sound_enable, OUTGAMES.sound_disable, OUTGAMES.sound_disable,
        !config->getSound());
    KxButton* back = KxButton::createKxButton(OUTGAMES.setting_back);

    if (achieve != nullptr) {
        achieve->_callback = [this](KxButton*) { openAchievements(); };
    }
    if (rank != nullptr) {
        rank->_callback = [](KxButton*) {
            engine::log("rank btn clicked...");
            CrossUtil::rank();
        };
    }
    if (rating != nullptr) {
        rating->_callback = [](KxButton*) {
            engine::log("rating btn clicked...");
            CrossUtil::rating();
        };
    }
    if (share != nullptr) {
        share->_callback = [](KxButton*) {
            engine::log("share btn clicked...");
            CrossUtil::shareFacebook();
        };
    }
    if (help != nullptr) {
        help->_callback = [this](KxButton*) { openHelp(); };
    }
    if (shop != nullptr) {
        // A host without an app list has nothing behind the button: it shows dimmed and says so.
        const bool hostHasGames = CrossUtil::hasAndroidAppList();
        if (!hostHasGames) {
            shop->setOpacity(kNoGamesOpacity);
        }
        shop->_callback = [hostHasGames](KxButton*) {
            playMenuClick();
            engine::log("btn shop clicked");
            if (hostHasGames) {
                CrossUtil::showAndroidAppList();
            } else {
                PropNotices::noOtherGames();
            }
        };
    }
    if (music != nullptr) {
        music->_callback = [](KxChangeableButton*) {
            playMenuClick();
            KxConfig::getConfig()->switchMusic();
        };
    }
    if (sound != nullptr) {
        sound->_callback = [](KxChangeableButton*) {
            // The click comes before the flip, so it still follows the old setting: switching
            // sound off is heard, switching it on is not.
            playMenuClick();
            KxConfig::getConfig()->switchSound();
        };
    }
    if (back != nullptr) {
        back->_callback = [this](KxButton*) { backToMenu(); };
    }

    keep(achieve, kAchieveTag, 369.0f, 690.0f);
    keep(rank, kRankTag, 98.0f, 331.0f);
    keep(rating, kRatingTag, 605.0f, 761.0f);
    keep(share, kShareTag, 312.0f, 213.0f);
    keep(help, kHelpTag, 391.0f, 446.0f);
    keep(shop, kShopTag, 145.0f, 555.0f);
    keep(music, kMusicTag, 632.0f, 497.0f);
    keep(sound, kSoundTag, 581.0f, 248.0f);
    keep(back, kBackTag, 124.0f, 784.0f);
}

// Places a control and gives it the tag the animations look up. A null control is passed over, so
// the page comes up with the ones that exist.
engine::Node* SettingLayer::keep(engine::Node* control, int tag, float x, float y) {
    if (control == nullptr) {
        return nullptr;
    }
    control->setPosition(x, y);
    addChild(control, 0, tag);
    return control;
}

// Puts each node back to its tiny, hidden start before it runs its actions. With nine nodes the
// last one ends at 8 * 0.06 + 1.2 = 1.68 s, with eight at 1.62 s.
void SettingLayer::playEnterAnimation() {
    setMenuInputEnabled(false);
    if (engine::Node* title = getChildByTag(kTitleTag)) {
        title->setScale(kShrunk);
        title->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(kGrowTime, 1.0f)));
    }
    engine::log("mNodes.size() : %d", static_cast<int>(mNodes.size()));
    for (std::size_t i = 0; i < mNodes.size(); ++i) {
        engine::Node* node = mNodes[i];
        node->setScale(kShrunk);
        // Hidden for the length of the delay, because a node at scale 0.01 would still be drawn as
        // a speck.
        node->setVisible(false);
        auto* delay = engine::DelayTime::create(static_cast<float>(i) * kPopInStagger);
        auto* grow = engine::EaseElasticOut::create(engine::ScaleTo::create(kGrowTime, 1.0f));
        // Grow times are equal and delays rise with the index, so the last node also finishes last
        // and can carry the input switch.
        if (i + 1 == mNodes.size()) {
            node->runAction(
                engine::Sequence::create(delay, engine::Show::create(), grow,
                                         engine::CallFunc::create([] { setMenuInputEnabled(true); })));
        } else {
            node->runAction(engine::Sequence::create(delay, engine::Show::create(), grow));
        }
    }
}

// Input goes off first, so a second press during the 0.3 s shrink cannot start another exit. The
// callback may be empty.
void SettingLayer::playExitAnimation(std::function<void()> callback) {
    setMenuInputEnabled(false);
    for (int tag : kShrinkTags) {
        if (engine::Node* node = getChildByTag(tag)) {
            node->runAction(engine::ScaleTo::create(kShrinkTime, kShrunk));
        }
    }
    engine::Node* rating = getChildByTag(kRatingTag);
    // With no rating button there is no node to carry the callback, so it runs at once, while the
    // other controls are only starting to shrink.
    if (rating == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    // Its shrink is as long as the others, so the callback comes when they are at their end too.
    // The callback is captured by value because the action outlives this call.
    rating->runAction(engine::Sequence::create(engine::ScaleTo::create(kShrinkTime, kShrunk),
                                               engine::CallFunc::create([callback] {
                                                   if (callback) {
                                                       callback();
                                                   }
                                               })));
}

// Expects the chain MainMenu, background, container, this page, and climbs three parents. The
// result is null when a link is absent or the top node is not a MainMenu, so callers check it.
MainMenu* SettingLayer::getMainMenu() const {
    engine::Node* container = getParent();
    engine::Node* background = container != nullptr ? container->getParent() : nullptr;
    return background != nullptr ? dynamic_cast<MainMenu*>(background->getParent()) : nullptr;
}

void SettingLayer::openAchievements() {
    playMenuClick();
    // The menu is looked up only after the shrink. This page is not removed here: it stays in the
    // tree, shrunk, while the achievements page is added to the menu.
    playExitAnimation([this] {
        MainMenu* menu = getMainMenu();
        AchieveLayer* achieve = AchieveLayer::create();
        if (menu == nullptr || achieve == nullptr) {
            return;
        }
        menu->setCurLayer(4);
        achieve->setTag(kAchieveLayerTag);
        menu->addChild(achieve, kAchieveLayerZ);
    });
}

void SettingLayer::openHelp() {
    playMenuClick();
    playExitAnimation([this] {
        MainMenu* menu = getMainMenu();
        HelpLayer* help = HelpLayer::createHelpLayer();
        if (menu == nullptr || help == nullptr) {
            return;
        }
        menu->setCurLayer(3);
        help->setTag(kHelpLayerTag);
        menu->addChild(help, kHelpLayerZ);
    });
}

void SettingLayer::backToMenu() {
    playMenuClick();
    playExitAnimation([this] {
        if (MainMenu* menu = getMainMenu()) {
            menu->playEnterAnimation();
        }
        // Removal comes last: getMainMenu needs the parent chain, and the parent may hold the last
        // reference to this page, so nothing may use the page's members afterwards.
        removeFromParent();
    });
}
