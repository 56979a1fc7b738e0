/*
 * Supplies the expected values that the catalogue and differential tests compare the stored boards
 * and the solver with. A row describes one board twice, as a grid string and as a block list, and
 * both must give the same blocks in the same order. The catalogue test uses the enumerator's
 * number (Easy 0, Medium 1, Hard 2) as a subscript into its array of lists, so the order of
 * CatalogueList must stay in step with that array. Block 0 is the x of the grid, block 1 is a,
 * block 2 is b and so on.
 */
#pragma once

#include <array>
#include <string_view>

// The puzzle catalogue as the game's design lists it: per board its block count, grid string,
// block list and the move count of its shortest solution (easy boards with block 0 moved to
// column 0, as laid out for play; the others as stored).
enum class CatalogueList { Easy, Medium, Hard };

struct CatalogueRow {
    CatalogueList list;
    // Position within its own list, counted from 0 again for each list; the catalogue test uses it
    // directly as a vector index.
    int index;
    // Includes block 0: the first easy board has x, a and b, so 3.
    int blocks;
    // Six rows of six characters, top row first. In the first easy board the a at 10 and 16 is
    // (1,4) and (2,4), which is V142 in the block list. The views point to string literals, so
    // they stay valid for the whole run.
    std::string_view grid;
    // For an easy board this keeps the stored column of block 0, even though moves counts from
    // column 0: the fourth row lists H212, but its 3 moves start from H202.
    std::string_view blockList;
    // A slide of one block over any distance is one move, and the slide of block 0 into the exit
    // counts too. In the first easy board V142 goes up to V042, then H202 goes to H252: 2 moves.
    int moves;
};

// 36 is 30 easy, 3 medium and 3 hard rows, and must be changed along with them. Too many rows do
// not compile, but missing ones are silently filled with zero counts and empty strings, which the
// catalogue test would report as mismatches. The outer braces belong to std::array and the inner
// ones to the array inside it.
inline constexpr std::array<CatalogueRow, 36> kCatalogue = {{
    {CatalogueList::Easy, 0, 3, "..........a.xx..a.....b.....b.......", "H202 V142 V342", 2},
    {CatalogueList::Easy, 1, 4, ".....c..a..cxxa..cb.a...b...........", "H202 V123 V302 V053", 3},
    {CatalogueList::Easy, 2, 5, "............xx..cd....cd....ab....ab", "H202 V442 V452 V242 V252",
     3},
    {CatalogueList::Easy, 3, 5, ".........a...xxa....ba...cb....cdd..", "H212 V133 V322 V412 H522",
     3},
    {CatalogueList::Easy, 4, 4, "....a.....a...xxa...bcc...b.........", "H222 V043 V322 H332", 4},
    {CatalogueList::Easy, 5, 11, "abccddab..eexx.jhifffjhi...j..gg....",
     "H202 V002 V012 H022 H042 H142 H303 H502 V242 V252 V233", 4},
    {CatalogueList::Easy, 6, 7, "...a.....a.bxx.a.b.....c..dd.c..eeff",
     "H202 V033 V152 V352 H422 H522 H542", 5},
    {CatalogueList::Easy, 7, 8, "abbcc.a...dexx..defff.d..........ggg",
     "H202 V002 H012 H032 V143 V152 H303 H533", 4},
    {CatalogueList::Easy, 8, 6, "...ca....ca..xxda....d..b.ee..b.....",
     "H212 V043 V402 V032 V232 H422", 4},
    {CatalogueList::Easy, 9, 5, ".........ab..xxab....ab..c.....cdd..", "H212 V133 V143 V412 H522",
     5},
    {CatalogueList::Easy, 10, 7, "...a....ba.cxxba.c.....d.....d..eeff",
     "H202 V033 V122 V152 V352 H522 H542", 5},
    {CatalogueList::Easy, 11, 5, "..........ac..xxac...ba....bdd......", "H222 V143 V332 V152 H442",
     5},
    {CatalogueList::Easy, 12, 8, ".ccdd........xx.b...a.b...aee...ffgg",
     "H212 V322 V242 H012 H032 H432 H522 H542", 4},
    {CatalogueList::Easy, 13, 8, "ffacdb..acdbxxae.b...e....gg........",
     "H202 V023 V053 V032 V042 V232 H002 H422", 5},
    {CatalogueList::Easy, 14, 6, "aaa..b..c..b..cxxb...d.....d.....dee",
     "H232 H003 V053 V122 V333 H542", 6},
    {CatalogueList::Easy, 15, 9, ".aeeec.ab..cxxb.d..fffd.....gg....hh",
     "H202 V012 V122 V052 V242 H023 H313 H442 H542", 6},
    {CatalogueList::Easy, 16, 11, "biiiefb.d.efxxd.g.cajjg.ca.h...a.h..",
     "H202 V313 V002 V302 V122 V042 V052 V242 V432 H013 H322", 4},
    {CatalogueList::Easy, 17, 9, "...ccc...b...xxb.addgg.aeehh.aff....",
     "H212 V253 V132 H033 H302 H402 H502 H322 H422", 4},
    {CatalogueList::Easy, 18, 9, "....aa..b..c..bxxcddee.c.fg....fg.hh",
     "H232 H042 V122 V153 H302 H322 V412 V422 H542", 4},
    {CatalogueList::Easy, 19, 11, "a..bccaddbe.xx.fe.gggfeh...iihjj....",
     "H202 V002 V032 H042 H112 V143 V232 H303 V352 H432 H502", 4},
    {CatalogueList::Easy, 20, 6, "..a.dd..a.b.xxa.b.....c...eec.......",
     "H202 V023 V142 V342 H042 H422", 5},
    {CatalogueList::Easy, 21, 6, "aaa.....b...xxb.....bdd.....e.ccc.e.",
     "H202 H003 V123 H503 H332 V442", 7},
    {CatalogueList::Easy, 22, 12, "abccddab..eexx.k..fffk.....kijgghhij",
     "H202 V002 V012 H022 H042 H142 H303 H502 H522 V442 V452 V233", 5},
    {CatalogueList::Easy, 23, 5, ".........ab..xxab....ab..c.....cdd..", "H212 V133 V143 V412 H522",
     5},
    {CatalogueList::Easy, 24, 8, "....a.....af..xxaf..ceeg..cd.gbbbd..",
     "H222 V043 H503 V322 V432 H332 V152 V352", 5},
    {CatalogueList::Easy, 25, 11, "abccddab..eexx.jhifffjhi...j..gg....",
     "H202 V002 V012 H022 H042 H142 H303 H502 V242 V252 V233", 4},
    {CatalogueList::Easy, 26, 7, "...a.....a.bxx.a.b.....c..dd.c..eeff",
     "H202 V033 V152 V352 H422 H522 H542", 5},
    {CatalogueList::Easy, 27, 8, "abbcc.a...dexx..defff.d..........ggg",
     "H202 V002 H012 H032 V143 V152 H303 H533", 4},
    {CatalogueList::Easy, 28, 6, "...ca....ca..xxda....d..b.ee..b.....",
     "H212 V043 V402 V032 V232 H422", 4},
    {CatalogueList::Easy, 29, 5, ".........ab..xxab....ab..c.....cdd..", "H212 V133 V143 V412 H522",
     5},
    {CatalogueList::Medium, 0, 8, "aaa..b..c..b..cxxbddde....fe....fegg",
     "H232 H003 V053 V122 H303 V333 V422 H542", 18},
    {CatalogueList::Medium, 1, 13, ".aiiic.ab..cxxb.efdjjjefd.ghkk..ghll",
     "H202 V012 V122 V052 V302 V242 V252 V422 V432 H023 H313 H442 H542", 25},
    {CatalogueList::Medium, 2, 12, "biiiefb.d.efxxd.g.cajjg.ca.h...a.hkk",
     "H202 V313 V002 V302 V122 V042 V052 V242 V432 H013 H322 H542", 22},
    {CatalogueList::Hard, 0, 11, "a.ceeea.cd..axxd.bffii.bggjj.bhh....",
     "H212 V003 V253 V022 V132 H033 H302 H402 H502 H322 H422", 34},
    {CatalogueList::Hard, 1, 12, "a..bcca.db.ea.dxxeffgg.e.hij...hijkk",
     "H232 V003 V032 H042 V122 V153 H302 H322 V412 V422 V432 H542", 26},
    {CatalogueList::Hard, 2, 12, "a..bccaddbe.xx.fe.gggfeh..ijjhkki...",
     "H202 V002 V032 H042 H112 V143 V232 H303 V352 V422 H432 H502", 23},
}};
