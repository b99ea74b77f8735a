#pragma once
// Test hook: holds the background synthesis of clips, so a test can see a sound wait for its
// clip. Queued clips are still made at once when someone reads their samples.
namespace sextet::detail {

void holdClipSynthesis(bool held);

}  // namespace sextet::detail
