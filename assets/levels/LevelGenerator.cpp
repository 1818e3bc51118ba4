// Level shapes, colouring and the placing of special kinds.
#include "levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <queue>
#include <sstream>
#include <tuple>

#include "levels/DraftPicks.h"

namespace assets {

namespace {

char plain(int colour) {
    return static_cast<char>('0' + colour);
}
// Colour 1 is '9' and colours 2 to 7 are 'a' to 'f', just short of 'g', which placeKinds() writes
// for air.
char fill(int colour) {
    return colour == 1 ? '9' : static_cast<char>('a' + colour - 2);
}
char liquid(int colour) {
    return static_cast<char>('h' + colour - 1);
}
// Leaves out '0' (empty), '8' (stone) and 'x' (not painted yet), so the callers can test a cell in
// any state.
bool isPlain(char c) {
    return c >= '1' && c <= '7';
}

// Even rows end at column 10 and odd rows at 9: column 3 mirrors to 7 in row 0 and to 6 in row 1.
int mirror(int row, int col) {
    return (row % 2 == 0 ? 10 : 9) - col;
}

struct Special {
    Kind kind;
    bool notTopRow;
};

} // namespace

// The order is fixed, because callers index it: left, the two above (1 and 2), right, the two
// below (4 and 5). Odd rows sit half a cell to the right, so (2, 5) touches (1, 4) and (1, 5)
// above. Positions may lie off the board; the caller checks them.
std::vector<std::pair<int, int>> LevelGenerator::neighbours(int r, int c) {
    int e = r % 2 == 0 ? 1 : 0, o = 1 - e;
    return {{r, c - 1}, {r - 1, c - e}, {r - 1, c + o}, {r, c + 1}, {r + 1, c - e}, {r + 1, c + o}};
}

LevelGenerator::Shape LevelGenerator::chooseShape(int world, int level, const LevelParams& p, Rng& rng) {
    // World 2 stays dense: gaps at its sides would open a path to the key.
    if (world == 2)
        return rng.chance(p.gapChance) || LevelCurve::isSetPiece(level) ? Shape::Honeycomb : Shape::Full;
    if (LevelCurve::isSetPiece(level)) {
        const Shape pieces[] = {Shape::Diamond, Shape::Clusters, Shape::Pyramid, Shape::Symmetric};
        // Set pieces take turns: level 25 gets Clusters, 50 Pyramid, 75 Symmetric and 100 Diamond.
        return pieces[(level / 25) % 4];
    }
    if (level >= LevelCurve::introduction(1, Kind::Stone) && rng.chance(0.12))
        return Shape::StoneWall;
    // With a gap chance of 0.25, a level that gets this far takes one of the gapped shapes 55% of
    // the time.
    if (!rng.chance(p.gapChance + 0.3))
        return rng.chance(0.5) ? Shape::Full : Shape::Symmetric;
    const Shape gapped[] = {Shape::Pyramid, Shape::Diamond, Shape::Clusters, Shape::Honeycomb,
                            Shape::Symmetric};
    return gapped[rng.below(5)];
}

// Marks the cells to be painted with 'x' and leaves '0' where the board is empty; paint() or
// paintStripes() must then replace every 'x'. Row 0 stays full in each shape, since
// dropUnattached() keeps only what hangs from it.
LevelGenerator::Grid LevelGenerator::mask(Shape shape, int rows, Rng& rng) {
    Grid g(rows);
    for (int r = 0; r < rows; ++r)
        g[r] = std::string(width(r), 'x');
    auto clearOutside = [&](int r, double half) {
        double centre = (width(r) - 1) / 2.0;
        for (int c = 0; c < width(r); ++c) {
            if (std::abs(c - centre) > half)
                g[r][c] = '0';
        }
    };
    switch (shape) {
    case Shape::Full:
        break;
    case Shape::StoneWall:
        break;
    case Shape::Pyramid:
        // The half width shrinks from 5.5 in the top row to 1 in the last, which leaves three
        // cells in an even row and two in an odd one. The max() avoids a division by zero on a
        // one-row board.
        for (int r = 0; r < rows; ++r)
            clearOutside(r, 5.5 - r * 4.5 / std::max(1, rows - 1));
        break;
    case Shape::Diamond:
        // The half width goes from 1.5 up to 5.5 in the middle and back: of seven rows, row 3 is
        // full and row 6 keeps columns 4 to 6.
        for (int r = 0; r < rows; ++r) {
            double t = rows > 1 ? double(r) / (rows - 1) : 0;
            clearOutside(r, 1.5 + 4 * (1 - std::abs(2 * t - 1)));
        }
        for (int c = 0; c < width(0); ++c)
            g[0][c] = 'x'; // a full top row to hang from
        break;
    case Shape::Symmetric:
        for (int r = 1; r < rows; ++r) {
            // Draws the left half and copies it to the right; in an even row the middle column 5
            // is its own mirror.
            for (int c = 0; c <= mirror(r, 0) / 2; ++c) {
                char v = rng.chance(0.8) ? 'x' : '0';
                g[r][c] = g[r][mirror(r, c)] = v;
            }
        }
        break;
    case Shape::Honeycomb:
        // Opens about one cell in five, shifting from row to row: columns 2 and 7 in row 1,
        // columns 4 and 9 in row 2.
        for (int r = 1; r < rows; ++r) {
            for (int c = 0; c < width(r); ++c) {
                if ((r + 2 * c) % 5 == 0)
                    g[r][c] = '0';
            }
        }
        break;
    case Shape::Clusters:
        // Clusters below the top rows, each held by a single bubble.
        for (int r = 2; r < rows; ++r)
            std::fill(g[r].begin(), g[r].end(), '0');
        if (rows > 2) {
            std::fill(g[1].begin(), g[1].end(), '0');
            for (int stem : {1, 4, 8}) {
                g[1][stem] = 'x';
                for (int r = 2; r < rows; ++r) {
                    // One cell to each side in row 2 and two from row 3 on: the stem at column 1
                    // covers columns 0 to 2, then 0 to 3 once the board's edge cuts it.
                    int spread = std::min(r - 1, 2);
                    for (int c = stem - spread; c <= stem + spread; ++c) {
                        if (c >= 0 && c < width(r))
                            g[r][c] = 'x';
                    }
                }
            }
        }
        break;
    }
    return g;
}

void LevelGenerator::paint(Grid& g, int colours, Rng& rng, bool symmetric) {
    // Clustered colouring: a cell copies a painted neighbour's colour often enough to make
    // pairs and triples, never so often that a board is one colour.
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        for (int c = 0; c < width(r); ++c) {
            if (g[r][c] != 'x')
                continue;
            // Rows are painted from left to right, so the mirror cell of a right-hand cell already
            // has its colour. If the mirror cell is empty, this cell is coloured like any other.
            if (symmetric && c > mirror(r, c) && g[r][mirror(r, c)] != 'x' && isPlain(g[r][mirror(r, c)])) {
                g[r][c] = g[r][mirror(r, c)];
                continue;
            }
            std::vector<char> near;
            for (auto [nr, nc] : neighbours(r, c)) {
                // Looks only at this row and the one above, as the rows below are not painted yet.
                // A colour found on two neighbours is listed twice and so is twice as likely to be
                // copied.
                if (nr >= 0 && nr <= r && nc >= 0 && nc < width(nr) && isPlain(g[nr][nc]))
                    near.push_back(g[nr][nc]);
            }
            if (!near.empty() && rng.chance(0.45))
                g[r][c] = near[rng.below(static_cast<int>(near.size()))];
            else
                g[r][c] = plain(rng.between(1, colours));
        }
    }
}

void LevelGenerator::paintStripes(Grid& g, int colours, Rng& rng) {
    int depth = rng.between(1, 2);
    int first = rng.between(1, colours);
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        // With 3 colours, first 2 and depth 2, rows 0 and 1 get colour 2, rows 2 and 3 colour 3,
        // and rows 4 and 5 colour 1.
        char band = plain(1 + (first - 1 + r / depth) % colours);
        for (int c = 0; c < width(r); ++c) {
            if (g[r][c] == 'x')
                g[r][c] = rng.chance(0.12) ? plain(rng.between(1, colours)) : band;
        }
    }
}

// Turns plain cells into special ones. The list of candidates is shared by all kinds and loses
// each cell that is used, so no cell is changed twice and later kinds take their share of what is
// left.
void LevelGenerator::placeKinds(Grid& g, int world, int level, const LevelParams& p, Rng& rng) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        for (int c = 0; c < width(r); ++c) {
            if (isPlain(g[r][c]))
                cells.emplace_back(r, c);
        }
    }
    const Special kinds[] = {{Kind::Stone, true},  {Kind::Air, false},    {Kind::Coin, false},
                             {Kind::Fill, false},  {Kind::Liquid, false}, {Kind::Colourful, false},
                             {Kind::Magic, false}, {Kind::Trap, true}};
    int lowest = static_cast<int>(g.size()) - 1;
    for (const auto& s : kinds) {
        double d = p.density[static_cast<int>(s.kind)];
        if (d <= 0)
            continue;
        bool showcase = LevelCurve::introduction(world, s.kind) == level;
        // The random part rounds up as often as the fraction asks: 60 cells at 0.02 make 1.2,
        // which gives 2 in one case of five and 1 otherwise.
        int count = showcase ? 4 : std::max(1, static_cast<int>(cells.size() * d + rng.uniform()));
        for (int i = 0; i < count && !cells.empty(); ++i) {
            // A showcase puts the new kind in the lowest row, in plain view.
            int pick = rng.below(static_cast<int>(cells.size()));
            if (showcase) {
                // The last cell that passes its 60% draw wins; if none does, the random pick above
                // stands.
                for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
                    if (cells[k].first >= lowest - (world == 2 ? 1 : 0) && rng.chance(0.6))
                        pick = k;
                }
            }
            auto [r, c] = cells[pick];
            // A refused pick still uses up its turn, so fewer than count may be placed.
            if (s.notTopRow && r == 0)
                continue;
            // Read before the cell is overwritten, since fill and liquid bubbles keep the colour
            // they replace.
            int colour = g[r][c] - '0';
            switch (s.kind) {
            case Kind::Stone:
                g[r][c] = '8';
                break;
            case Kind::Air:
                g[r][c] = 'g';
                break;
            case Kind::Coin:
                g[r][c] = 'o';
                break;
            case Kind::Fill:
                g[r][c] = fill(colour);
                break;
            case Kind::Liquid:
                g[r][c] = liquid(colour);
                break;
            case Kind::Colourful:
                g[r][c] = 's';
                break;
            case Kind::Magic:
                g[r][c] = 'w';
                break;
            case Kind::Trap:
                g[r][c] = 'q';
                break;
            default:
                break;
            }
            cells.erase(cells.begin() + pick);
        }
    }
}

// Tries up to 40 random cells for each key and gives up silently after that, so generateDraft()
// checks world 2 for a missing key. It may overwrite a special bubble, but not an empty cell or
// another key.
void LevelGenerator::placeKeys(Grid& g, int world, int count, int rowsBelow, Rng& rng) {
    int rows = static_cast<int>(g.size());
    for (int k = 0; k < count; ++k) {
        // World 2: `rowsBelow` rows above the bottom, no higher than row 2, so that on a tall board it
        // is hidden at the start and revealed as the board sinks. World 1: high on the board.
        int top = world == 2 ? std::max(2, rows - 1 - rowsBelow) : 0;
        int bottom = world == 2 ? top : std::min(1, rows - 3);
        for (int attempt = 0; attempt < 40; ++attempt) {
            int r = rng.between(top, std::max(top, bottom));
            int c = rng.between(1, width(r) - 2);
            // Both cells below must exist and be filled, so a key is never placed in the last row
            // and the guard below can index them without a bounds check.
            bool covered = true;
            for (auto [nr, nc] : neighbours(r, c)) {
                if (nr > r && (nr >= rows || nc < 0 || nc >= width(nr) || g[nr][nc] == '0'))
                    covered = false;
            }
            if (!covered || g[r][c] == '0' || g[r][c] == 'p')
                continue;
            g[r][c] = 'p';
            if (world == 2)
                anchorKey(g, r, c);
            // Later keys get a guard of liquid or a trap below them.
            if (world == 2 && rows >= 26 && rng.chance(0.4)) {
                auto below = neighbours(r, c)[4 + rng.below(2)];
                char cell = g[below.first][below.second];
                if (isPlain(cell))
                    g[below.first][below.second] = rng.chance(0.5) ? liquid(cell - '0') : 'q';
            }
            break;
        }
    }
}

void LevelGenerator::anchorKey(Grid& g, int r, int c) {
    // A column of stones up to the ceiling, so that no drop takes the key away before it is reached.
    for (int step = 0; r > 0; ++step) {
        // Going up-left and up-right in turn keeps the column straight: from a key at (4, 5) the
        // stones go to (3, 4), (2, 5), (1, 4) and (0, 5). At an edge the other upper neighbour is
        // taken. Empty cells are filled too, so the chain has no break.
        auto up = neighbours(r, c);
        auto [nr, nc] = up[1 + step % 2];
        if (nc < 0 || nc >= width(nr))
            std::tie(nr, nc) = up[2 - step % 2];
        r = nr;
        c = nc;
        if (g[r][c] != 'p')
            g[r][c] = '8';
    }
}

// Floods from the filled cells of row 0 through touching bubbles and empties whatever was not
// reached. Empty rows at the bottom are then removed, so the board may end up shorter than the
// mask; callers must read its size again.
void LevelGenerator::dropUnattached(Grid& g) {
    int rows = static_cast<int>(g.size());
    std::vector<std::vector<bool>> held(rows);
    std::queue<std::pair<int, int>> open;
    for (int r = 0; r < rows; ++r)
        held[r].assign(width(r), false);
    for (int c = 0; c < width(0); ++c) {
        if (g[0][c] != '0') {
            held[0][c] = true;
            open.emplace(0, c);
        }
    }
    while (!open.empty()) {
        auto [r, c] = open.front();
        open.pop();
        for (auto [nr, nc] : neighbours(r, c)) {
            if (nr < 0 || nr >= rows || nc < 0 || nc >= width(nr) || held[nr][nc] || g[nr][nc] == '0')
                continue;
            held[nr][nc] = true;
            open.emplace(nr, nc);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width(r); ++c) {
            if (!held[r][c])
                g[r][c] = '0';
        }
    }
    while (!g.empty() && g.back().find_first_not_of('0') == std::string::npos)
        g.pop_back();
}

void LevelGenerator::ensurePlainColour(Grid& g) {
    for (const auto& row : g) {
        if (std::any_of(row.begin(), row.end(), isPlain))
            return;
    }
    g[0][0] = '1';
}

std::vector<std::string> LevelGenerator::generate(int world, int level) {
    return draft(world, level, chosenDraft(world, level));
}

// The reference points into the store kept by draftsOf() and stays valid for the run. An index out
// of range throws std::out_of_range.
const std::vector<std::string>& LevelGenerator::draft(int world, int level, int index) {
    return draftsOf(world, level).at(index).second;
}

int LevelGenerator::chosenDraft(int world, int level) {
    const std::optional<int> pick = DraftPicks::of(world, level);
    // A pick outside the range of drafts is ignored, and the weights decide instead.
    return pick && *pick >= 0 && *pick < kDrafts ? *pick : weightedDraft(world, level);
}

int LevelGenerator::weightedDraft(int world, int level) {
    // Of the drafts, the one whose weight is closest to the middle weight of the ordinary levels
    // around it: shapes and kinds still vary from level to level, but no level comes out far harder
    // or easier than its neighbours. Breathers, set pieces and introductions keep their own middle.
    // The first Key Hunt levels are laid out around their key and keep their first draft.
    if (world == 2 && level <= 10)
        return 0;
    const std::vector<Draft>& drafts = draftsOf(world, level);
    const double target =
        ordinary(world, level) ? neighbourhoodWeight(world, level) : middleWeight(world, level);
    // On a tie the draft with the lower number wins, which keeps the choice repeatable.
    auto closest = std::min_element(drafts.begin(), drafts.end(), [target](const auto& a, const auto& b) {
        return std::abs(a.first - target) < std::abs(b.first - target);
    });
    return static_cast<int>(closest - drafts.begin());
}

// Tells which levels may count in a neighbourhood's average; the others would pull it away with
// boards that are meant to be easier, harder or different.
bool LevelGenerator::ordinary(int world, int level) {
    if (LevelCurve::isBreather(level) || LevelCurve::isSetPiece(level) || (world == 2 && level <= 10))
        return false;
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
        if (LevelCurve::introduction(world, static_cast<Kind>(k)) == level)
            return false;
    }
    return true;
}

const std::vector<LevelGenerator::Draft>& LevelGenerator::draftsOf(int world, int level) {
    // A level's drafts are weighed again for each of its neighbours; drawing them is costly, so they
    // are kept for the run. The worlds are built on threads of their own.
    static std::map<std::pair<int, int>, std::vector<Draft>> known;
    static std::mutex guard;
    {
        // The lock is not held while drafts are drawn, so two threads may draw the same level.
        // Both get equal boards from the same seeds, and try_emplace keeps the first. Entries are
        // never erased and map nodes do not move, so returned references stay good after the lock
        // is released.
        std::lock_guard lock(guard);
        auto found = known.find({world, level});
        if (found != known.end())
            return found->second;
    }
    std::vector<Draft> drafts;
    for (int draft = 0; draft < kDrafts; ++draft) {
        Grid g = generateDraft(world, level, draft);
        // The move takes place inside emplace_back, after weight() has read the board.
        drafts.emplace_back(weight(world, g), std::move(g));
    }
    std::lock_guard lock(guard);
    return known.try_emplace({world, level}, std::move(drafts)).first->second;
}

double LevelGenerator::middleWeight(int world, int level) {
    std::vector<double> weights;
    for (const Draft& draft : draftsOf(world, level))
        weights.push_back(draft.first);
    std::sort(weights.begin(), weights.end());
    // For an even number of drafts this is the upper of the two middle weights: the third smallest
    // of four.
    return weights[weights.size() / 2];
}

// Averages the middle weights of the ordinary levels around this one, itself included. Call it
// only for an ordinary level from 1 to kLevels: that level then counts at least once, and the
// division is never by zero.
double LevelGenerator::neighbourhoodWeight(int world, int level) {
    double sum = 0;
    int count = 0;
    for (int other = level - kNeighbourhood; other <= level + kNeighbourhood; ++other) {
        if (other >= 1 && other <= LevelCurve::kLevels && ordinary(world, other)) {
            sum += middleWeight(world, other);
            ++count;
        }
    }
    return sum / count;
}

double LevelGenerator::weight(int world, const Grid& g) {
    // Bubbles to clear, special ones counting more; fewer colours count less. A world-2 board is won
    // at its lowest key, so only what hangs below that counts.
    int first = 0;
    if (world == 2) {
        for (int r = 0; r < static_cast<int>(g.size()); ++r) {
            if (g[r].find('p') != std::string::npos)
                first = r + 1;
        }
    }
    double bubbles = 0;
    double specials = 0;
    std::string colours;
    for (int r = first; r < static_cast<int>(g.size()); ++r) {
        for (char c : g[r]) {
            if (c == '0')
                continue;
            bubbles += 1;
            if (isPlain(c)) {
                if (colours.find(c) == std::string::npos)
                    colours += c;
            } else if (c != 'p') {
                specials += 1;
            }
        }
    }
    // A special bubble counts 2.5 in all, once as a bubble and 1.5 on top. With 20 bubbles, 4 of
    // them special, and 4 plain colours: (20 + 6) * 1.1 = 28.6.
    return (bubbles + 1.5 * specials) * (0.7 + 0.1 * static_cast<double>(colours.size()));
}

// Builds one board from start to end, with every random choice taken from a single generator. The
// order of the draws is part of the result: an added, removed or moved draw changes the boards
// that follow from the same seed, and the numbers in the DraftPicks table would then stand for
// other boards.
LevelGenerator::Grid LevelGenerator::generateDraft(int world, int level, int draft) {
    Rng rng(kSeed ^ (uint64_t(world) << 32) ^ (uint64_t(level) * 0x9E3779B97F4A7C15ull) ^
            (uint64_t(draft) * 0xD1B54A32D192ED03ull));
    LevelParams p = LevelCurve::at(world, level);
    Shape shape = chooseShape(world, level, p, rng);
    // In world 1 a dense shape is a row shorter than one with holes, so that the bubble count
    // follows the curve rather than the shape.
    bool dense = shape == Shape::Full || shape == Shape::StoneWall || shape == Shape::Symmetric ||
                 shape == Shape::Honeycomb;
    // With 8 to 10 rows allowed, a dense world 1 board gets 8 or 9.
    int tallest = world == 1 && dense ? std::max(p.rowsMin, p.rowsMax - 1) : p.rowsMax;
    int rows = rng.between(p.rowsMin, tallest);
    Grid g = mask(shape, rows, rng);
    bool stripes = rng.chance(LevelCurve::isBreather(level) ? 0.5 : 0.1);
    if (stripes)
        paintStripes(g, p.colours, rng);
    else
        paint(g, p.colours, rng,
              shape == Shape::Symmetric || shape == Shape::Diamond || shape == Shape::Pyramid);
    if (shape == Shape::StoneWall && rows > 3) {
        int wall = rows / 2;
        for (int c = 0; c < width(wall); ++c) {
            if (c % 2 == 0)
                g[wall][c] = '8';
        }
    }
    if (shape == Shape::StoneWall)
        p.density[static_cast<int>(Kind::Stone)] = 0; // the wall is the level's stones
    // Has to run before the kinds are placed, so that none lands on a bubble that is then removed
    // and the last row, where a showcase goes, is not empty.
    dropUnattached(g);
    placeKinds(g, world, level, p, rng);
    int keys = static_cast<int>(p.density[static_cast<int>(Kind::Key)]);
    // World 2 always gets a key. World 1 has none before its introduction level, a certain try
    // there, and afterwards one by chance.
    if (world == 2 ||
        (keys > 0 && (level == LevelCurve::introduction(1, Kind::Key) || rng.chance(p.keyChance)))) {
        placeKeys(g, world, std::max(1, keys), p.keyRowsBelow, rng);
    }
    bool hasKey = std::any_of(g.begin(), g.end(),
                              [](const std::string& row) { return row.find('p') != std::string::npos; });
    // The fallback when every attempt failed: column 5 of row 2, or of the last row on a shorter
    // board, without the column of stones.
    if (world == 2 && !hasKey)
        g[std::min<size_t>(2, g.size() - 1)][5] = 'p';
    // Comes last because the special kinds and keys above may have used up the last plain bubble.
    ensurePlainColour(g);
    return g;
}

// The rows go in without escaping: the cells written by this class are only digits and lower-case
// letters.
std::string LevelGenerator::toXml(int world, int level, const std::vector<std::string>& rows) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<level world=\"" << world << "\" number=\"" << level << "\">\n"
      << "  <map maxRow=\"" << rows.size() << "\">\n";
    for (const auto& row : rows)
        s << "    <row>" << row << "</row>\n";
    s << "  </map>\n</level>\n";
    return s.str();
}

} // namespace assets
