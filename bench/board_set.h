#pragma once

#include "puzzle/hard_boards.h"

// Fifty boards of 28 to 41 moves for timing the solver on long searches, each with its move
// count: each the farthest board of its layout's set, one board per layout. Found with
// solver_bench --find-board-set (seeds 2027, 2028, 3001 to 3003, 4001 and 4002), which walks
// layouts a block change at a time from the generated load-test boards (kHardGenerated 0, 2, 3
// and 4) and the catalogue's first hard board. The bench checks each count when it starts.
inline constexpr HardBoard kBoardSet[] = {
    {"hiiddjh.gkkjxxga..c..aeecllaf.bbb.f.", 36}, {"hiidd.hjja..xxga..c.gaeec.kkf.bbb.f.", 28},
    {"ii.dd.hjja.lhxxa.leega..c.gkk.cbbbff", 31}, {"..cbbbeec..aifxxlaifddla..ghjjkkgh..", 37},
    {"..cbbbeec..a.fxxka.fddka..ghiijjgh..", 34}, {"..bbb...cheexxch..kfdd.akfgiiajjg..a", 28},
    {"..cbbbeec.fak.xxfak.gdda..ghii.jjh..", 29}, {"..cbbb..cg..xxfg.a.kfddajkhh.ajiiee.", 28},
    {"..cbbbllcg..jxxg..jkfdda.kfhhaiiee.a", 29}, {".hfffjbh..gjbhxxgaiic.ga..cdd..kkee.", 31},
    {".geeei.g..fi.gxxfahhb.fa..bcc..jjdd.", 30}, {".geeei.gkkfi.gxxfahhb.fa..bcc..jjdd.", 31},
    {"kgeeeikg..fikgxxfahhb.fa..bcc..jjdd.", 32}, {"kgeeeakg..fakxx.fihhb.fi..bcc.jjdd..", 30},
    {"kgeeeakg..fakxx.fihhb.fi..bcci.jj.dd", 31}, {"...fbbkhhfc.kxxacjdiiacjd.ell.gge...", 30},
    {"...fbbjhhfc.jxxac.diiac.d.ekk.gge...", 28}, {"...eb.iggeb.ixxab.c.dahhc.djjk..ff.k", 28},
    {"...ekkiggeb.ixxablchhablc.djjlffd...", 31}, {"i.ll.ki.ggbkcxxebhc.debh..dajj...aff", 29},
    {"..ll.kc.ggbkcxxebhi.debhi.dajj...aff", 29}, {"a.ceeea.cd..axxd.bffii.bggjj.b...hh.", 34},
    {"a.ceeea.cd..axxd.bffii.bggjj.bkk.hh.", 36}, {"a.ceeea.cd..axxd..ffhh.b..ii.bjjgg.b", 34},
    {"a.ceeea.cd..axxd..ffhh.b.....biigg.b", 32}, {"a.ceeea.cd..axxd..ffhh.b...jjbiigg.b", 34},
    {"a.ceeea.cd..axxd.bffgg.biihh.b......", 32}, {"a.ceeea.cd..axxd.bffgg.biihh.b..jj..", 34},
    {"..cbbb..cgl.xxfgla.efddaheii.ahjjkk.", 29}, {".geeeikgllfikgxxfahhb.fa..bcc..jjdd.", 32},
    {".geeei.g..fi.gxxfahhb.fa..bccc.jjdd.", 31}, {"kgeeeikg..fikgxxfahhb.fa..bccc.jjdd.", 33},
    {"a.ceeea.cd..axxd..ffhh.bgg.iibkkjj.b", 36}, {"..ceeea.cd..axxd..affggb..i..bhhi..b", 32},
    {".jceeeajcd..axxd..affggb..i..bhhi..b", 32}, {"a.hddda.hc.baxxc.beeff.b.i.....i.gg.", 28},
    {".geeeikg..fikgxxfahhb.fa..bccc.jjdd.", 32}, {"lgeeeilgkkfilgxxfahhb.fa..bcc..jjdd.", 33},
    {"kgeee.kgjjf.kgxxfahhb.fa..bcc..iidd.", 28}, {"kgeeeakgjjfakgxxf.hhb.f...bccl.iiddl", 33},
    {"h.jj.kh.ffbkcxxebgc.debg..daii...a..", 28}, {"..jj.kff.ebkhxxebgh.dabgc.daiiclll..", 30},
    {"a.ceeea.cd.baxxd.bffgg.b.j.hh..j.ii.", 31}, {"...ekkhffe.jhxxa.jc.da.gc.diigbbbll.", 28},
    {"a.ceeea.cd.baxxd.bffhh.b.g.ii..g....", 29}, {"jfdddhjf..ehjfxxe.gga.e...abbb.iicc.", 28},
    {"..jj.kc.ffbkcxxebgh.debgh.daii...a..", 28}, {"jj...kc.ffbkcxxebgh.debgh.daii...all", 29},
    {"k.eeehkjj.fhkxx.faggb.fa..bcc.iidd..", 28}, {"k.eeehk.jjfhk.xxfaggblfa..blcc.iidd.", 32},
};
