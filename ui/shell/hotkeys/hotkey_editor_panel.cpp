#include "ui/shell/hotkeys/hotkey_editor_panel.h"

#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/hotkeys/hotkey_capture_edit.h"

#include <QEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmor::ui {

namespace {

QString const path_separator = QString::fromUtf8(" \u203A ");

struct HotkeyEditorTexts {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::HotkeyEditorPanel)
};

QString const page_style_sheet = QStringLiteral(
    "QLabel[hotkeyCategoryHeader=\"true\"] { color: #a8b4be; font-size: 11px; font-weight: 600; }"
    "QLabel[hotkeyCategoryGap=\"true\"] { margin-bottom: 9px; }"
    "QWidget[hotkeyRow=\"true\"] { border-bottom: 1px solid #383838; }"
    "QLabel[hotkeyDim=\"true\"] { color: #9a9a9a; font-size: 11px; }"
    "QLabel[hotkeyNote=\"true\"] { color: #e8b04a; font-size: 11px; }"
    "QLabel[hotkeyFixedChip=\"true\"] { background: #343434; border: 1px solid #4a4a4a;"
    " border-radius: 3px; color: #b5b5b5; font-size: 12px; padding: 2px 9px; }"
    "QPushButton[hotkeyChip=\"true\"] { background: #3a3a3a; border: 1px solid #171717;"
    " border-top-color: #5d5d5d; border-radius: 3px; color: #f0f0f0; font-size: 12px; min-height: 18px;"
    " padding: 2px 10px; }"
    "QPushButton[hotkeyChip=\"true\"]:hover { background: #404040; border-color: #80bfff; }"
    "QPushButton[hotkeyChipUnbound=\"true\"] { background: transparent;"
    " border: 1px dashed #5a5a5a; color: #9a9a9a; }"
    "QToolButton[hotkeyReset=\"true\"] { background: transparent; border: none; color: #9ab8d6;"
    " font-size: 14px; }"
    "QToolButton[hotkeyReset=\"true\"]:hover { color: #cfe5ff; }"
    "#hotkeyCaptureEdit { background: #252525; border: 1px solid #2f75bd; border-radius: 3px; color: #9fc1e4;"
    " font-size: 12px; padding: 1px 8px; }"
    "#hotkeyConflictBanner { background: #322d20; border: 1px solid #6a5a2c; border-radius: 3px; }"
    "#hotkeyConflictBanner QLabel { background: transparent; border: none; color: #e8c87a; font-size: 11px; }"
    "#hotkeyConflictBanner QPushButton { background: #3a3a3a; border: 1px solid #626262; border-radius: 3px;"
    " color: #f0f0f0; font-size: 11px; padding: 2px 10px; }"
    "#hotkeyConflictBanner QPushButton:hover { background: #404040; border-color: #80bfff; }");

QString strip_trailing_ellipses(QString text)
{
    while (text.endsWith(QLatin1String("..."))) {
        text.chop(3);
    }
    while (text.endsWith(QChar(0x2026))) {
        text.chop(1);
    }
    return text.trimmed();
}

// Widgets of a layout that is being rebuilt may be the sender of the signal
// being handled, so they are only scheduled for deletion.
void discard_widget(QWidget* widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void set_label_text(QLabel* label, Qt::TextFormat format, QString const& text)
{
    if (label->textFormat() != format) {
        label->setTextFormat(format);
    }
    if (label->text() != text) {
        label->setText(text);
    }
}

void set_tool_tip(QWidget* widget, QString const& tip)
{
    if (widget->toolTip() != tip) {
        widget->setToolTip(tip);
    }
}

// Showing a widget lays it out at once, and with the page's style sheet that
// polishes every child: so only widgets whose state really changes are told.
// A widget never hidden by hand shows with its parent anyway.
void set_shown(QWidget* widget, bool shown)
{
    bool const hidden_by_hand = widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden();
    if (shown == hidden_by_hand) {
        widget->setVisible(shown);
    }
}

void set_flag(QWidget* widget, char const* property)
{
    widget->setProperty(property, true);
}

} // namespace

HotkeyEditorPanel::HotkeyEditorPanel(HotkeyRegistry& registry, QMenuBar* menu_bar, QWidget* parent)
    : QWidget(parent)
    , registry_(registry)
    , menu_bar_(menu_bar)
    , staged_overrides_(registry.overrides())
{
    setObjectName(QStringLiteral("hotkeyEditorPanel"));
    setStyleSheet(page_style_sheet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* search_row = new QWidget(this);
    auto* search_layout = new QHBoxLayout(search_row);
    search_layout->setContentsMargins(0, 0, 0, 0);
    search_layout->setSpacing(8);
    search_edit_ = new QLineEdit(search_row);
    search_edit_->setObjectName(QStringLiteral("hotkeySearchEdit"));
    search_edit_->setClearButtonEnabled(true);
    search_layout->addWidget(search_edit_, 1);
    auto* reset_all = new QPushButton(search_row);
    reset_all_ = reset_all;
    reset_all->setObjectName(QStringLiteral("hotkeyResetAllButton"));
    search_layout->addWidget(reset_all);
    layout->addWidget(search_row);

    build_rows(menu_bar);

    help_ = new QLabel(this);
    help_->setWordWrap(true);
    set_flag(help_, "hotkeyDim");
    layout->addWidget(help_);
    set_fixed_texts();

    connect(search_edit_, &QLineEdit::textChanged, this, [this] { filter_rows(); });
    connect(reset_all, &QPushButton::clicked, this, [this] {
        defer([this] {
            staged_overrides_.clear();
            refresh_rows();
        });
    });
    refresh_rows();
}

void HotkeyEditorPanel::set_fixed_texts()
{
    search_edit_->setPlaceholderText(HotkeyEditorTexts::tr("Search commands or shortcuts..."));
    reset_all_->setText(HotkeyEditorTexts::tr("Reset All"));
    reset_all_->setToolTip(HotkeyEditorTexts::tr("Restore every hotkey to its default"));
    help_->setText(HotkeyEditorTexts::tr(
        "Click a shortcut to change it. Backspace clears it. Esc cancels. Changes apply when you click OK."));
}

void HotkeyEditorPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The rows name their commands after the menus' texts and the key names of
// the language in force: after a switch they are built again, the staged
// edits kept. A capture or a conflict question in progress is dropped.
void HotkeyEditorPanel::retranslate()
{
    end_capture_widget();
    remove_conflict_banner();
    set_fixed_texts();
    for (QFrame* panel : panel_titles_.keys()) {
        discard_widget(panel);
    }
    panel_titles_.clear();
    rows_.clear();
    build_rows(menu_bar_);
    refresh_rows();
    filter_rows();
}

void HotkeyEditorPanel::commit()
{
    registry_.apply_overrides(staged_overrides_);
}

void HotkeyEditorPanel::defer(std::function<void()> work)
{
    QTimer::singleShot(0, this, std::move(work));
}

void HotkeyEditorPanel::walk_menu(QMenu* menu, QString const& category, QString const& path,
    QHash<QAction const*, HotkeyCommand const*> const& commands, QSet<QString>& seen, std::vector<Entry>& entries)
{
    for (QAction* action : menu->actions()) {
        if (action == nullptr || action->isSeparator()) {
            continue;
        }
        if (QMenu* submenu = action->menu()) {
            QString const text = clean_action_text(action);
            walk_menu(submenu, category, path.isEmpty() ? text : path + path_separator + text, commands, seen, entries);
            continue;
        }
        HotkeyCommand const* command = commands.value(action, nullptr);
        if (command == nullptr || seen.contains(command->id)) {
            continue;
        }
        seen.insert(command->id);
        QString const text = strip_trailing_ellipses(clean_action_text(action));
        entries.push_back({command, path.isEmpty() ? text : path + path_separator + text, category});
    }
}

void HotkeyEditorPanel::build_rows(QMenuBar* menu_bar)
{
    QHash<QAction const*, HotkeyCommand const*> commands;
    for (HotkeyCommand const& command : registry_.commands()) {
        if (!command.action.isNull()) {
            commands.insert(command.action.data(), &command);
        }
    }
    QSet<QString> seen;
    std::vector<Entry> entries;
    if (menu_bar != nullptr) {
        for (QAction* action : menu_bar->actions()) {
            if (QMenu* menu = action->menu()) {
                walk_menu(menu, clean_action_text(action), QString(), commands, seen, entries);
            }
        }
    }
    for (HotkeyCommand const& command : registry_.commands()) {
        if (command.action.isNull() || seen.contains(command.id)) {
            continue;
        }
        seen.insert(command.id);
        entries.push_back({&command, strip_trailing_ellipses(clean_action_text(command.action.data())),
            category_display_name(command.category)});
    }
    QFrame* panel = nullptr;
    QString panel_category;
    for (Entry const& entry : entries) {
        if (panel == nullptr || entry.category != panel_category) {
            panel = add_category_panel(entry.category, false);
            panel_category = entry.category;
        }
        add_command_row(panel, entry.command, entry.label);
    }
    QFrame* built_in = add_category_panel(HotkeyEditorTexts::tr("Built-in canvas keys (not editable)"), true);
    add_built_in_row(built_in, QStringLiteral("Space"),
        HotkeyEditorTexts::tr("Pan canvas (hold); while dragging, moves the selection or shape"));
    add_built_in_row(built_in, QStringLiteral("0-9"), HotkeyEditorTexts::tr("Set tool opacity (10%-100%)"));
    add_built_in_row(
        built_in, QStringLiteral("Arrows / Shift+Arrows"), HotkeyEditorTexts::tr("Nudge layer by 1 px / 10 px"));
    add_built_in_row(
        built_in, QStringLiteral("Enter / Esc"), HotkeyEditorTexts::tr("Commit / cancel a transform or text edit"));
    add_built_in_row(built_in, QStringLiteral("Delete / Backspace"), HotkeyEditorTexts::tr("Delete selected guides"));
}

QFrame* HotkeyEditorPanel::add_category_panel(QString const& title, bool built_in)
{
    auto* panel = new QFrame(this);
    set_flag(panel, "preferencesPanel");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 8, 12, 6);
    layout->setSpacing(0);
    auto* heading = new QLabel(title, panel);
    set_flag(heading, built_in ? "hotkeyDim" : "hotkeyCategoryHeader");
    set_flag(heading, "hotkeyCategoryGap");
    layout->addWidget(heading);
    // Before the help text, which stays last.
    auto* page_layout = static_cast<QVBoxLayout*>(this->layout());
    page_layout->insertWidget(help_ != nullptr ? page_layout->indexOf(help_) : page_layout->count(), panel);
    panel_titles_.insert(panel, title);
    return panel;
}

HotkeyEditorPanel::Row& HotkeyEditorPanel::add_command_row(
    QFrame* panel, HotkeyCommand const* command, QString const& label)
{
    Row row;
    row.command = command;
    row.panel = panel;
    row.label = label;
    row.widget = new QWidget(panel);
    row.widget->setAttribute(Qt::WA_StyledBackground);
    row.widget->setObjectName(QStringLiteral("hotkeyRow.") + command->id);
    set_flag(row.widget, "hotkeyRow");
    panel->layout()->addWidget(row.widget);
    auto* grid = new QGridLayout(row.widget);
    grid->setContentsMargins(8, 5, 0, 5);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);

    row.name_label = new QLabel(row.widget);
    grid->addWidget(row.name_label, 0, 0);

    row.chips = new QWidget(row.widget);
    row.chips_layout = new QHBoxLayout(row.chips);
    row.chips_layout->setContentsMargins(0, 0, 0, 0);
    row.chips_layout->setSpacing(6);
    grid->addWidget(row.chips, 0, 1, Qt::AlignRight | Qt::AlignVCenter);

    row.reset_button = new QToolButton(row.widget);
    row.reset_button->setText(QString::fromUtf8("\u21BA"));
    row.reset_button->setCursor(Qt::PointingHandCursor);
    row.reset_button->setObjectName(QStringLiteral("hotkeyRowReset.") + command->id);
    set_flag(row.reset_button, "hotkeyReset");
    grid->addWidget(row.reset_button, 0, 2);
    QString const id = command->id;
    connect(row.reset_button, &QToolButton::clicked, this, [this, id] {
        defer([this, id] {
            staged_overrides_.remove(id);
            refresh_rows();
        });
    });

    row.note_label = new QLabel(row.widget);
    row.note_label->setWordWrap(true);
    row.note_label->hide();
    row.note_label->setObjectName(QStringLiteral("hotkeyRowNote.") + command->id);
    set_flag(row.note_label, "hotkeyNote");
    grid->addWidget(row.note_label, 1, 0, 1, 3);

    rows_.push_back(row);
    return rows_.back();
}

void HotkeyEditorPanel::add_built_in_row(QFrame* panel, QString const& keys, QString const& description)
{
    Row row;
    row.panel = panel;
    row.label = description;
    row.search_text = (description + QLatin1Char(' ') + keys).toLower();
    row.widget = new QWidget(panel);
    row.widget->setAttribute(Qt::WA_StyledBackground);
    set_flag(row.widget, "hotkeyRow");
    auto* layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(8, 5, 0, 5);
    layout->setSpacing(8);
    row.name_label = new QLabel(description, row.widget);
    set_flag(row.name_label, "hotkeyDim");
    layout->addWidget(row.name_label, 1);
    auto* keys_label = new QLabel(keys, row.widget);
    set_flag(keys_label, "hotkeyFixedChip");
    layout->addWidget(keys_label, 0, Qt::AlignRight);
    panel->layout()->addWidget(row.widget);
    rows_.push_back(row);
}

QString HotkeyEditorPanel::category_display_name(QString const& category) const
{
    if (category == QLatin1String("tools")) {
        return HotkeyEditorTexts::tr("Tools");
    }
    if (category == QLatin1String("color")) {
        return HotkeyEditorTexts::tr("Color");
    }
    if (category == QLatin1String("brush")) {
        return HotkeyEditorTexts::tr("Brush");
    }
    if (category == QLatin1String("channels")) {
        return HotkeyEditorTexts::tr("Channels");
    }
    return HotkeyEditorTexts::tr("Other");
}

QString HotkeyEditorPanel::display_label(QString const& id) const
{
    for (Row const& row : rows_) {
        if (row.command != nullptr && row.command->id == id) {
            return row.label;
        }
    }
    return id;
}

HotkeyEditorPanel::Row* HotkeyEditorPanel::find_row(QString const& id)
{
    for (Row& row : rows_) {
        if (row.command != nullptr && row.command->id == id) {
            return &row;
        }
    }
    return nullptr;
}

void HotkeyEditorPanel::refresh_rows()
{
    end_capture_widget();
    remove_conflict_banner();
    resolution_ = resolve_hotkey_assignments(registry_.commands(), staged_overrides_);
    QHash<QString, QStringList> notes;
    for (HotkeyConflict const& conflict : resolution_.conflicts) {
        notes[conflict.command_id].append(
            HotkeyEditorTexts::tr("%1 is assigned to %2.")
                .arg(conflict.sequence.toString(QKeySequence::NativeText), display_label(conflict.owner_id)));
    }
    for (Row& row : rows_) {
        if (row.command == nullptr) {
            continue;
        }
        QString const id = row.command->id;
        bool const changed = staged_overrides_.contains(id);
        // Every capture rebuilds all rows, so widgets are kept where they can
        // be and texts only set when they change; a plain label also spares
        // the rich-text layout for the commands nobody changed.
        if (changed) {
            set_label_text(row.name_label, Qt::RichText,
                QStringLiteral("<span style=\"color:#6bb3ff;\">&#9679;</span> ") + row.label.toHtmlEscaped());
        } else {
            set_label_text(row.name_label, Qt::PlainText, row.label);
        }

        set_shown(row.reset_button, changed);
        QString const defaults =
            hotkey_shortcuts_to_storage(row.command->default_shortcuts).replace(QLatin1Char('\n'), QStringLiteral(", "));
        set_tool_tip(row.reset_button,
            defaults.isEmpty() ? HotkeyEditorTexts::tr("Reset to default (no shortcut)")
                               : HotkeyEditorTexts::tr("Reset to default (%1)").arg(defaults));

        QList<QKeySequence> const effective = resolution_.effective.value(id);
        QString const assign_name = QStringLiteral("hotkeyAssignChip.") + id;
        std::vector<QPushButton*> chips;
        QPushButton* assign_chip = nullptr;
        while (QLayoutItem* item = row.chips_layout->takeAt(0)) {
            auto* button = qobject_cast<QPushButton*>(item->widget());
            if (button != nullptr && button->objectName() == assign_name && effective.isEmpty()) {
                assign_chip = button;
            } else if (button != nullptr && button->objectName() != assign_name
                && static_cast<int>(chips.size()) < effective.size()) {
                chips.push_back(button);
            } else if (item->widget() != nullptr) {
                discard_widget(item->widget());
            }
            delete item;
        }
        QStringList words;
        for (int i = 0; i < effective.size(); ++i) {
            QString const native = effective[i].toString(QKeySequence::NativeText);
            words << native << effective[i].toString(QKeySequence::PortableText);
            QPushButton* chip = i < static_cast<int>(chips.size()) ? chips[i] : nullptr;
            if (chip == nullptr) {
                // A chip's place in the row fixes what it captures, so a kept
                // chip keeps its connection.
                chip = new QPushButton(row.chips);
                chip->setObjectName(QStringLiteral("hotkeyChip.%1.%2").arg(id).arg(i));
                set_flag(chip, "hotkeyChip");
                chip->setCursor(Qt::PointingHandCursor);
                chip->setFocusPolicy(Qt::NoFocus);
                chip->setToolTip(HotkeyEditorTexts::tr("Click to change this shortcut"));
                connect(chip, &QPushButton::clicked, this, [this, id, i] { begin_capture(id, i); });
            }
            // A key such as Ctrl+& would lose its last character to the
            // button's mnemonic reading.
            if (QString const shown = literal_mnemonic_text(native); chip->text() != shown) {
                chip->setText(shown);
            }
            row.chips_layout->addWidget(chip);
            set_shown(chip, true);
        }
        if (effective.isEmpty()) {
            if (assign_chip == nullptr) {
                assign_chip = new QPushButton(HotkeyEditorTexts::tr("Click to assign"), row.chips);
                assign_chip->setObjectName(assign_name);
                set_flag(assign_chip, "hotkeyChip");
                set_flag(assign_chip, "hotkeyChipUnbound");
                assign_chip->setCursor(Qt::PointingHandCursor);
                assign_chip->setFocusPolicy(Qt::NoFocus);
                connect(assign_chip, &QPushButton::clicked, this, [this, id] { begin_capture(id, -1); });
            }
            row.chips_layout->addWidget(assign_chip);
            set_shown(assign_chip, true);
        }
        QStringList const row_notes = notes.value(id);
        set_label_text(row.note_label, Qt::AutoText, row_notes.join(QLatin1Char(' ')));
        set_shown(row.note_label, !row_notes.isEmpty());
        row.search_text = (row.label + QLatin1Char(' ') + panel_titles_.value(row.panel) + QLatin1Char(' ')
            + words.join(QLatin1Char(' ')))
                              .toLower();
    }
    filter_rows();
}

void HotkeyEditorPanel::filter_rows()
{
    QString const query = search_edit_->text().trimmed().toLower();
    QHash<QFrame*, bool> panel_has_rows;
    for (Row& row : rows_) {
        bool const shown = query.isEmpty() || row.search_text.contains(query);
        set_shown(row.widget, shown);
        panel_has_rows[row.panel] = panel_has_rows.value(row.panel, false) || shown;
    }
    for (auto panel = panel_titles_.constBegin(); panel != panel_titles_.constEnd(); ++panel) {
        set_shown(panel.key(), panel_has_rows.value(panel.key(), false));
    }
}

void HotkeyEditorPanel::begin_capture(QString const& id, int index)
{
    end_capture_widget();
    remove_conflict_banner();
    Row* row = find_row(id);
    if (row == nullptr) {
        return;
    }
    for (int i = 0; i < row->chips_layout->count(); ++i) {
        if (QWidget* widget = row->chips_layout->itemAt(i)->widget()) {
            widget->hide();
        }
    }
    capture_target_ = std::make_pair(id, index);
    capture_edit_ = new HotkeyCaptureEdit(HotkeyEditorTexts::tr("Reserved for canvas and dialog use"), row->chips);
    capture_edit_->setPlaceholderText(HotkeyEditorTexts::tr("Press a shortcut..."));
    capture_edit_->on_commit = [this](QKeySequence sequence) { handle_capture_commit(sequence); };
    capture_edit_->on_cancel = [this] { handle_capture_cancel(); };
    capture_edit_->on_clear = [this] { handle_capture_clear(); };
    row->chips_layout->addWidget(capture_edit_);
    capture_edit_->show();
    capture_edit_->setFocus(Qt::OtherFocusReason);
}

void HotkeyEditorPanel::end_capture_widget()
{
    if (capture_target_) {
        if (Row* row = find_row(capture_target_->first)) {
            for (int i = 0; i < row->chips_layout->count(); ++i) {
                QWidget* widget = row->chips_layout->itemAt(i)->widget();
                if (widget != nullptr && widget != capture_edit_) {
                    set_shown(widget, true);
                }
            }
        }
        capture_target_.reset();
    }
    if (capture_edit_ != nullptr) {
        HotkeyCaptureEdit* edit = capture_edit_;
        capture_edit_ = nullptr;
        // Hiding the field takes its focus away; it must not cancel again.
        edit->on_cancel = nullptr;
        discard_widget(edit);
    }
}

void HotkeyEditorPanel::handle_capture_commit(QKeySequence sequence)
{
    defer([this, sequence] {
        if (!capture_target_) {
            return;
        }
        auto const [id, index] = *capture_target_;
        end_capture_widget();
        QString owner;
        for (auto entry = resolution_.effective.constBegin(); entry != resolution_.effective.constEnd(); ++entry) {
            if (entry.key() != id && entry.value().contains(sequence)) {
                owner = entry.key();
                break;
            }
        }
        if (!owner.isEmpty()) {
            if (Row* row = find_row(id)) {
                show_conflict_banner(*row, id, index, sequence, owner);
            }
            return;
        }
        assign_sequence(id, index, sequence);
        refresh_rows();
    });
}

void HotkeyEditorPanel::handle_capture_cancel()
{
    defer([this] {
        if (capture_target_) {
            end_capture_widget();
        }
    });
}

void HotkeyEditorPanel::handle_capture_clear()
{
    defer([this] {
        if (!capture_target_) {
            return;
        }
        auto const [id, index] = *capture_target_;
        end_capture_widget();
        QList<QKeySequence> list = resolution_.effective.value(id);
        if (index >= 0 && index < list.size()) {
            list.removeAt(index);
        }
        stage_override(id, list);
        refresh_rows();
    });
}

void HotkeyEditorPanel::assign_sequence(QString const& id, int index, QKeySequence const& sequence)
{
    QList<QKeySequence> const current = resolution_.effective.value(id);
    bool const append = index < 0 || index >= current.size();
    QList<QKeySequence> list;
    for (int i = 0; i < current.size(); ++i) {
        if (!append && i == index) {
            list.append(sequence);
        } else if (current[i] != sequence) {
            list.append(current[i]);
        }
    }
    if (append) {
        list.append(sequence);
    }
    stage_override(id, list);
}

void HotkeyEditorPanel::stage_override(QString const& id, QList<QKeySequence> list)
{
    HotkeyCommand const* command = registry_.find_command(id);
    if (command != nullptr && hotkey_shortcut_lists_equivalent(list, command->default_shortcuts)) {
        staged_overrides_.remove(id);
    } else {
        staged_overrides_.insert(id, std::move(list));
    }
}

void HotkeyEditorPanel::show_conflict_banner(
    Row& row, QString const& id, int index, QKeySequence const& sequence, QString const& holder_id)
{
    remove_conflict_banner();
    conflict_banner_ = new QFrame(row.widget);
    conflict_banner_->setObjectName(QStringLiteral("hotkeyConflictBanner"));
    auto* layout = new QHBoxLayout(conflict_banner_);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(8);
    auto* text = new QLabel(HotkeyEditorTexts::tr("%1 is already used by %2.")
                                .arg(sequence.toString(QKeySequence::NativeText), display_label(holder_id)),
        conflict_banner_);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto* assign = new QPushButton(HotkeyEditorTexts::tr("Use here instead"), conflict_banner_);
    assign->setObjectName(QStringLiteral("hotkeyConflictAssignButton"));
    layout->addWidget(assign);
    auto* cancel = new QPushButton(HotkeyEditorTexts::tr("Cancel"), conflict_banner_);
    cancel->setObjectName(QStringLiteral("hotkeyConflictCancelButton"));
    layout->addWidget(cancel);
    static_cast<QGridLayout*>(row.widget->layout())->addWidget(conflict_banner_, 2, 0, 1, 3);
    conflict_banner_->show();

    connect(assign, &QPushButton::clicked, this, [this, id, index, sequence, holder_id] {
        defer([this, id, index, sequence, holder_id] {
            auto const held = staged_overrides_.constFind(holder_id);
            bool const held_by_default = held == staged_overrides_.constEnd();
            if (!held_by_default) {
                QList<QKeySequence> list = held.value();
                list.removeAll(sequence);
                stage_override(holder_id, list);
            }
            assign_sequence(id, index, sequence);
            // A target whose new list is its defaults stages nothing, and the
            // earlier-registered default owner would keep the sequence: so the
            // owner gives it up explicitly.
            if (held_by_default && !staged_overrides_.contains(id)) {
                QList<QKeySequence> list = resolution_.effective.value(holder_id);
                list.removeAll(sequence);
                stage_override(holder_id, list);
            }
            refresh_rows();
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { defer([this] { remove_conflict_banner(); }); });
}

void HotkeyEditorPanel::remove_conflict_banner()
{
    if (conflict_banner_ != nullptr) {
        discard_widget(conflict_banner_);
        conflict_banner_ = nullptr;
    }
}

} // namespace velmor::ui
