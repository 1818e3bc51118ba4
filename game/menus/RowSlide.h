// The slide of a list's row plates: in from alternate sides, or out to them.
#pragma once

#include <functional>
#include <vector>

namespace engine {
class Node;
class TableView;
} // namespace engine

// The plates (tag plateTag) of the rows the table holds, in row order.
std::vector<engine::Node*> heldPlates(const engine::TableView* table, int plateTag);
// The k-th plate starts 720 points to the left (k even) or right (k odd) and moves back in 0.6 s;
// done runs when the slide ends (at once when there is no plate). A plate's row can be recycled
// while it slides, which stops its move, so done rides on `carrier`, a node that outlives the slide.
void slideRowsIn(engine::Node* carrier, const std::vector<engine::Node*>& plates, std::function<void()> done);
// The k-th plate moves 720 points to the left (k even) or right (k odd) in 0.6 s; done as above.
void slideRowsOut(engine::Node* carrier, const std::vector<engine::Node*>& plates,
                  std::function<void()> done);
