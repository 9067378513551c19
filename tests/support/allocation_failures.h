// Failed allocations on demand, so that the programs' paths for a failed
// allocation run for real: the local heap's failure switch, its count of
// live blocks for leak checks, and a loop that fails each allocation of a
// call in turn.
#pragma once

#include <functional>

// The next `after` allocations succeed, then `count` fail (-1: all fail).
void FailAllocations(long after, long count = 1);
void StopFailingAllocations();
// Blocks of the local heap not yet freed.
long LiveAllocations();

// Runs `attempt` with the first of its allocations failing, then again with
// the second failing, and so on until a run in which no allocation failed;
// returns the number of runs. Inside an attempt, AnAllocationFailed() tells
// whether this run's failure has happened yet (call it after the code under
// test: it counts what happened so far). The loop gives up (a test failure)
// after `limit` runs.
long FailEachAllocationInTurn(const std::function<void()>& attempt, long limit = 100000);
bool AnAllocationFailed();
