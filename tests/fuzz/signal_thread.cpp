// Linked into every fuzz target. libFuzzer ends on SIGINT and SIGTERM from inside its signal
// handler, which allocates and prints its statistics. Run on the fuzzing thread while that
// thread is inside the allocator or stdio, the handler waits forever for a lock its own thread
// holds. So, before libFuzzer starts, one idle thread is made that alone takes these signals;
// every other thread, made later, inherits them blocked.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

void* TakeStopSignals(void*) {
    for (;;) {
        pause();
    }
}

struct StopSignalThread {
    StopSignalThread() {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, TakeStopSignals, nullptr) != 0) {
            return;  // without it, the signals stay where they were
        }
        pthread_detach(thread);
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    }
};

const StopSignalThread stopSignalThread;

}  // namespace
