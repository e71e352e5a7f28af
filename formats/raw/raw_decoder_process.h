#pragma once

// A child process of the editor that runs one function over one end of a
// socket pair, and the framed reads and writes of raw_decoder_wire.h on
// either end. The camera raw decoder runs in one, so that its crash, abort
// or hang ends the child and becomes an error in the editor.
//
// The child is forked without exec from a process that may have many
// threads: it may only run the decoder, malloc and plain reads and writes.
// It starts with every signal at its default action and unblocked (a crash
// there ends it quietly, without the editor's or a sanitizer's handlers) and
// with every descriptor closed but its socket (so its death is an end of
// file for the session that started it, and for no one else's). It is named
// velmor-raw and is the first process the system's out-of-memory killer
// picks.

#include "formats/raw/raw_decoder_wire.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velmor::raw {

struct Frame {
    wire::Kind kind{};
    std::vector<std::uint8_t> payload;
};

enum class FrameRead {
    ok,
    ended,     // the other end closed or died
    timed_out, // the deadline passed
    malformed, // a frame that does not check out
};

using Deadline = std::chrono::steady_clock::time_point;

// Reads one whole frame. Without a deadline it waits as long as it takes.
FrameRead read_frame(int fd, Frame& frame, Deadline const* deadline);
// Writes one frame whose payload is the two parts one after the other; false
// when the other end has gone (never a SIGPIPE) or the deadline passed.
bool write_frame(int fd, wire::Kind kind, std::span<const std::uint8_t> first,
                 std::span<const std::uint8_t> second = {}, Deadline const* deadline = nullptr);

class DecoderProcess {
public:
    // Forks the child, which runs `child_main` with its socket and then
    // leaves with _exit. Throws std::runtime_error (with the system's reason)
    // when no child can be made.
    explicit DecoderProcess(std::function<void(int fd)> const& child_main);
    ~DecoderProcess(); // stop()
    DecoderProcess(DecoderProcess const&) = delete;
    DecoderProcess& operator=(DecoderProcess const&) = delete;

    FrameRead read(Frame& frame, Deadline deadline);
    bool write(wire::Kind kind, std::span<const std::uint8_t> payload, Deadline deadline);

    // Kills the child and waits for it; its wait status afterwards. Safe to
    // call again.
    void stop();
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // After stop(): how the child ended, for a log ("killed by signal 11").
    std::string how_it_ended() const;

private:
    int fd_ = -1;
    pid_t pid_ = -1;
    int wait_status_ = 0;
    bool reaped_ = false;
};

} // namespace velmor::raw
