#pragma once
// The run's best score on the online leaderboard; failures are ignored.
namespace sextet::dovrak {

void postDovrakScore(int score);

}  // namespace sextet::dovrak
