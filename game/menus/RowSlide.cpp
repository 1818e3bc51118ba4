// Row plate slides shared by the level and achievement lists.
#include "menus/RowSlide.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"

namespace {
// Moves a list's row plates in from alternating sides or out to them, and reports the end through
// a timer on a separate node. heldPlates collects the plates; slideRowsIn and slideRowsOut share
// one routine that differs only in direction.
constexpr float kSlide = 720.0f;
constexpr float kSlideTime = 0.6f;

void slide(engine::Node* carrier, const std::vector<engine::Node*>& plates, bool entering,
           std::function<void()> done) {
    if (plates.empty()) {
        if (done) {
            done();
        }
        return;
    }
    for (std::size_t k = 0; k < plates.size(); ++k) {
        engine::Node* plate = plates[k];
        const float side = k % 2 == 1 ? kSlide : -kSlide;
        // An entering plate is first put off by the same distance the move takes back: at x 360
        // with k = 0 it jumps to -360 and slides by 720 to 360 again.
        if (entering) {
            plate->setPositionX(plate->getPositionX() + side);
        }
        plate->runAction(engine::MoveBy::create(kSlideTime, {entering ? -side : side, 0.0f}));
    }
    carrier->runAction(
        engine::Sequence::create(engine::DelayTime::create(kSlideTime), engine::CallFunc::create([done] {
                                     if (done) {
                                         done();
                                     }
                                 })));
}
} // namespace

std::vector<engine::Node*> heldPlates(const engine::TableView* table, int plateTag) {
    std::vector<engine::Node*> plates;
    if (table == nullptr) {
        return plates;
    }
    for (engine::TableViewCell* cell : table->heldCells()) {
        // A held row without such a plate is skipped, so the index that picks a side counts
        // plates, not rows.
        if (engine::Node* plate = cell->getChildByTag(plateTag)) {
            plates.push_back(plate);
        }
    }
    return plates;
}

void slideRowsIn(engine::Node* carrier, const std::vector<engine::Node*>& plates,
                 std::function<void()> done) {
    slide(carrier, plates, true, std::move(done));
}

void slideRowsOut(engine::Node* carrier, const std::vector<engine::Node*>& plates,
                  std::function<void()> done) {
    slide(carrier, plates, false, std::move(done));
}
