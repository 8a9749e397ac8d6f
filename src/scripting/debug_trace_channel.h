// The debug-trace channel: a named shared block and named events through
// which the screen reader's script manager hands the editor one trace record
// at a time. A thread of the editor waits for each record, shows it in the
// Output pane and acknowledges it once its line is there.
#pragma once

// Creates (or opens, when the script manager made them first) the block and
// the events, sets the "attached" event, and starts the thread. Does nothing
// when the channel runs already. False when the shared block or an event could
// not be had: then nothing is started and stopping has nothing to do.
bool StartDebugTraceChannel();

// Clears the "attached" event, ends the thread and closes the block and the
// events. Called on the pane's thread: while it waits for the thread it still
// carries out what the thread sends to the pane, so a record being shown at
// that moment is finished and acknowledged rather than holding both threads.
// Does nothing when the channel does not run.
void StopDebugTraceChannel();

bool IsDebugTraceChannelRunning();
