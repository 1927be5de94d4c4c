/*
 * Suspends a coroutine with a zero wait, leaving its scheduler to resume it.
 */
#include "engine/core/NextFrame.h"

#include "engine/core/CoroutineScheduler.h"

void NextFrame::await_suspend(Coroutine::Handle waiting) const {
    ScheduledCoroutine& scheduled = *waiting.promise().scheduled;
    scheduled.scheduler.Wait(scheduled, waiting, std::chrono::microseconds{0});
}
