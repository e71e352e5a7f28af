#pragma once

// A child process of the editor that runs a program of its own over one end
// of a socket pair, and the framed reads and writes of raw_decoder_wire.h on
// either end. The camera raw decoder runs in one (the velmor-raw program),
// so that its crash, abort or hang ends the child and becomes an error in
// the editor.
//
// The child is a fresh program, started with exec: a fork alone would copy
// the editor's threads' locks (the allocator's, the decoder's OpenMP pool's)
// in whatever state they were, and the child could wait on them for ever.
// It starts with every signal at its default action and unblocked and with
// every descriptor closed but the standard three and its socket, which is
// descriptor 3 (so its death is an end of file for the session that started
// it, and for no one else's).

#include "formats/raw/raw_decoder_wire.h"

#include <chrono>
#include <cstdint>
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

// Where the velmor-raw program is: beside the running program's folder, as
// an installed or a built tree lays it out (<root>/bin/velmor and
// <root>/libexec/velmor/velmor-raw), else where this build made it.
std::string decoder_program_path();

// The child's first call, in its main(): every signal back at its default
// action (a crash there ends it quietly, without the handlers a sanitizer
// runtime installs at start), and the process made the first the system's
// out-of-memory killer picks, so that a decoder that swells on a hostile
// file goes before the editor. Descriptors and the signal mask are already
// settled by the spawn.
void settle_as_decoder_child();
inline constexpr int decoder_child_socket = 3;

class DecoderProcess {
public:
    // Starts `program` with `arguments`, its socket at descriptor 3. Throws
    // std::runtime_error (with the system's reason) when no child can be
    // made or the program cannot be run.
    explicit DecoderProcess(std::string const& program, std::vector<std::string> const& arguments = {});
    ~DecoderProcess(); // stop()
    DecoderProcess(DecoderProcess const&) = delete;
    DecoderProcess& operator=(DecoderProcess const&) = delete;

    FrameRead read(Frame& frame, Deadline deadline);
    // One frame whose payload is the two parts one after the other.
    bool write(wire::Kind kind, std::span<const std::uint8_t> payload, Deadline deadline);
    bool write(wire::Kind kind, std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
               Deadline deadline);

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
