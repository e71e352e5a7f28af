/*
 * Starts the decoder child with posix_spawn, exchanges frames with it over a Unix stream socket,
 * and kills and reaps it at the end. Frames pass through read_frame and write_frame, which leave
 * partial transfers to the loops in read_exact and write_exact; with a deadline, those poll
 * through wait_for before each transfer. The deadline is one point in time for a frame's header
 * and payload together, so slow progress does not extend it. A transfer that stops part way leaves
 * the stream in the middle of a frame, and nothing here searches for the next frame's start.
 */
#include "formats/raw/raw_decoder_process.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::raw {

namespace {

// Milliseconds for poll: -1 without a deadline, 0 once it has passed.
int poll_timeout(Deadline const* deadline)
{
    if (deadline == nullptr) {
        return -1;
    }
    // Rounds up, so 0.4 ms left polls for 1 ms; rounding down would give 0, which wait_for takes
    // as a passed deadline. The clamp keeps a far deadline within poll's int.
    auto const left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// ok, ended or timed_out.
FrameRead wait_for(int fd, short events, Deadline const* deadline)
{
    for (;;) {
        int const timeout = poll_timeout(deadline);
        pollfd entry{fd, events, 0};
        int const ready = poll(&entry, 1, timeout);
        if (ready > 0) {
            return FrameRead::ok; // readable, writable, closed or failed: the call says which
        }
        if (ready == 0) {
            // Only an empty poll made with a zero timeout counts as expired. After a longer wait
            // the loop works out the time left again, which also covers a deadline more than
            // INT_MAX milliseconds away. A descriptor that is already ready gives ok even after
            // the deadline.
            if (timeout == 0) {
                return FrameRead::timed_out;
            }
            continue;
        }
        if (errno != EINTR) {
            return FrameRead::ended;
        }
    }
}

FrameRead read_exact(int fd, std::uint8_t* to, std::size_t size, Deadline const* deadline)
{
    std::size_t got = 0;
    while (got < size) {
        if (deadline != nullptr) {
            if (FrameRead const waited = wait_for(fd, POLLIN, deadline); waited != FrameRead::ok) {
                return waited;
            }
        }
        // With a deadline the call must not block: if poll woke up for nothing, EAGAIN leads back
        // to wait_for, which still watches the time.
        ssize_t const n = recv(fd, to + got, size - got, deadline != nullptr ? MSG_DONTWAIT : 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // Zero means the other end closed, even when part of the data has arrived; the loop
            // condition rules out a zero-sized request.
            return FrameRead::ended;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return FrameRead::ended;
        }
    }
    return FrameRead::ok;
}

bool write_exact(int fd, std::uint8_t const* from, std::size_t size, Deadline const* deadline)
{
    std::size_t sent = 0;
    while (sent < size) {
        if (deadline != nullptr && wait_for(fd, POLLOUT, deadline) != FrameRead::ok) {
            return false;
        }
        // POLLOUT promises some room, not room for all that is left, so a blocking send of a large
        // payload could outlast the deadline. MSG_NOSIGNAL turns a closed peer into an EPIPE
        // error, and so into false.
        int const flags = MSG_NOSIGNAL | (deadline != nullptr ? MSG_DONTWAIT : 0);
        ssize_t const n = send(fd, from + sent, size - sent, flags);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return true;
}

} // namespace

FrameRead read_frame(int fd, Frame& frame, Deadline const* deadline)
{
    std::array<std::uint8_t, wire::header_size> header_bytes{};
    if (FrameRead const got = read_exact(fd, header_bytes.data(), header_bytes.size(), deadline); got != FrameRead::ok) {
        return got;
    }
    wire::Header header;
    try {
        header = wire::decode_header(header_bytes);
    } catch (wire::WireError const&) {
        return FrameRead::malformed;
    }
    frame.kind = header.kind;
    frame.payload.clear();
    // decode_header has already held the length to its kind's bound, but an open frame may still
    // announce up to 16 GiB, so a failed allocation becomes a result here.
    try {
        frame.payload.resize(static_cast<std::size_t>(header.length));
    } catch (std::bad_alloc const&) {
        return FrameRead::malformed;
    }
    return read_exact(fd, frame.payload.data(), frame.payload.size(), deadline);
}

bool write_frame(int fd, wire::Kind kind, std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                 Deadline const* deadline)
{
    // The length covers both parts, so the reader sees one payload. An empty part sends nothing.
    auto const header = wire::encode_header(kind, first.size() + second.size());
    return write_exact(fd, header.data(), header.size(), deadline) &&
           write_exact(fd, first.data(), first.size(), deadline) &&
           write_exact(fd, second.data(), second.size(), deadline);
}

void settle_as_decoder_child()
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int signal = 1; signal < 32; ++signal) {
        // The system refuses a new action for these two.
        if (signal != SIGKILL && signal != SIGSTOP) {
            sigaction(signal, &plain, nullptr);
        }
    }
    // 1000 is the highest adjustment Linux accepts. Failing to open or write the file is ignored,
    // since decoding does not depend on it.
    if (int const score = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); score >= 0) {
        (void)!write(score, "1000", 4);
        close(score);
    }
}

DecoderProcess::DecoderProcess(std::string const& program, std::vector<std::string> const& arguments)
{
    auto const failure = [](int error) {
        return std::runtime_error(std::string("the decoder process could not be started (") + std::strerror(error) +
                                  ")");
    };
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw failure(errno);
    }
    // Larger buffers carry a developed image in fewer turns; the system may
    // hold them to its own bound.
    int const buffer = 1 << 20;
    setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);

    // The child's end becomes its descriptor 3 without the close-on-exec
    // flag (a dup2 onto itself clears it too); everything past it closes.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], decoder_child_socket);
    posix_spawn_file_actions_addclosefrom_np(&actions, decoder_child_socket + 1);
    // Signals the editor ignores or blocks would otherwise stay so in the
    // child across the exec.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // All the words are in place before their pointers are taken; growing the vector afterwards
    // could move the strings and leave argv dangling.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int const spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops its copy of the child's end; while it stayed open, the child's death would
    // not show as an end of stream on ends[0].
    close(ends[1]);
    // posix_spawn returns its error number instead of setting errno. The destructor does not run
    // when the constructor throws, so the remaining end is closed by hand.
    if (spawned != 0) {
        close(ends[0]);
        throw failure(spawned);
    }
    fd_ = ends[0];
    pid_ = pid;
}

DecoderProcess::~DecoderProcess()
{
    stop();
}

FrameRead DecoderProcess::read(Frame& frame, Deadline deadline)
{
    if (fd_ < 0) {
        return FrameRead::ended;
    }
    return read_frame(fd_, frame, &deadline);
}

bool DecoderProcess::write(wire::Kind kind, std::span<const std::uint8_t> payload, Deadline deadline)
{
    return write(kind, payload, {}, deadline);
}

bool DecoderProcess::write(wire::Kind kind, std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                           Deadline deadline)
{
    return fd_ >= 0 && write_frame(fd_, kind, first, second, &deadline);
}

void DecoderProcess::stop()
{
    // A child that died earlier stays a zombie until this wait, so the status is that of its own
    // crash or exit and not of this SIGKILL. Clearing pid_ keeps a second call from signalling an
    // unrelated process that was given the same id.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        wait_status_ = status;
        reaped_ = true;
        pid_ = -1;
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

std::string DecoderProcess::how_it_ended() const
{
    // Only stop() sets reaped_, so a crashed child still reads as running before it. A hung child
    // reads as killed by signal 9, the signal stop() sent.
    if (!reaped_) {
        return "still running";
    }
    if (WIFSIGNALED(wait_status_)) {
        return "killed by signal " + std::to_string(WTERMSIG(wait_status_));
    }
    if (WIFEXITED(wait_status_)) {
        return "exited with status " + std::to_string(WEXITSTATUS(wait_status_));
    }
    return "ended";
}

} // namespace velmor::raw
