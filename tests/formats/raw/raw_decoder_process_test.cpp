#include "formats/raw/raw_decoder_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace velmor {
namespace {

using namespace std::chrono_literals;
using raw::DecoderProcess;
using raw::Frame;
using raw::FrameRead;
namespace wire = raw::wire;

// The stand-in child, doing what `mode` names (decoder_test_program/main.cpp).
DecoderProcess child_doing(std::string const& mode)
{
    return DecoderProcess(VELMOR_RAW_DECODER_TEST_PROGRAM, {mode});
}

// The deadline is a fixed point in time, counted from this call. Each read or write therefore
// takes a fresh in(...); a stored one would make several operations share a single allowance.
raw::Deadline in(std::chrono::milliseconds time)
{
    return std::chrono::steady_clock::now() + time;
}

TEST(RawDecoderProcess, AnswersFramesBothWays)
{
    DecoderProcess child = child_doing("echo");
    ASSERT_TRUE(child.running());
    for (int round = 0; round < 3; ++round) {
        // The rounds send 100, 101 and 102 bytes filled with 0, 1 and 2, so an answer left over
        // from an earlier round differs in both length and content.
        std::vector<std::uint8_t> const payload(100 + round, static_cast<std::uint8_t>(round));
        ASSERT_TRUE(child.write(wire::Kind::develop, payload, in(10s)));
        Frame answer;
        ASSERT_EQ(child.read(answer, in(10s)), FrameRead::ok);
        // The answer has another kind than the develop frame sent, so a parent that merely read
        // back its own frame would fail here.
        EXPECT_EQ(answer.kind, wire::Kind::thumbnail);
        EXPECT_EQ(answer.payload, payload);
    }
    // A frame in two parts arrives as one payload.
    std::vector<std::uint8_t> const first{1, 2, 3};
    std::vector<std::uint8_t> const second{4, 5};
    ASSERT_TRUE(child.write(wire::Kind::develop, first, second, in(10s)));
    Frame answer;
    ASSERT_EQ(child.read(answer, in(10s)), FrameRead::ok);
    EXPECT_EQ(answer.payload, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    child.stop();
    EXPECT_FALSE(child.running());
}

TEST(RawDecoderProcess, CarriesALargePayloadWhole)
{
    DecoderProcess child = child_doing("large");
    Frame answer;
    ASSERT_EQ(child.read(answer, in(30s)), FrameRead::ok);
    ASSERT_EQ(answer.payload.size(), std::size_t{40} << 20);
    bool same = true;
    // Checks about ten thousand bytes spread over the 40 MiB. The expected value is the low byte
    // of i * 7: at i = 4093 that is 28651, which leaves 235. One flag gathers the result, so a
    // damaged payload gives one failure instead of thousands.
    for (std::size_t i = 0; i < answer.payload.size(); i += 4093) {
        same = same && answer.payload[i] == static_cast<std::uint8_t>(i * 7);
    }
    EXPECT_TRUE(same);
}

TEST(RawDecoderProcess, ACrashOrAbortIsAnEnd)
{
    Frame frame;
    DecoderProcess crash = child_doing("segv");
    EXPECT_EQ(crash.read(frame, in(10s)), FrameRead::ended);
    // The read has already seen the end. The text expected below names SIGSEGV, so stop() must
    // report the signal the child died of, not a kill of its own.
    crash.stop();
    EXPECT_EQ(crash.how_it_ended(), "killed by signal " + std::to_string(SIGSEGV));

    DecoderProcess abort_child = child_doing("abort");
    EXPECT_EQ(abort_child.read(frame, in(10s)), FrameRead::ended);
    abort_child.stop();
    EXPECT_EQ(abort_child.how_it_ended(), "killed by signal " + std::to_string(SIGABRT));
}

TEST(RawDecoderProcess, AHangTimesOutAndIsKilled)
{
    DecoderProcess hang = child_doing("hang");
    auto const start = std::chrono::steady_clock::now();
    Frame frame;
    EXPECT_EQ(hang.read(frame, in(200ms)), FrameRead::timed_out);
    // Catches a read that gives up early; the 10 ms below the timeout are slack for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
    hang.stop();
    EXPECT_EQ(hang.how_it_ended(), "killed by signal " + std::to_string(SIGKILL));
    // Measured from the same start, so the 200 ms read and stop() together must stay below 5 s:
    // stop() may not wait long for a child that never exits.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(RawDecoderProcess, AFrameThatDoesNotCheckOutIsMalformed)
{
    Frame frame;
    DecoderProcess garbage = child_doing("garbage");
    EXPECT_EQ(garbage.read(frame, in(10s)), FrameRead::malformed);

    // A length past its kind's bound is refused before anything is allocated.
    DecoderProcess oversized = child_doing("oversized");
    EXPECT_EQ(oversized.read(frame, in(10s)), FrameRead::malformed);

    // A frame cut short by the child's end is an end.
    DecoderProcess short_frame = child_doing("short");
    EXPECT_EQ(short_frame.read(frame, in(10s)), FrameRead::ended);
}

TEST(RawDecoderProcess, WritingToADeadChildFailsWithoutASignal)
{
    DecoderProcess gone = child_doing("gone");
    Frame frame;
    // Waiting for the end first makes sure the child is gone before the write, which could
    // otherwise race with its exit. By default SIGPIPE would terminate the whole test program, so
    // merely reaching the next check is part of the result.
    EXPECT_EQ(gone.read(frame, in(10s)), FrameRead::ended);
    std::vector<std::uint8_t> const payload(1 << 20, 1);
    EXPECT_FALSE(gone.write(wire::Kind::develop, payload, in(10s)));
}

TEST(RawDecoderProcess, AProgramThatCannotRunIsASentence)
{
    try {
        DecoderProcess missing("/nonexistent/velmor-raw");
        ADD_FAILURE() << "a missing program started";
    } catch (std::runtime_error const& error) {
        // The words in parentheses are the system's text for ENOENT. The constructor itself has to
        // learn that the program did not start, rather than leave that to the first read.
        EXPECT_STREQ(error.what(), "the decoder process could not be started (No such file or directory)");
    }
}

TEST(RawDecoderProcess, TheDecoderProgramIsFoundAndRuns)
{
    std::string const program = raw::decoder_program_path();
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
    EXPECT_NE(program.find("libexec/velmor/velmor-raw"), std::string::npos) << program;
}

TEST(RawDecoderProcess, TheChildHoldsOnlyItsSocketAndTheStandardDescriptorsAndGoesFirstWhenMemoryRunsOut)
{
    // Two descriptors of the parent's, well above the child's own 3, one
    // without the close-on-exec flag; and signals the parent blocks and
    // ignores, which a child would otherwise keep across its exec.
    int made[2];
    ASSERT_EQ(pipe(made), 0);
    // F_DUPFD takes the lowest free number from 100 up, so neither spare can be mistaken for the 3
    // looked for below.
    int const spare[2] = {fcntl(made[0], F_DUPFD, 100), fcntl(made[1], F_DUPFD_CLOEXEC, 100)};
    close(made[0]);
    close(made[1]);
    ASSERT_GE(spare[0], 100);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    sigset_t previous_mask;
    pthread_sigmask(SIG_BLOCK, &block, &previous_mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous_usr1 {};
    sigaction(SIGUSR1, &ignore, &previous_usr1);

    DecoderProcess child = child_doing("holdings");

    // Restored only now because a child inherits mask, ignored signals and open descriptors at the
    // moment it starts. Undoing them earlier would leave nothing to test; leaving them would carry
    // them into later tests.
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    sigaction(SIGUSR1, &previous_usr1, nullptr);
    close(spare[0]);
    close(spare[1]);

    Frame frame;
    ASSERT_EQ(child.read(frame, in(10s)), FrameRead::ok);
    std::string const listing(frame.payload.begin(), frame.payload.end());
    for (std::string const& name : {std::to_string(spare[0]), std::to_string(spare[1])}) {
        // Numbers are searched with a space on both sides, so 100 is not found inside 1001. The
        // space put in front lets the first number of the listing match too.
        EXPECT_EQ((" " + listing).find(" " + name + " "), std::string::npos) << listing;
    }
    EXPECT_NE((" " + listing).find(" 3 "), std::string::npos) << listing;
    // It goes first when memory runs out (where the system lets a process
    // say so).
    ASSERT_EQ(child.read(frame, in(10s)), FrameRead::ok);
    // The frame is read before this check, even where the score cannot be set, because the frames
    // come in a fixed order and the next read expects the signal report. 1000 is the highest value
    // Linux accepts here.
    if (access("/proc/self/oom_score_adj", W_OK) == 0) {
        EXPECT_EQ(std::string(frame.payload.begin(), frame.payload.end()), "1000\n");
    }
    // And it started with no signal blocked or ignored.
    ASSERT_EQ(child.read(frame, in(10s)), FrameRead::ok);
    EXPECT_EQ(std::string(frame.payload.begin(), frame.payload.end()), "");
}

} // namespace
} // namespace velmor
