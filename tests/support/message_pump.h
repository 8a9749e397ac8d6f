// Lets posted messages and timers run for a bounded time, instead of sleeping.
#pragma once

#include <functional>

// Dispatches messages until done() holds or the time is up; returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs = 2000);
// Dispatches what is queued now, waiting at most the given time for more.
void PumpMessages(unsigned forMs = 50);
