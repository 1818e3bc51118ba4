// The colour rules and the flood fills of the matching. Stateless: it reaches the board through the
// running game. Every fill walks its list from the first entry, neighbours in the fixed order, so
// the lists come out breadth-first from their start cell.
#pragma once

#include <vector>

#include "board/Pos.h"

class Bubble;
class BubbleMap;

class SameBubbles {
public:
    // Appends the cell unless the list holds it already.
    void add(std::vector<Pos>& list, int row, int col);
    int indexOf(const std::vector<Pos>& list, int row, int col);
    void addToHang(std::vector<Pos>& hang, const std::vector<Pos>& list);
    void getSameBubbles(std::vector<Pos>& list, int row, int col);
    void getLinkedSameBubbles(std::vector<Pos>& list);
    void getSameAndColorfulBubbles(std::vector<Pos>& list, int row, int col);
    // Every occupied active cell connected to (row, col), whatever its kind.
    void getConnectBall(std::vector<Pos>& list, int row, int col);

    // Same kind, or a fill bubble and the plain bubble of its colour.
    static bool isLinkedSame(const Bubble* inList, const Bubble* neighbour);
    static bool isSameOrColorful(const Bubble* inList, const Bubble* neighbour);

private:
    template <typename Rule>
    void floodByRule(BubbleMap* board, std::vector<Pos>& list, Rule matches, const char* caller);
};
