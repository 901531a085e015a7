#include "output_writer.hpp"

#include "files_io.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>

// A block handed over is written at once, by the conversion, for the first blocks of a run,
// every block of a run whose output is a device (a terminal, /dev/null) or that cannot start a
// thread, and those of every output but the one the thread was started for; hand_over_block
// then gives block itself back. Else the writer writes it later, and the channel goes on in a
// block of the ring that is its own until it hands that over. A failure is told once, at the
// next hand-over or wait, and the blocks handed over after it are dropped unwritten.
//
// The conversion hands blocks over into a ring, and the writer takes them out in the same order:
// each side moves one count, so a hand-over and a write touch no lock. A side with nothing to do
// sleeps on a condition, and says so first, so that the other takes the lock to wake it only
// then, and each sleeps for half a ring: the writer until sixteen blocks wait (or the
// conversion waits for it), the conversion, when the ring is full, until sixteen are free. So
// either side sleeps and wakes at most once per sixteen blocks, whichever of the two is the
// faster. A conversion that needs every block written (to close, move or ask the length) while
// the writer sleeps writes the waiting blocks itself, under the lock: waking the writer and
// waiting to be woken would cost more than the writes.

namespace {

constexpr unsigned half_ring = writer_ring_blocks / 2;
// The blocks that wait before a sleeping writer is woken.
constexpr unsigned writer_wakes_at = half_ring;
// The writer's stack: it calls little more than write.
constexpr std::size_t writer_stack_size = 256 * 1024;

// The buffers of the ring. The conversion fills the one after the last handed over, in place,
// while the writer writes the ones before it: the bytes are never copied.
alignas(64) char ring[writer_ring_blocks][writer_buffer_size];

// The blocks handed over, and those the writer is done with (written, or dropped after a
// failure), counted since the thread started: the ring holds the difference. The conversion
// alone moves the first, the writer alone the second.
std::atomic<unsigned> handed{0};
std::atomic<unsigned> finished{0};
// A side that sleeps, or is about to, under the lock.
std::atomic<bool> writer_sleeps{false};
std::atomic<bool> conversion_sleeps{false};
// While the conversion sleeps: the most blocks it lets the ring hold when it goes on.
std::atomic<unsigned> conversion_waits_for{0};
// A block failed; first_failure, set before, tells which and why. Until the conversion takes
// the failure, the writer drops every block instead of writing it.
std::atomic<bool> failed{false};
output_failure first_failure;
// The conversion ends the writer (under the lock).
bool writer_ends = false;

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t writer_wakes = PTHREAD_COND_INITIALIZER;
pthread_cond_t conversion_wakes = PTHREAD_COND_INITIALIZER;

// The conversion's own: the thread, the output it writes, the blocks written at once in this
// run, and what is known of the files written.
pthread_t writer;
bool running = false;
int served_fd = -1;
bool no_thread = false; // a device, or no thread could be started: all at once this run
int blocks_written_at_once = 0;

// Wakes the side that sleeps on the condition. The lock is taken once after the count that
// wakes it was moved, so that a side between its last look at the counts and its sleep is
// asleep when the signal comes; the signal follows, so that the side woken finds it free.
void wake(pthread_cond_t& condition) {
    pthread_mutex_lock(&lock);
    pthread_mutex_unlock(&lock);
    pthread_cond_signal(&condition);
}

// Writes the block of the ring with the number, or drops it after a failure; the first failure
// is kept for the conversion. The writer calls it, or the conversion while the writer sleeps.
void write_or_drop(unsigned number) {
    if (failed.load(std::memory_order_relaxed)) return;
    long put = write_block(served_fd, ring[number % writer_ring_blocks], output_block_size);
    if (put == output_block_size) return;
    first_failure = {served_fd, put < 0 ? errno : 0};
    failed.store(true);
}

// --- the writer thread ---

// Sleeps until there is work: sixteen blocks, any block while the conversion waits, or the end.
// The blocks done, which the conversion may have moved on while the writer slept; the end is
// told by all of them done.
unsigned wait_for_work() {
    pthread_mutex_lock(&lock);
    writer_sleeps.store(true);
    unsigned done;
    for (;;) {
        done = finished.load();
        unsigned waiting = handed.load() - done;
        if (waiting >= writer_wakes_at ||
            (waiting > 0 && (conversion_sleeps.load() || writer_ends)))
            break;
        if (waiting == 0 && writer_ends) break;
        pthread_cond_wait(&writer_wakes, &lock);
    }
    writer_sleeps.store(false);
    pthread_mutex_unlock(&lock);
    return done;
}

void* write_blocks(void*) {
    unsigned done = 0;
    for (;;) {
        if (handed.load(std::memory_order_acquire) == done) {
            done = wait_for_work();
            if (handed.load() == done) return nullptr;
        }
        write_or_drop(done);
        finished.store(++done);
        if (conversion_sleeps.load() &&
            (handed.load() - done <= conversion_waits_for.load() || failed.load())) {
            wake(conversion_wakes);
        }
    }
}

// --- the conversion's side ---

// Sleeps until the ring holds at most most blocks, or, unless past_failure, until a block failed.
// With most 0 and the writer asleep, the waiting blocks are written here.
void wait_until_ring_holds(unsigned most, bool past_failure) {
    pthread_mutex_lock(&lock);
    if (most == 0 && writer_sleeps.load()) {
        unsigned done = finished.load(), last = handed.load();
        while (done != last) write_or_drop(done++);
        finished.store(done);
        pthread_mutex_unlock(&lock);
        return;
    }
    conversion_waits_for.store(most);
    conversion_sleeps.store(true);
    if (writer_sleeps.load()) pthread_cond_signal(&writer_wakes);
    while (handed.load() - finished.load() > most && (past_failure || !failed.load()))
        pthread_cond_wait(&conversion_wakes, &lock);
    conversion_sleeps.store(false);
    pthread_mutex_unlock(&lock);
}

// Tells the failure once the writer has dropped every block after it, and clears it: blocks
// handed over from now on are written again. Null, for hand_over_block.
[[gnu::cold, gnu::noinline]] char* take_failure(output_failure& failure) {
    wait_until_ring_holds(0, true);
    failure = first_failure;
    failed.store(false);
    return nullptr;
}

// Starts the writer with every signal blocked, which it keeps: signals are the main thread's.
void start_writer() {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, writer_stack_size);
    running = pthread_create(&writer, &attributes, write_blocks, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    no_thread = !running;
}

// True for a device (a terminal, /dev/null, /dev/full): the writer never writes on a terminal,
// and it gains nothing where writing costs nothing.
bool is_device(int fd) {
    struct stat info;
    return fstat(fd, &info) != 0 || S_ISCHR(info.st_mode);
}

// True when the block goes to the writer thread, which is started for its output if need be.
bool by_writer(int fd) {
    if (fd == served_fd) return true;
    if (running || no_thread || blocks_written_at_once < blocks_before_writer) return false;
    // A run whose output is a device, or that cannot start a thread, writes all at once.
    if (is_device(fd)) {
        no_thread = true;
        return false;
    }
    // The thread reads served_fd only once it has started.
    served_fd = fd;
    start_writer();
    if (!running) served_fd = -1;
    return running;
}

// Writes the block at once: the failure of a call that fails or writes only part of it.
bool write_at_once(int fd, const char* block, output_failure& failure) {
    if (blocks_written_at_once < blocks_before_writer) ++blocks_written_at_once;
    long put = write_block(fd, block, output_block_size);
    if (put == output_block_size) return true;
    failure = {fd, put < 0 ? errno : 0};
    return false;
}

} // namespace

char* hand_over_block(int fd, char* block, output_failure& failure) {
    if (!by_writer(fd)) {
        // After the blocks handed over before it, so that the calls keep their order.
        if (!wait_for_blocks(failure) || !write_at_once(fd, block, failure)) return nullptr;
        return block;
    }
    if (failed.load(std::memory_order_acquire)) return take_failure(failure);
    unsigned next = handed.load(std::memory_order_relaxed);
    // The first block of the thread comes from the channel's own buffer, and so does one after
    // a failure that was told: it goes into the ring's buffer that is the conversion's now.
    char* own = ring[next % writer_ring_blocks];
    if (block != own) std::memcpy(own, block, output_block_size);
    handed.store(++next);
    if (writer_sleeps.load() && next - finished.load() >= writer_wakes_at) wake(writer_wakes);
    // The channel goes on in the next buffer once the writer is done with it.
    if (next - finished.load(std::memory_order_acquire) == writer_ring_blocks) {
        wait_until_ring_holds(half_ring, false);
        if (failed.load(std::memory_order_acquire)) return take_failure(failure);
    }
    // Its memory was last read by the writer's processor: one store to each cache line asks
    // for all of them at once, where the conversion's own stores, a few bytes at a time with
    // work between them, would wait for one line after the other (docs/performance.md).
    char* buffer = ring[next % writer_ring_blocks];
    for (int at = 0; at < writer_buffer_size; at += 64) buffer[at] = 0;
    return buffer;
}

bool wait_for_blocks(output_failure& failure) {
    if (!running) return true;
    if (handed.load(std::memory_order_relaxed) != finished.load(std::memory_order_acquire))
        wait_until_ring_holds(0, false);
    if (failed.load(std::memory_order_acquire)) return take_failure(failure);
    return true;
}

void end_output_writer() {
    if (running) {
        pthread_mutex_lock(&lock);
        writer_ends = true;
        pthread_cond_signal(&writer_wakes);
        pthread_mutex_unlock(&lock);
        pthread_join(writer, nullptr);
        running = false;
        writer_ends = false;
        handed.store(0);
        finished.store(0);
        failed.store(false);
        served_fd = -1;
    }
    no_thread = false;
    blocks_written_at_once = 0;
}

bool output_writer_running() {
    return running;
}
