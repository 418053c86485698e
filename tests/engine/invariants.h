// What every engine test can check after the timetable changed: each class's
// subject and room lists run in parallel; the teachers' and rooms' records
// hold exactly the lessons of the classes that name them (a lesson without a
// real teacher or room stands in none); the tables of the plan are fresh and
// equal a fresh rebuild from the same data.
#pragma once
#include <gtest/gtest.h>

#include <string>

class TPlan;

// Empty when every invariant holds, else one line per violation (the tables'
// differences as the differing lines of both dumps).
std::string PlanInvariantViolations(const TPlan& plan);

// Only the record invariants, for a school whose tables are not in question.
std::string RecordInvariantViolations();

// Every table entry that means something (below the list sizes), as text.
std::string PlanTablesText(const TPlan& plan);

#define EXPECT_PLAN_INVARIANTS(plan) EXPECT_EQ(PlanInvariantViolations(plan), std::string())
#define ASSERT_PLAN_INVARIANTS(plan) ASSERT_EQ(PlanInvariantViolations(plan), std::string())
