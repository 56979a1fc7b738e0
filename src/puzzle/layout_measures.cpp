#include "puzzle/layout_measures.h"

#include <cstring>
#include <optional>
#include <utility>

#include "puzzle/board_maker.h"
#include "puzzle/state_space.h"

namespace {

// Layouts whose positions run past this are loose ones with short solutions: the maker passes
// them over unwalked.
constexpr std::size_t kMostPositions = 40000;

// Every field of every block, in order: one byte each while they fit one (the maker's blocks
// always do), else all four fields whole. The first byte tells the two forms apart.
std::string KeyOf(const std::vector<Block>& layout) {
    std::string key;
    bool small = true;
    for (const Block& b : layout) {
        for (std::int32_t field : {b.Row(), b.Column(), b.Length()})
            small = small && field >= 0 && field < 128;
    }
    key.reserve(1 + layout.size() * (small ? 4 : 16));
    key.push_back(small ? 's' : 'w');
    for (const Block& b : layout) {
        const std::int32_t fields[] = {b.Row(), b.Column(), b.Length(),
                                       static_cast<std::int32_t>(b.Orientation())};
        for (std::int32_t field : fields) {
            if (small) {
                key.push_back(static_cast<char>(field));
            } else {
                char bytes[sizeof field];
                std::memcpy(bytes, &field, sizeof field);
                key.append(bytes, sizeof field);
            }
        }
    }
    return key;
}

}  // namespace

Measured MeasureLayout(std::vector<Block> layout, std::size_t* walked) {
    Measured m{std::move(layout), StateSpace::kUnsolvable, {}};
    const std::optional<StateSpace> space = StateSpace::Walk(Board(m.layout), kMostPositions);
    if (walked) *walked = space ? space->size() : kMostPositions;
    if (!space) return m;
    m.moves = space->MostMoves();
    for (std::size_t i : space->Hardest()) m.hardest.push_back(CanonicalBoard(space->BoardAt(i)));
    return m;
}

Measured LayoutMeasures::Measure(std::vector<Block> layout) {
    std::string key = KeyOf(layout);
    if (const auto found = known_.find(key); found != known_.end())
        return Measured{std::move(layout), found->second.moves, found->second.hardest};
    std::size_t walked = 0;
    Measured m = MeasureLayout(std::move(layout), &walked);
    walked_ += walked;
    if (m.moves < keepHardestFrom_) m.hardest.clear();
    known_.emplace(std::move(key), Known{m.moves, m.hardest});
    return m;
}
