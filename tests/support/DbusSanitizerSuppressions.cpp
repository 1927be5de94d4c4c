// What the sanitizers report inside the D-Bus libraries, suppressed by library in every program that links
// this (the tests and benchmarks that start private buses), however they are run. The runtimes ask for
// these defaults when they start.

// sd-bus keeps a bus object it could not open (a daemon gone away) until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsystemd.so.0\n";
}

// Expected, so not listed at every exit. Weak: a program that also starts a Java virtual machine takes the
// machine's options, which say the same.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// sdbus-c++ is not built with ThreadSanitizer, so the atomic reference counts it shares with our inlined
// copies of its headers go unseen. Each line is one report, with nothing of ours on the stack above it:
// - the handle an asynchronous call returns (dropped at once) releases its weak reference on our thread
//   while the library frees the call's data on its event-loop thread, in Proxy::sdbus_async_reply_handler.
extern "C" const char* __tsan_default_suppressions() {
    return "race:sdbus::PendingAsyncCall::~PendingAsyncCall\n";
}
