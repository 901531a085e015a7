// The signals whose default action ends a process and that the programs take to put the terminal
// back first: the ones a person or a script can send while a prompt waits.
#pragma once

#include <csignal>
#include <vector>

// Each such signal that a shell or kill(1) sends, a timer or a limit raises, and real-time
// signals at both ends of their range and inside it.
inline std::vector<int> ending_signals() {
    return {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM,  SIGVTALRM,    SIGPROF, SIGXCPU,
            SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
}
