// Seeded generation of one level's board from the difficulty curve.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Rng.h"
#include "levels/LevelCurve.h"

namespace assets {

class LevelGenerator {
public:
    static constexpr uint64_t kSeed = 0x5eed0f90bb1e5ull;
    // Drafts drawn per level, and the ordinary levels on each side whose weights set its target.
    static constexpr int kDrafts = 15;
    static constexpr int kNeighbourhood = 3;

    // Rows of cell characters, row 0 first; even rows 11 wide, odd rows 10: the chosen draft.
    static std::vector<std::string> generate(int world, int level);
    // The draft a level is made from: its tuned pick, else the one the weights choose.
    static int chosenDraft(int world, int level);
    static int weightedDraft(int world, int level);
    static const std::vector<std::string>& draft(int world, int level, int index);
    // The level file's XML text.
    static std::string toXml(int world, int level, const std::vector<std::string>& rows);

    static int width(int row) { return row % 2 == 0 ? 11 : 10; }

private:
    using Grid = std::vector<std::string>;
    enum class Shape { Full, Pyramid, Diamond, Symmetric, Clusters, Honeycomb, StoneWall };

    using Draft = std::pair<double, Grid>; // weight, board
    static Grid generateDraft(int world, int level, int draft);
    static const std::vector<Draft>& draftsOf(int world, int level);
    // Not a breather, set piece, introduction or opening Key Hunt level.
    static bool ordinary(int world, int level);
    static double middleWeight(int world, int level);
    static double neighbourhoodWeight(int world, int level);
    // How much a board asks of the player, roughly: its bubbles, its special kinds and its colours.
    static double weight(int world, const Grid& g);
    static Shape chooseShape(int world, int level, const LevelParams& p, Rng& rng);
    static Grid mask(Shape shape, int rows, Rng& rng);
    static void paint(Grid& g, int colours, Rng& rng, bool symmetric);
    // Bands of one colour, one or two rows deep, with a few odd cells.
    static void paintStripes(Grid& g, int colours, Rng& rng);
    static void placeKinds(Grid& g, int world, int level, const LevelParams& p, Rng& rng);
    static void placeKeys(Grid& g, int world, int count, int rowsBelow, Rng& rng);
    static void anchorKey(Grid& g, int r, int c);
    static void dropUnattached(Grid& g);
    static void ensurePlainColour(Grid& g);
    static std::vector<std::pair<int, int>> neighbours(int r, int c);
};

} // namespace assets
