// The sanitizers' options for a program that starts a Java virtual machine, compiled into that program
// alone. The machine handles SIGSEGV itself (its implicit null checks and safepoints), and what it
// allocates inside its own libraries it keeps until the process ends, and what its threads hand each
// other inside libjvm is its own.
extern "C" {

const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

const char* __lsan_default_options() {
    return "print_suppressions=0:suppressions=" KAVU_SANITIZERS_DIR "/jvm-lsan.supp";
}

// The machine's threads run until the process ends: waiting a second for them at exit finds nothing.
const char* __tsan_default_options() {
    return "handle_segv=0:atexit_sleep_ms=0:suppressions=" KAVU_SANITIZERS_DIR "/jvm-tsan.supp";
}
}
