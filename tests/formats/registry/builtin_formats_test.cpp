/*
 * Checks the one registry of built-in formats that the whole process shares: a first use from
 * several threads, the fixed order of its handlers, lookups by extension, and the read, write and
 * sniff functions behind them. The tests address handlers by position, so the id list in the order
 * test is the key to the other indexes; inserting or moving a handler shifts them. A small opaque
 * picture is the common input for the writers.
 */
#include "formats/registry/builtin_formats.h"
#include "tests/formats/format_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace velmor {
namespace {

Document small_document()
{
    Document document(6, 4, PixelFormat::rgba8());
    PixelBuffer pixels(6, 4, PixelFormat::rgba8());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The largest values are 40 * 5 = 200 and 60 * 3 = 180, so nothing wraps in a byte and
            // each of the 24 pixels has its own colour.
            std::uint8_t const p[4] = {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 90, 255};
            std::copy_n(p, 4, pixels.pixel(x, y));
        }
    }
    document.add_pixel_layer("Layer", pixels);
    return document;
}

TEST(BuiltinFormats, FirstUseFromEightThreadsBuildsOneRegistry)
{
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates. That needs no lock, and the joins come before the elements are read.
    std::vector<FormatRegistry*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &builtin_format_registry(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (auto* registry : seen) {
        EXPECT_EQ(registry, seen[0]);
    }
    EXPECT_EQ(seen[0]->handlers().size(), 9u);
}

TEST(BuiltinFormats, NineHandlersInOrder)
{
    auto const& handlers = builtin_format_registry().handlers();
    std::vector<std::string> const ids{"velmor.formats.psd",  "velmor.formats.bmp",      "velmor.formats.ico",
                                       "velmor.formats.tga",  "velmor.formats.aseprite", "velmor.formats.pcx",
                                       "velmor.formats.ilbm", "velmor.formats.heif",     "velmor.formats.camera_raw"};
    std::vector<std::string> const names{"Photoshop Document", "Bitmap Image",  "Windows Icon",
                                         "Targa Image",        "Aseprite Image", "PCX Image",
                                         "Amiga IFF Image",    "HEIF Image",     "Camera Raw Image"};
    ASSERT_EQ(handlers.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(handlers[i].id, ids[i]);
        EXPECT_EQ(handlers[i].display_name, names[i]);
        EXPECT_TRUE(handlers[i].read) << i;
        // PSD, BMP and camera raw have no sniff function; HEIF and camera raw have no writer.
        // Callers must test these two functions before calling them.
        bool const no_sniff = i == 0 || i == 1 || i == 8;
        bool const no_write = i == 7 || i == 8;
        EXPECT_EQ(static_cast<bool>(handlers[i].sniff), !no_sniff) << i;
        EXPECT_EQ(static_cast<bool>(handlers[i].write), !no_write) << i;
    }
    EXPECT_EQ(handlers[7].extensions, (std::vector<std::string>{"heic", "heif", "hif"}));
    EXPECT_EQ(handlers[8].extensions.size(), 24u);
}

TEST(BuiltinFormats, ExtensionLookups)
{
    FormatRegistry const& registry = builtin_format_registry();
    auto const& handlers = registry.handlers();
    struct Case {
        char const* extension;
        std::size_t handler;
    };
    for (Case const c : {Case{"psd", 0}, Case{".PSD", 0}, Case{"Psb", 0}, Case{"bmp", 1}, Case{"CUR", 2},
                         Case{"tga", 3}, Case{"ase", 4}, Case{".ASEPRITE", 4}, Case{"pcx", 5}, Case{"bbm", 6},
                         Case{"heic", 7}, Case{".HEIC", 7}, Case{"hif", 7}, Case{"cr2", 8}, Case{"CR2", 8},
                         Case{"x3f", 8}}) {
        // Compares addresses: the lookup must return a pointer to the registry's own entry, not to
        // a copy.
        EXPECT_EQ(registry.find_by_extension(c.extension), &handlers[c.handler]) << c.extension;
    }
    // One leading dot is ignored but not two, so "..psd" finds nothing although "psd" and ".PSD"
    // do.
    for (char const* none : {"", ".", "..psd", "gif", "png", "jpg"}) {
        EXPECT_EQ(registry.find_by_extension(none), nullptr) << none;
    }
}

TEST(BuiltinFormats, CallablesForwardToTheFormats)
{
    auto const& handlers = builtin_format_registry().handlers();
    try {
        handlers[7].read(std::vector<std::uint8_t>{1, 2, 3});
        ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Unable to decode this HEIC image with the system codec.");
    }

    // Every writable handler reads back what it wrote, with its own sniff
    // accepting the bytes.
    Document const document = small_document();
    // Exactly the handlers that have a writer; 7 and 8 have none to call.
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        auto const bytes = handlers[i].write(document);
        if (handlers[i].sniff) {
            EXPECT_TRUE(handlers[i].sniff(bytes)) << handlers[i].id;
        }
        FormatReadResult const back = handlers[i].read(bytes);
        // At least 6 rather than exactly 6, because the icon handler writes its own set of sizes
        // and not the picture's.
        EXPECT_GE(back.document.width(), 6) << handlers[i].id;
        EXPECT_FALSE(back.document.layers().empty()) << handlers[i].id;
        if (i == 1) {
            EXPECT_TRUE(back.warnings.empty());
        }
    }
    // The icon handler always writes an icon with the seven default sizes.
    auto const icon = handlers[2].write(document);
    // In an icon file byte 2 holds the low byte of the type, 1 for an icon, and byte 4 the low
    // byte of the number of images.
    EXPECT_EQ(icon[2], 1);
    EXPECT_EQ(icon[4], 7);
    EXPECT_THROW(handlers[8].read(std::vector<std::uint8_t>{}), std::runtime_error);
}

} // namespace
} // namespace velmor
