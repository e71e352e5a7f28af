/*
 * Checks how the program's arguments become a CommandLineRequest, and how that request becomes the
 * string list sent to a running copy. The request tests go through parse(), which keeps a fixed
 * order: configure the parser, normalize the stress test arguments, parse, then read the result.
 * The check for help and version works on the raw argument list instead, with no parser. Expected
 * paths are built from the current folder, so the results do not depend on where the tests are
 * started.
 */
#include "app/command_line.h"

#include "ui/main_window/stress/stress_presets.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace velmor::app;

// The program name is put in front because QCommandLineParser takes the first entry as the program
// and skips it; without it the first real argument would be lost.
CommandLineRequest parse(QStringList arguments)
{
    QCommandLineParser parser;
    configure_command_line_parser(parser);
    arguments.prepend(QStringLiteral("velmor"));
    // Normalizing has to come before parsing: the option is declared with a value, so a bare
    // --stress-test would otherwise swallow the next word or fail for lack of one.
    EXPECT_TRUE(parser.parse(normalize_stress_test_arguments(arguments))) << parser.errorText().toStdString();
    return read_command_line(parser);
}

// Only help and version are answered before the window system: after a
// lone "--" an argument is a file, whatever it is called.
TEST(CommandLine, HelpAndVersionAreToldApartFromFiles)
{
    struct Case {
        QStringList arguments;
        bool answered_without_window;
    };
    for (Case const& c : {Case{{"--help"}, true}, Case{{"a.psd", "-h"}, true}, Case{{"--help-all"}, true},
             Case{{"-v"}, true}, Case{{"--version", "a.psd"}, true}, Case{{"a.psd"}, false}, Case{{}, false},
             Case{{"--", "--help"}, false}, Case{{"--stress-test=quick"}, false}, Case{{"help"}, false}}) {
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("velmor"));
        EXPECT_EQ(asks_for_help_or_version(arguments), c.answered_without_window) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, StressTestPresetsAttachWithAnEqualsSign)
{
    struct Case {
        QStringList arguments;
        QString value;
        QList<QString> files;
    };
    QString const here = QDir::currentPath();
    // A bare option means quick, but an explicit empty value stays empty and HUGE keeps its case:
    // reading the command line does not judge the value.
    Case const cases[] = {
        {{"--stress-test"}, "quick", {}},
        {{"--stress-test=HUGE"}, "HUGE", {}},
        {{"--stress-test="}, "", {}},
        // A separate word stays a file name.
        {{"--stress-test", "huge"}, "quick", {here + "/huge"}},
    };
    for (Case const& c : cases) {
        CommandLineRequest const request = parse(c.arguments);
        EXPECT_TRUE(request.stress_test);
        EXPECT_EQ(request.stress_value, c.value) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.files, c.files);
    }
    EXPECT_FALSE(parse({}).stress_test);
    // Only the whole argument is rewritten.
    EXPECT_EQ(normalize_stress_test_arguments({"--stress-tests", "--Stress-test"}),
        (QStringList{"--stress-tests", "--Stress-test"}));
}

TEST(CommandLine, FilesAndScreenshotPathsBecomeAbsoluteInTheSender)
{
    QString const here = QDir::currentPath();
    CommandLineRequest const request = parse({"a.png", "", "/abs/b.psd", "--screenshot", "shots/out.png",
        "--screenshot-widget", "layersPanel", "--screenshot-rect", "0,0,10,10"});
    // The empty argument is dropped; it must not turn into the path of the current folder.
    EXPECT_EQ(request.files, (QList<QString>{here + "/a.png", "/abs/b.psd"}));
    EXPECT_TRUE(request.screenshot);
    EXPECT_EQ(request.screenshot_path, here + "/shots/out.png");
    // Files come first, then the screenshot as one entry whose parts are split by line feeds. The
    // rectangle travels as text and is parsed by the receiver.
    EXPECT_EQ(forwarding_list(request),
        (QStringList{here + "/a.png", "/abs/b.psd",
            "velmor-cmd:screenshot\n" + here + "/shots/out.png\nlayersPanel\n0,0,10,10"}));

    CommandLineRequest const plain = parse({"x.png"});
    EXPECT_FALSE(plain.screenshot);
    EXPECT_EQ(forwarding_list(plain), QStringList{here + "/x.png"});
    EXPECT_TRUE(forwarding_list(parse({})).isEmpty());
}

TEST(CommandLine, DescribesTheProgramAndItsOptions)
{
    QCommandLineParser parser;
    configure_command_line_parser(parser);
    QString const help = parser.helpText();
    for (char const* text : {"Velmor raster image editor.", "files", "[files...]", "--stress-test <preset>",
             "--stress-report-dir <dir>", "--screenshot <path>", "--screenshot-widget <name>",
             "--screenshot-rect <x,y,w,h>", "--help", "--version"}) {
        EXPECT_TRUE(help.contains(QLatin1String(text))) << text;
    }
    // parse() only returns false and keeps the error text, whereas process() would end the test
    // program here.
    EXPECT_FALSE(parser.parse({"velmor", "--no-such-option"}));
    EXPECT_FALSE(parser.errorText().isEmpty());
}

// The help names each preset the stress test takes, and nothing else.
TEST(CommandLine, HelpListsEveryStressPreset)
{
    QCommandLineParser parser;
    configure_command_line_parser(parser);
    // Help text is wrapped to a line width, so simplified() turns each line break and indent into
    // one space; otherwise a break inside the list would upset the split on ", ".
    QString const help = parser.helpText().simplified();
    QRegularExpressionMatch const listed = QRegularExpression(QStringLiteral("\\(preset: ([^)]*)\\)")).match(help);
    ASSERT_TRUE(listed.hasMatch()) << help.toStdString();
    QStringList named;
    for (QString word : listed.captured(1).split(QStringLiteral(", "))) {
        // The last item carries the conjunction: "standard, or huge" splits into "standard" and
        // "or huge", and the latter is cut to "huge".
        named.append(word.remove(QRegularExpression(QStringLiteral("^or "))));
    }
    QStringList presets;
    // Listed by hand and compared in order, so a new preset has to be added both here and to the
    // help text, at the same position.
    for (auto preset : {velmor::ui::StressPreset::Smoke, velmor::ui::StressPreset::Quick,
             velmor::ui::StressPreset::Small, velmor::ui::StressPreset::Standard, velmor::ui::StressPreset::Huge}) {
        presets.append(velmor::ui::stress_preset_token(preset));
    }
    EXPECT_EQ(named, presets);
    for (QString const& name : named) {
        EXPECT_TRUE(velmor::ui::stress_preset_from_string(name).has_value()) << name.toStdString();
    }
}

} // namespace
