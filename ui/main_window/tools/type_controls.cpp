#include "ui/main_window/tools/type_controls.h"

#include "core/model/document.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/text/font_matching.h"
#include "ui/text/font_picker_combo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>

namespace velmor::ui {

namespace {

// A click on a type control leaves the keyboard with the text being edited,
// so typing goes on into it and the edit's keys (Select All, Bold, Italic)
// stay the edit's. Tab still reaches the control.
void keep_keys_with_the_text(QWidget* control)
{
    control->setFocusPolicy(Qt::TabFocus);
}

std::function<void()> forward(std::function<void()> const& hook)
{
    return [hook] {
        if (hook) {
            hook();
        }
    };
}

// The tip is a source text of the window's context, bound so it follows a
// language change; the button's letter is bound with the bar's other texts.
QPushButton* add_text_button(
    OptionsBarBuilder const& builder, char const* name, QString const& text, char const* tip, bool checkable)
{
    auto* button = new QPushButton(text, builder.content);
    button->setObjectName(QLatin1String(name));
    bind_tooltip(button, tip);
    button->setCheckable(checkable);
    button->setFixedSize(30, 26);
    keep_keys_with_the_text(button);
    builder.add(button, {CanvasTool::Type});
    return button;
}

QPushButton* add_text_session_button(
    OptionsBarBuilder const& builder, char const* name, char const* tip, QIcon const& icon)
{
    auto* button = new QPushButton(builder.content);
    button->setObjectName(QLatin1String(name));
    bind_tooltip(button, tip);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedWidth(30);
    button->setProperty("optionsSessionButton", true);
    button->setFocusPolicy(Qt::NoFocus);
    builder.layout->addWidget(button);
    builder.registry->text_session_widgets.push_back(button);
    return button;
}

} // namespace

TypeControls build_type_controls(
    OptionsBarBuilder const& builder, TypeHooks const& type, Document const* document, int stored_smoothing)
{
    TypeControls c;
    OptionsBarHooks const hooks = builder.hooks;
    std::vector<CanvasTool> const text = {CanvasTool::Type};

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Font:"), text);
    c.font_combo = new FontPickerCombo(builder.content);
    c.font_combo->setObjectName(QStringLiteral("textFontCombo"));
    // The font system's own name for the window's font: the toolkit may
    // name it by an alias ("Sans Serif"), which the list shows resolved but
    // a text would store as it stands.
    QFont shown = builder.content->window()->font();
    shown.setFamily(resolve_font_family(QFontInfo(shown).family()));
    c.font_combo->setCurrentFont(shown);
    c.font_combo->setFixedWidth(210);
    builder.add(c.font_combo, text);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Size:"), text);
    c.size_spin = new QDoubleSpinBox(builder.content);
    c.size_spin->setObjectName(QStringLiteral("textSizeSpin"));
    c.size_spin->setDecimals(3);
    c.size_spin->setRange(0.01, 10000);
    c.size_spin->setSingleStep(0.25);
    c.size_spin->setSuffix(WindowTexts::tr(" pt"));
    c.size_spin->setValue(document != nullptr ? text_pixels_to_points(48, *document) : 48.0 * 72.0 / 300.0);
    configure_toolbar_spinbox(c.size_spin, 74);
    builder.add(c.size_spin, text);
    QPointer<QDoubleSpinBox> guarded_size = c.size_spin;
    hooks.retranslation([guarded_size] {
        if (guarded_size) {
            guarded_size->setSuffix(WindowTexts::tr(" pt"));
        }
    });
    c.bold_button = add_text_button(
        builder, "textBoldButton", WindowTexts::tr("B"), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bold"), true);
    QFont bold = c.bold_button->font();
    bold.setWeight(QFont::Bold);
    c.bold_button->setFont(bold);
    c.italic_button = add_text_button(
        builder, "textItalicButton", WindowTexts::tr("I"), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Italic"), true);
    QFont italic = c.italic_button->font();
    italic.setItalic(true);
    c.italic_button->setFont(italic);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Smoothing:"), text);
    c.smoothing_combo = new QComboBox(builder.content);
    c.smoothing_combo->setObjectName(QStringLiteral("textSmoothingCombo"));
    bind_tooltip(c.smoothing_combo, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Text smoothing"));
    static constexpr std::pair<char const*, int> smoothing[] = {{QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "None"), 0},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Sharp"), 4}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Crisp"), 2},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Strong"), 1}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Smooth"), 3},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Windows LCD"), 5}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Windows"), 6}};
    for (auto const& [label, data] : smoothing) {
        c.smoothing_combo->addItem(WindowTexts::tr(label), data);
    }
    QPointer<QComboBox> guarded_smoothing = c.smoothing_combo;
    hooks.retranslation([guarded_smoothing] {
        if (guarded_smoothing) {
            for (int index = 0; index < guarded_smoothing->count(); ++index) {
                guarded_smoothing->setItemText(index, WindowTexts::tr(smoothing[index].first));
            }
        }
    });
    c.smoothing_combo->setFixedWidth(116);
    keep_keys_with_the_text(c.smoothing_combo);
    set_text_smoothing_combo_value(c.smoothing_combo, stored_smoothing);
    builder.add(c.smoothing_combo, text);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Color:"), text);
    c.color_button = add_text_button(builder, "textColorButton", WindowTexts::tr("T"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Text color"), false);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Align:"), text);
    c.align_left_button = add_text_button(builder, "textAlignLeftButton", WindowTexts::tr("L"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Align Left"), true);
    c.align_left_button->setChecked(true);
    c.align_center_button = add_text_button(builder, "textAlignCenterButton", WindowTexts::tr("C"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Align Center"), true);
    c.align_right_button = add_text_button(builder, "textAlignRightButton", WindowTexts::tr("R"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Align Right"), true);
    c.align_group = new QButtonGroup(builder.content);
    c.align_group->setExclusive(true);
    c.align_group->addButton(c.align_left_button);
    c.align_group->addButton(c.align_center_button);
    c.align_group->addButton(c.align_right_button);
    c.warp_button = new QPushButton(builder.content);
    bind_widget_text(c.warp_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Warp..."));
    c.warp_button->setObjectName(QStringLiteral("textWarpButton"));
    keep_keys_with_the_text(c.warp_button);
    bind_tooltip(c.warp_button,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Warp Text (Photoshop-style styles: arc, flag, fish, ...)"));
    builder.add(c.warp_button, text);
    c.character_button = new QPushButton(builder.content);
    bind_widget_text(c.character_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Character..."));
    c.character_button->setObjectName(QStringLiteral("textCharacterButton"));
    bind_tooltip(c.character_button,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Character panel (leading, tracking, glyph scales)"));
    c.character_button->setFocusPolicy(Qt::NoFocus);
    builder.add(c.character_button, text);

    QObject* const owner = builder.content;
    QObject::connect(c.character_button, &QPushButton::clicked, owner, forward(type.open_character_dialog));
    QObject::connect(c.font_combo, &QFontComboBox::currentFontChanged, owner, forward(type.apply_family));
    QObject::connect(c.size_spin, &QDoubleSpinBox::valueChanged, owner, [type, hooks] {
        forward(type.apply_size)();
        hooks.document_info();
    });
    QObject::connect(c.bold_button, &QPushButton::toggled, owner, forward(type.apply_bold));
    QObject::connect(c.italic_button, &QPushButton::toggled, owner, forward(type.apply_italic));
    QObject::connect(c.smoothing_combo, &QComboBox::currentIndexChanged, owner, [type, hooks] {
        forward(type.apply_smoothing)();
        hooks.save();
        hooks.document_info();
    });
    QObject::connect(c.color_button, &QPushButton::clicked, owner, forward(type.choose_text_color));
    auto align = [apply = type.apply_alignment](Qt::Alignment alignment) {
        return [apply, alignment] {
            if (apply) {
                apply(alignment);
            }
        };
    };
    QObject::connect(c.align_left_button, &QPushButton::clicked, owner, align(Qt::AlignLeft));
    QObject::connect(c.align_center_button, &QPushButton::clicked, owner, align(Qt::AlignHCenter));
    QObject::connect(c.align_right_button, &QPushButton::clicked, owner, align(Qt::AlignRight));
    QObject::connect(c.warp_button, &QPushButton::clicked, owner, forward(type.warp_text));

    c.apply_button = add_text_session_button(builder, "textApplyButton",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Apply text edit"),
        simple_icon(QStringLiteral("ok"), QColor(160, 220, 165)));
    c.cancel_button = add_text_session_button(builder, "textCancelButton",
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Cancel text edit"),
        simple_icon(QStringLiteral("clear"), QColor(255, 150, 150)));
    QObject::connect(c.apply_button, &QPushButton::clicked, owner, forward(type.commit_text));
    QObject::connect(c.cancel_button, &QPushButton::clicked, owner, forward(type.cancel_text));
    return c;
}

} // namespace velmor::ui
