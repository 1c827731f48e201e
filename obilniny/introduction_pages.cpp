// SPDX-License-Identifier: MIT
// The opening of the methodology walk-through, pages A to D: the steps of
// the method, the task, harvest complexes and the table of machine variants.
// The walk-through never clears the screen: its pages follow one another
// down the screen, separated by runs of blank lines, and scroll.
#include "core/terminal.h"
#include "planner.h"

namespace obilniny {

using term::print_lines;

void introduction_pages(Planner& p) {
  // Page A, in the colour the title leaves.
  blank_run(2);
  print_lines({
      "   ZOSTAVOVANIE STROJOVYCH LINIEK",
      "JE CINNOST,KTORA POZOSTAVA Z KROKOV,",
      "MAJUCICH URCITE ZAVAZNE PORADIE.",
      "TOTO PORADIE UMOZNUJE, ABY ZOSTAVENA",
      "STROJOVA LINKA ZABEZPECOVALA SPLNENIE",
      "STANOVENEJ ULOHY V ZMYSLE PRIJATYCH",
      "KRITERII.",
      "   PRI ZOSTAVOVANI STROJOVYCH LINIEK",
      "POUZIVAME POSTUP,KTOREHO OBSAHOM SU",
      "NASLEDOVNE BODY:",
      "1.VYBER VHODNEHO PRACOVNEHO POSTUPU",
      "2.STANOVENIE NUTNEJ DENNEJ VYKONNOSTI",
      "  STROJOVEJ LINKY",
      "3.URCENIE KLUCOVEHO CLANKU",
      "4.DIMENZOVANIE CLANKOV (URCENIE POCTU",
      "  PRVKOV V NICH)",
      "5.ANALYZA MOZNYCH VARIANTOV STROJOVEJ",
      "  LINKY",
      "6.STANOVENIE CELKOVEJ VYKONNOSTI",
      "  STROJOVEJ LINKY A REZIMU PRACOVNEHO",
      "  DNA (POUZITIE ZASAD ROVNOMERNOSTI",
      "  A SYNCHRONIZACIE)",
  });
  enter_pause(p);
  blank_run(10);

  // Page B, step 1 of the method.
  heading({"1.VYBER VHODNEHO PRACOVNEHO POSTUPU"});
  print_lines({
      "   NASOU ULOHOU BUDE NAVRHNUT STROJOVU",
      "LINKU PRE ZBER HUSTOSIATYCH OBILNIN.",
      "   HUSTOSIATE OBILNINY MOZEME ZBERAT",
      "DELENYM ZBEROM,ALEBO PRIAMIM KOMBAJNO-",
      "VANIM.PRI OBOCH TECHNOLOGIACH ZBERU",
      "MOZU BYT POUZITE MECHANIZACNE PROS-",
      "TRIEDKY NASADENE INDIVIDUALNE,ALEBO",
      "SKUPINOVO.",
      "   ZVOLIME SI TECHNOLOGIU ZBERU HUSTO-",
      "SIATYCH OBILNIN PRIAMIM KOMBAJNOVANIM",
      "SO SKUPINOVYM NASADENIM MECHANIZACNYCH",
      "PROSTRIEDKOV.",
  });
  enter_pause(p);
  blank_run(12);

  // Page C, harvest complexes.
  print_lines({
      "   VYSSOU FORMOU SKUPINOVEHO NASADENIA",
      "MECHANIZACNYCH PROSTRIEDOV JE ICH",
      "NASADZOVANIE V TZV. ZBEROVYCH KOMPLEXOCH.",
      "TIETO KOMPLEXY POZOSTAVAJU Z NIEKOLKYCH",
      "SKUPIN STROJOV VYKONNOSTNE ZLADENYCH.",
      "   NASOU ULOHOU BUDE NAVRHNUT ZBEROVY",
      "KOMPLEX POZOSTAVAJUCI ZO SKUPINY OBIL-",
      "NYCH KOMBAJNOV,SKUPINY DOPRAVNYCH ",
      "PROSTRIEDKOV PRE ODVOZ ZRNA A SKUPINY",
      "MECHANIZACNYCH PROSTRIEDKOV PRE ZBER",
      "A ODVOZ SLAMY.",
  });
  enter_pause(p);
  blank_run(1);

  // Page D, the method of composing complexes and the machine variants. The
  // variants are fixed text, numbered as the composition dialogue offers them.
  heading({"METODIKA ZOSTAVOVANIA KOMPLEXOV:"});
  print_lines({
      "  POMOCOU POCITACA MOZEME ZOSTAVOVAT",
      "ZBEROVE KOMPLEXY POZOSTAVAJUCE Z TROCH",
      "TYPOV OBILNYCH KOMBAJNOV, KTORYCH POCET",
      "SA MENI V HRANICIACH 1-15.K POCTU OBILNYCH",
      "KOMBAJNOV SA PRIRADUJU DOPRAVNE PROSTRIEDKY",
      "TROCH TYPOV PRE DOPRAVU ZRNA A SUPRAVY",
      "NA ZBER SLAMY, KTORE MOZNO VOLIT",
      "Z PIATICH TYPOV",
  });
  blank_run(2);
  heading({"TABULKA VARIANT:"});
  print_lines({
      "1. E 512  1. P S5T-2  1. K 453",
      "2. E 514  2. S 706    2. H 4800",
      "3. E 516  3. Z 8011   3. H 5700",
      "                      4. E 280",
      "                      5. MV3-030",
  });
  blank_run(2);
  enter_pause(p);

  blank_run(5);
}

}  // namespace obilniny
