// A stand-in for velmor-raw that behaves as its first argument says, for the
// tests of the process that runs a decoder: each way a child can answer,
// fail or hang.
#include "formats/raw/raw_decoder_process.h"
#include "formats/raw/raw_decoder_wire.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace velmor::raw;
constexpr int fd = decoder_child_socket;

std::span<const std::uint8_t> text_bytes(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

[[noreturn]] void wait_for_ever()
{
    for (;;) {
        pause();
    }
}

// The descriptors this process holds, but for the one that lists them.
std::string open_descriptors()
{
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
    return listing;
}

std::string file_text(char const* path)
{
    char text[64] = {};
    if (int const file = open(path, O_RDONLY); file >= 0) {
        (void)!read(file, text, sizeof text - 1);
        close(file);
    }
    return text;
}

// The signals this process starts with blocked or ignored, as numbers.
std::string signals_not_at_default()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    std::string listing;
    for (int signal = 1; signal < 32; ++signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        if (sigismember(&blocked, signal) == 1 || action.sa_handler == SIG_IGN) {
            listing += std::to_string(signal) + " ";
        }
    }
    return listing;
}

} // namespace

int main(int argc, char** argv)
{
    std::string const mode = argc > 1 ? argv[1] : "";
    // What the process holds before it settles, for the test that checks
    // what the parent hands it.
    std::string const inherited_signals = signals_not_at_default();
    settle_as_decoder_child();
    if (mode == "echo") {
        // Each request's payload comes back as a thumbnail.
        Frame request;
        while (read_frame(fd, request, nullptr) == FrameRead::ok) {
            write_frame(fd, wire::Kind::thumbnail, request.payload);
        }
    } else if (mode == "large") {
        std::vector<std::uint8_t> big(std::size_t{40} << 20);
        for (std::size_t i = 0; i < big.size(); ++i) {
            big[i] = static_cast<std::uint8_t>(i * 7);
        }
        write_frame(fd, wire::Kind::thumbnail, {big.data(), 12}, {big.data() + 12, big.size() - 12});
        wait_for_ever();
    } else if (mode == "segv") {
        raise(SIGSEGV);
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "hang") {
        wait_for_ever();
    } else if (mode == "garbage") {
        std::string const junk(64, '\xFF');
        (void)!write(fd, junk.data(), junk.size());
        wait_for_ever();
    } else if (mode == "oversized") {
        auto const header = wire::encode_header(wire::Kind::image, ~std::uint64_t{0});
        (void)!write(fd, header.data(), header.size());
        wait_for_ever();
    } else if (mode == "short") {
        auto const header = wire::encode_header(wire::Kind::thumbnail, 100);
        (void)!write(fd, header.data(), header.size());
        (void)!write(fd, "abc", 3);
    } else if (mode == "holdings") {
        write_frame(fd, wire::Kind::failed, text_bytes(open_descriptors()));
        write_frame(fd, wire::Kind::failed, text_bytes(file_text("/proc/self/oom_score_adj")));
        write_frame(fd, wire::Kind::failed, text_bytes(inherited_signals));
        wait_for_ever();
    }
    // "gone" and anything else: end at once.
    _exit(0);
}
