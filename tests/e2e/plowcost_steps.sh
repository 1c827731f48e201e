# SPDX-License-Identifier: MIT
# The way into plowcost that its end-to-end tests share: the title and the
# explanation screens, the built-in sets and a price C1, up to the question
# where the table goes. Each screen on the way is the scripted run's.
plowcost_to_table_question() {
  plowcost_to_c1_question
  type_line "$1"
  expect_screen plowcost.table_question
}

# From the title to the question for the price C1, with the built-in sets.
plowcost_to_c1_question() {
  expect_screen plowcost.title
  type_line ""
  expect_screen plowcost.first_explanation
  type_line ""
  expect_screen plowcost.second_explanation
  type_line ""
  expect_screen plowcost.data_question
  type_line 1
  expect_screen plowcost.c1_question
}

# The rest of a run from the question where the table goes: a screen table,
# no graph, no new C1, and the end with the value listing.
plowcost_table_to_end() {
  type_line 1
  expect_screen plowcost.table
  type_line ""
  expect_screen plowcost.graph_question
  type_line 2
  expect_screen plowcost.change_question
  type_line 0
}

# A whole run with the built-in sets and C1 = 500000, from the title to the end.
plowcost_to_end() {
  plowcost_to_table_question 500000
  plowcost_table_to_end
}
