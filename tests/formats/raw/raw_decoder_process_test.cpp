#include "formats/raw/raw_decoder_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace velmor {
namespace {

using namespace std::chrono_literals;
using raw::DecoderProcess;
using raw::Frame;
using raw::FrameRead;
namespace wire = raw::wire;

raw::Deadline in(std::chrono::milliseconds time)
{
    return std::chrono::steady_clock::now() + time;
}

std::span<const std::uint8_t> text_bytes(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

TEST(RawDecoderProcess, AnswersFramesBothWays)
{
    DecoderProcess child([](int fd) {
        Frame request;
        while (raw::read_frame(fd, request, nullptr) == FrameRead::ok) {
            // Echo the request's payload back as a thumbnail.
            raw::write_frame(fd, wire::Kind::thumbnail, request.payload);
        }
    });
    ASSERT_TRUE(child.running());
    for (int round = 0; round < 3; ++round) {
        std::vector<std::uint8_t> const payload(100 + round, static_cast<std::uint8_t>(round));
        ASSERT_TRUE(child.write(wire::Kind::develop, payload, in(10s)));
        Frame answer;
        ASSERT_EQ(child.read(answer, in(10s)), FrameRead::ok);
        EXPECT_EQ(answer.kind, wire::Kind::thumbnail);
        EXPECT_EQ(answer.payload, payload);
    }
    child.stop();
    EXPECT_FALSE(child.running());
}

TEST(RawDecoderProcess, CarriesALargePayloadWhole)
{
    DecoderProcess child([](int fd) {
        std::vector<std::uint8_t> big(std::size_t{40} << 20);
        for (std::size_t i = 0; i < big.size(); ++i) {
            big[i] = static_cast<std::uint8_t>(i * 7);
        }
        raw::write_frame(fd, wire::Kind::thumbnail, {big.data(), 12}, {big.data() + 12, big.size() - 12});
        pause();
    });
    Frame answer;
    ASSERT_EQ(child.read(answer, in(30s)), FrameRead::ok);
    ASSERT_EQ(answer.payload.size(), std::size_t{40} << 20);
    bool same = true;
    for (std::size_t i = 0; i < answer.payload.size(); i += 4093) {
        same = same && answer.payload[i] == static_cast<std::uint8_t>(i * 7);
    }
    EXPECT_TRUE(same);
}

TEST(RawDecoderProcess, ACrashOrAbortIsAnEndWithoutTheParentsHandlers)
{
    // A handler of the parent's that a child would run on its crash: the
    // child starts with the default actions, so it dies of the signal.
    struct sigaction handler {};
    struct sigaction previous_segv {};
    struct sigaction previous_abrt {};
    handler.sa_handler = [](int) { _exit(42); };
    sigemptyset(&handler.sa_mask);
    sigaction(SIGSEGV, &handler, &previous_segv);
    sigaction(SIGABRT, &handler, &previous_abrt);
    {
        DecoderProcess crash([](int) { raise(SIGSEGV); });
        Frame frame;
        EXPECT_EQ(crash.read(frame, in(10s)), FrameRead::ended);
        crash.stop();
        EXPECT_EQ(crash.how_it_ended(), "killed by signal " + std::to_string(SIGSEGV));

        DecoderProcess abort_child([](int) { std::abort(); });
        EXPECT_EQ(abort_child.read(frame, in(10s)), FrameRead::ended);
        abort_child.stop();
        EXPECT_EQ(abort_child.how_it_ended(), "killed by signal " + std::to_string(SIGABRT));
    }
    sigaction(SIGSEGV, &previous_segv, nullptr);
    sigaction(SIGABRT, &previous_abrt, nullptr);
}

TEST(RawDecoderProcess, AHangTimesOutAndIsKilled)
{
    DecoderProcess hang([](int) {
        for (;;) {
            pause();
        }
    });
    auto const start = std::chrono::steady_clock::now();
    Frame frame;
    EXPECT_EQ(hang.read(frame, in(200ms)), FrameRead::timed_out);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
    hang.stop();
    EXPECT_EQ(hang.how_it_ended(), "killed by signal " + std::to_string(SIGKILL));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(RawDecoderProcess, AFrameThatDoesNotCheckOutIsMalformed)
{
    Frame frame;
    DecoderProcess garbage([](int fd) {
        std::string const junk(64, '\xFF');
        (void)!write(fd, junk.data(), junk.size());
        pause();
    });
    EXPECT_EQ(garbage.read(frame, in(10s)), FrameRead::malformed);

    // A length past its kind's bound is refused before anything is allocated.
    DecoderProcess oversized([](int fd) {
        auto const header = wire::encode_header(wire::Kind::image, ~std::uint64_t{0});
        (void)!write(fd, header.data(), header.size());
        pause();
    });
    EXPECT_EQ(oversized.read(frame, in(10s)), FrameRead::malformed);

    // A frame cut short by the child's end is an end.
    DecoderProcess short_frame([](int fd) {
        auto const header = wire::encode_header(wire::Kind::thumbnail, 100);
        (void)!write(fd, header.data(), header.size());
        (void)!write(fd, "abc", 3);
    });
    EXPECT_EQ(short_frame.read(frame, in(10s)), FrameRead::ended);
}

TEST(RawDecoderProcess, WritingToADeadChildFailsWithoutASignal)
{
    DecoderProcess gone([](int) {});
    Frame frame;
    EXPECT_EQ(gone.read(frame, in(10s)), FrameRead::ended);
    std::vector<std::uint8_t> const payload(1 << 20, 1);
    EXPECT_FALSE(gone.write(wire::Kind::develop, payload, in(10s)));
}

TEST(RawDecoderProcess, TheChildHoldsOnlyItsSocketAndTheStandardDescriptorsAndGoesFirstWhenMemoryRunsOut)
{
    // Two descriptors of the parent's, well above the child's own 3.
    int made[2];
    ASSERT_EQ(pipe(made), 0);
    int const spare[2] = {fcntl(made[0], F_DUPFD, 100), fcntl(made[1], F_DUPFD, 100)};
    close(made[0]);
    close(made[1]);
    ASSERT_GE(spare[0], 100);
    DecoderProcess child([](int fd) {
        std::string listing;
        if (DIR* dir = opendir("/proc/self/fd")) {
            int const own = dirfd(dir);
            while (dirent* entry = readdir(dir)) {
                std::string const name = entry->d_name;
                if (name != "." && name != ".." && std::atoi(name.c_str()) != own) {
                    listing += name + " ";
                }
            }
            closedir(dir);
        }
        raw::write_frame(fd, wire::Kind::failed, text_bytes(listing));
        char score[16] = {};
        if (int const file = open("/proc/self/oom_score_adj", O_RDONLY); file >= 0) {
            (void)!read(file, score, sizeof score - 1);
            close(file);
        }
        raw::write_frame(fd, wire::Kind::failed, text_bytes(score));
        pause();
    });
    Frame frame;
    ASSERT_EQ(child.read(frame, in(10s)), FrameRead::ok);
    std::string const listing(frame.payload.begin(), frame.payload.end());
    for (std::string const& name : {std::to_string(spare[0]), std::to_string(spare[1])}) {
        EXPECT_EQ((" " + listing).find(" " + name + " "), std::string::npos) << listing;
    }
    EXPECT_NE((" " + listing).find(" 3 "), std::string::npos) << listing;
    // And it goes first when memory runs out (where the system lets a
    // process say so).
    ASSERT_EQ(child.read(frame, in(10s)), FrameRead::ok);
    if (access("/proc/self/oom_score_adj", W_OK) == 0) {
        EXPECT_EQ(std::string(frame.payload.begin(), frame.payload.end()), "1000\n");
    }
    close(spare[0]);
    close(spare[1]);
}

} // namespace
} // namespace velmor
