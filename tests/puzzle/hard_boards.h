#pragma once

#include <string_view>

// Generated boards that need 30 moves or more, for load tests of the solver. Found by
// FindHardBoards(3, 30, 5, ...) (solver_bench --find-hard-boards 3 5, some ten minutes): each is
// the board of its reachable set farthest from a solution, the set grown from a generated board one
// block change at a time.
struct HardBoard {
    std::string_view grid;
    int moves;
};

inline constexpr HardBoard kHardGenerated[] = {
    {"hiiddjh.gkkjxxga..c..aeecllaf.bbb.f.", 36}, {"heccgfhel.gfk.lxxikbbd.ik.jd.i..jaaa", 46},
    {"..cbbbeec..aifxxlaifddla..ghjjkkgh..", 37}, {".hfffjbh..gjbhxxgaiic.ga..cdd..kkee.", 31},
    {"...fbbkhhfc.kxxacjdiiacjd.ell.gge...", 30},
};
