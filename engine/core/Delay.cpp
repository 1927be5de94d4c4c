/*
 * Turns co_await on a Delay into a timed wait with the coroutine's scheduler.
 */
#include "engine/core/Delay.h"

#include "engine/core/CoroutineScheduler.h"

void Delay::await_suspend(Coroutine::Handle waiting) const {
    ScheduledCoroutine& scheduled = *waiting.promise().scheduled;
    scheduled.scheduler.Wait(scheduled, waiting, _delay);
}
