// Row plate slides shared by the level and achievement lists.
#include "menus/RowSlide.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"

namespace {
constexpr float kSlide = 720.0f;
constexpr float kSlideTime = 0.6f;

void slide(const std::vector<engine::Node*>& plates, bool entering, std::function<void()> done) {
    if (plates.empty()) {
        if (done) {
            done();
        }
        return;
    }
    for (std::size_t k = 0; k < plates.size(); ++k) {
        engine::Node* plate = plates[k];
        const float side = k % 2 == 1 ? kSlide : -kSlide;
        if (entering) {
            plate->setPositionX(plate->getPositionX() + side);
        }
        auto* move = engine::MoveBy::create(kSlideTime, {entering ? -side : side, 0.0f});
        if (k + 1 < plates.size()) {
            plate->runAction(move);
            continue;
        }
        plate->runAction(engine::Sequence::create(move, engine::CallFunc::create([done] {
                                                      if (done) {
                                                          done();
                                                      }
                                                  })));
    }
}
} // namespace

std::vector<engine::Node*> heldPlates(const engine::TableView* table, int plateTag) {
    std::vector<engine::Node*> plates;
    if (table == nullptr) {
        return plates;
    }
    for (engine::TableViewCell* cell : table->heldCells()) {
        if (engine::Node* plate = cell->getChildByTag(plateTag)) {
            plates.push_back(plate);
        }
    }
    return plates;
}

void slideRowsIn(const std::vector<engine::Node*>& plates, std::function<void()> done) {
    slide(plates, true, std::move(done));
}

void slideRowsOut(const std::vector<engine::Node*>& plates, std::function<void()> done) {
    slide(plates, false, std::move(done));
}
