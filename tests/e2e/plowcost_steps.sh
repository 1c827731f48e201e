# SPDX-License-Identifier: MIT
# The way into plowcost that its end-to-end tests share: the title and the
# explanation screens, the built-in sets and a price C1, up to the question
# where the table goes.
plowcost_to_table_question() {
  plowcost_to_c1_question
  type_line "$1"
  wait_for "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1"
}

# From the title to the question for the price C1, with the built-in sets.
plowcost_to_c1_question() {
  wait_for "S T A N O V E N I E   H R A N I C"
  type_line ""
  wait_for "Ak vyjadrime priebeh"
  type_line ""
  wait_for "Program ale umoznuje"
  type_line ""
  wait_for "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0"
  type_line 1
  wait_for "ZADAJ NADOBUDACIU CENU MP C1="
}

# The rest of a run from the question where the table goes: a screen table,
# no graph, no new C1, and the end with the value listing.
plowcost_table_to_end() {
  type_line 1
  wait_for "stlac -ENTER-"
  type_line ""
  wait_for "AK CHCES GRAFICKY VYSTUP, ZADAJ 1"
  type_line 2
  wait_for "AK CHCES MENIT C1 ZADAJ 1,INAK 0"
  type_line 0
}

# A whole run with the built-in sets and C1 = 500000, from the title to the end.
plowcost_to_end() {
  plowcost_to_table_question 500000
  plowcost_table_to_end
}
