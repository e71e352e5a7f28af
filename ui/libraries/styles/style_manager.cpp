#include "ui/libraries/styles/style_manager.h"

#include "ui/libraries/styles/style_browser_widget.h"
#include "ui/libraries/shared/manager_widgets.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct StyleManagerText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

} // namespace

QString style_effect_summary(StyleLibraryEntry const& entry)
{
    LayerStyle const& s = entry.style;
    std::pair<char const*, std::size_t> const counts[] = {
        {QT_TRANSLATE_NOOP("QObject", "Bevel & Emboss"), s.bevels.size()},
        {QT_TRANSLATE_NOOP("QObject", "Stroke"), s.strokes.size()},
        {QT_TRANSLATE_NOOP("QObject", "Inner Shadow"), s.inner_shadows.size()},
        {QT_TRANSLATE_NOOP("QObject", "Inner Glow"), s.inner_glows.size()},
        {QT_TRANSLATE_NOOP("QObject", "Satin"), s.satins.size()},
        {QT_TRANSLATE_NOOP("QObject", "Color Overlay"), s.color_overlays.size()},
        {QT_TRANSLATE_NOOP("QObject", "Gradient Overlay"), s.gradient_overlays.size()},
        {QT_TRANSLATE_NOOP("QObject", "Pattern Overlay"), s.pattern_overlays.size()},
        {QT_TRANSLATE_NOOP("QObject", "Outer Glow"), s.outer_glows.size()},
        {QT_TRANSLATE_NOOP("QObject", "Drop Shadow"), s.drop_shadows.size()},
    };
    QStringList parts;
    for (auto const& [label, count] : counts) {
        if (count == 1) {
            parts << StyleManagerText::tr(label);
        } else if (count >= 2) {
            parts << QStringLiteral("%1 \u00d7%2").arg(StyleManagerText::tr(label)).arg(count);
        }
    }
    if (entry.blend_settings) {
        parts << StyleManagerText::tr("Blending Options");
    }
    return parts.isEmpty() ? StyleManagerText::tr("No effects") : parts.join(QStringLiteral(", "));
}

QString request_style_manager(QWidget* parent, StyleLibrary& library, QString const& style_id)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("styleManagerDialog"));
    dialog.setWindowTitle(StyleManagerText::tr("Styles"));
    dialog.setModal(true);

    auto* columns = new QHBoxLayout(&dialog);
    auto* browser = new StyleBrowserWidget(&library, &dialog);
    browser->setObjectName(QStringLiteral("styleManagerTree"));
    browser->set_icon_extent(40);
    browser->setMinimumWidth(300);
    columns->addWidget(browser, 1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("styleManagerPreview"));
    preview->setMinimumSize(220, 200);
    preview->setAlignment(Qt::AlignCenter);
    right->addWidget(preview, 1);
    auto* form = new QFormLayout;
    right->addLayout(form);
    auto* name_edit = new QLineEdit(&dialog);
    name_edit->setObjectName(QStringLiteral("styleManagerNameEdit"));
    form->addRow(StyleManagerText::tr("Name:"), name_edit);
    auto* folder_edit = new QLineEdit(&dialog);
    folder_edit->setObjectName(QStringLiteral("styleManagerFolderEdit"));
    folder_edit->setPlaceholderText(StyleManagerText::tr("No folder"));
    folder_edit->setToolTip(
        StyleManagerText::tr("Folder for the selected style(s); leave empty to remove them from folders"));
    form->addRow(StyleManagerText::tr("Folder:"), folder_edit);
    auto* effects = new QLabel(&dialog);
    effects->setObjectName(QStringLiteral("styleManagerEffectsLabel"));
    effects->setWordWrap(true);
    form->addRow(StyleManagerText::tr("Contains:"), effects);

    auto button = [&](char const* text, char const* name, char const* tip) {
        return make_manager_button(&dialog, text, name, tip);
    };
    auto* row = new QHBoxLayout;
    right->addLayout(row);
    QPushButton* import_button
        = button(QT_TRANSLATE_NOOP("QObject", "Import .asl\u2026"), "styleManagerImportButton", nullptr);
    QPushButton* export_button = button(QT_TRANSLATE_NOOP("QObject", "Export\u2026"), "styleManagerExportButton",
        QT_TRANSLATE_NOOP("QObject", "Export the selected styles or folders to a .asl file"));
    QPushButton* duplicate_button
        = button(QT_TRANSLATE_NOOP("QObject", "Duplicate"), "styleManagerDuplicateButton", nullptr);
    QPushButton* delete_button = button(QT_TRANSLATE_NOOP("QObject", "Delete"), "styleManagerDeleteButton",
        QT_TRANSLATE_NOOP("QObject", "Delete the selected styles or folders (Del)"));
    row->addWidget(import_button);
    row->addWidget(export_button);
    row->addStretch(1);
    row->addWidget(duplicate_button);
    row->addWidget(delete_button);
    QPushButton* restore_button
        = button(QT_TRANSLATE_NOOP("QObject", "Restore Default Styles"), "styleManagerRestoreButton",
            QT_TRANSLATE_NOOP("QObject", "Bring back deleted built-in styles and reset changed defaults"));
    right->addWidget(restore_button, 0, Qt::AlignLeft);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* use_button = box->addButton(StyleManagerText::tr("Use Style"), QDialogButtonBox::AcceptRole);
    use_button->setObjectName(QStringLiteral("styleManagerUseButton"));
    right->addWidget(box);
    auto* delete_shortcut = new QShortcut(QKeySequence::Delete, browser);
    delete_shortcut->setContext(Qt::WidgetWithChildrenShortcut);

    QString result;

    auto const refresh_style_manager_details = [&] {
        QStringList const ids = browser->selected_storage_ids();
        qsizetype const n = ids.size();
        StyleLibraryEntry const* single = n == 1 ? library.find_entry(ids[0]) : nullptr;
        name_edit->setEnabled(single != nullptr);
        duplicate_button->setEnabled(single != nullptr);
        use_button->setEnabled(single != nullptr);
        folder_edit->setEnabled(n > 0);
        delete_button->setEnabled(n > 0);
        export_button->setEnabled(n > 0);
        if (n == 0) {
            set_text_quietly(name_edit, QString());
            set_text_quietly(folder_edit, QString());
            effects->clear();
            preview->setPixmap(QPixmap());
            return;
        }
        StyleLibraryEntry const* first = library.find_entry(ids[0]);
        if (single != nullptr) {
            set_text_quietly(name_edit, single->name);
            set_text_quietly(folder_edit, single->folder);
            effects->setText(style_effect_summary(*single));
        } else {
            set_text_quietly(name_edit, QString());
            set_text_quietly(folder_edit, first != nullptr ? first->folder : QString());
            effects->setText(StyleManagerText::tr("%n style(s) selected", nullptr, int(n)));
        }
        if (first != nullptr) {
            int const side = std::max(std::min(preview->width(), preview->height()), 172) - 12;
            std::vector<PatternResource> const patterns = library.patterns_for_entry(ids[0]);
            preview->setPixmap(render_style_preview(first->style, first->blend_settings, patterns, side));
        }
    };
    auto const update_warning = [&] {
        show_manager_message(&dialog, QMessageBox::Warning, StyleManagerText::tr("Styles"),
            StyleManagerText::tr(
                "Could not update the selected style. Check that the style library folder is writable."));
    };
    auto const use_selected_style = [&] {
        QStringList const ids = browser->selected_storage_ids();
        if (ids.size() == 1 && library.find_entry(ids[0]) != nullptr) {
            result = ids[0];
            dialog.accept();
        }
    };
    auto const delete_selection = [&] {
        QStringList const ids = browser->selected_storage_ids();
        if (ids.isEmpty()) {
            return;
        }
        QString question;
        if (ids.size() == 1) {
            StyleLibraryEntry const* entry = library.find_entry(ids[0]);
            question = StyleManagerText::tr("Delete style \"%1\"?")
                           .arg(entry != nullptr ? style_library_entry_display_name(*entry) : ids[0]);
        } else {
            question = StyleManagerText::tr("Delete %n style(s)?", nullptr, int(ids.size()));
        }
        if (show_question_message(&dialog, StyleManagerText::tr("Delete Styles"), question) != QMessageBox::Yes) {
            return;
        }
        int const removed = library.remove_styles(ids);
        refresh_style_manager_details();
        if (removed < ids.size()) {
            show_manager_message(&dialog, QMessageBox::Warning, StyleManagerText::tr("Delete Styles"),
                StyleManagerText::tr("Could not delete %n style(s). Check that the style library folder is writable.",
                    nullptr, int(ids.size()) - removed));
        }
    };

    QObject::connect(browser, &QTreeWidget::itemSelectionChanged, &dialog, refresh_style_manager_details);
    QObject::connect(browser, &StyleBrowserWidget::style_double_clicked, &dialog, use_selected_style);
    QObject::connect(delete_shortcut, &QShortcut::activated, &dialog, delete_selection);
    QObject::connect(delete_button, &QPushButton::clicked, &dialog, delete_selection);
    QObject::connect(export_button, &QPushButton::clicked, browser, &StyleBrowserWidget::export_selection);
    QObject::connect(name_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QStringList const ids = browser->selected_storage_ids();
        if (ids.size() != 1 || name_edit->text().trimmed().isEmpty()) {
            return;
        }
        if (library.rename_style(ids[0], name_edit->text())) {
            refresh_style_manager_details();
        } else {
            update_warning();
        }
    });
    QObject::connect(folder_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QStringList const ids = browser->selected_storage_ids();
        if (ids.isEmpty()) {
            return;
        }
        bool failed = false;
        for (QString const& id : ids) {
            failed = !library.set_style_folder(id, folder_edit->text()) || failed;
        }
        refresh_style_manager_details();
        if (failed) {
            update_warning();
        }
    });
    QObject::connect(duplicate_button, &QPushButton::clicked, &dialog, [&] {
        QStringList const ids = browser->selected_storage_ids();
        if (ids.size() != 1) {
            return;
        }
        QString const copy = library.duplicate_style(ids[0]);
        if (copy.isEmpty()) {
            update_warning();
            return;
        }
        browser->reload(copy);
        refresh_style_manager_details();
    });
    QObject::connect(import_button, &QPushButton::clicked, &dialog, [&] {
        QString const path = QFileDialog::getOpenFileName(&dialog, StyleManagerText::tr("Import Photoshop Styles"),
            QString(), StyleManagerText::tr("Photoshop Styles (*.asl)"));
        if (path.isEmpty()) {
            return;
        }
        std::size_t const before = library.entries().size();
        QString error;
        QList<QString> warnings;
        QString const first = library.import_asl(path, error, warnings);
        if (first.isEmpty()) {
            show_manager_message(&dialog, QMessageBox::Warning, StyleManagerText::tr("Import Styles"), error);
            return;
        }
        browser->reload(first);
        refresh_style_manager_details();
        if (!warnings.isEmpty()) {
            show_manager_message(&dialog, QMessageBox::Information, StyleManagerText::tr("Import Styles"),
                StyleManagerText::tr("Imported %n style(s).", nullptr, int(library.entries().size() - before)),
                warnings.join(QLatin1Char('\n')));
        }
    });
    QObject::connect(restore_button, &QPushButton::clicked, &dialog, [&] {
        int const restored = library.restore_default_styles(0);
        int const reset = library.reset_default_styles_to_factory();
        bool const complete = library.default_styles_match_factory();
        if (restored != 0 || reset != 0) {
            refresh_style_manager_details();
        }
        report_factory_restore(&dialog,
            {QT_TRANSLATE_NOOP("QObject", "Restore Default Styles"),
                QT_TRANSLATE_NOOP("QObject", "Restored %n default style(s)."),
                QT_TRANSLATE_NOOP("QObject", "Reset %n default style(s) to factory settings."),
                QT_TRANSLATE_NOOP("QObject",
                    "Some default styles could not be restored. Check that the style library folder is writable."),
                QT_TRANSLATE_NOOP("QObject", "All default styles are already present with factory settings.")},
            restored, reset, complete);
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, use_selected_style);

    StyleLibraryEntry const* start = style_id.isEmpty() ? nullptr : library.find_entry_by_style_id(style_id);
    browser->reload(start != nullptr ? start->storage_id : QString());
    refresh_style_manager_details();
    dialog.resize(860, 560);
    keep_return_in_manager_fields(dialog);
    dialog.exec();
    return result;
}

} // namespace velmor::ui
