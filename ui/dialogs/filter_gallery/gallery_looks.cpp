#include "ui/dialogs/filter_gallery/gallery_context.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct GalleryLooksText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

QString chosen_look_id(VisualFilterGalleryContext const& context)
{
    return context.looks_combo->currentData().toString();
}

std::optional<QString> request_look_name(QWidget* parent, QString const& title, QString const& initial,
    QString const& accept_text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("filterGalleryLookNameDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(GalleryLooksText::tr("Look name:"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(accept_text);
    dialog.resize(420, dialog.sizeHint().height());
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue().trimmed();
}

void show_look_error(QWidget* parent, QString const& title, FilterLookLibraryError error, QString const& verb)
{
    QString text;
    switch (error) {
    case FilterLookLibraryError::InvalidName: text = GalleryLooksText::tr("Enter a name for the Look."); break;
    case FilterLookLibraryError::SerializeFailed: text = GalleryLooksText::tr("This Look cannot be saved."); break;
    case FilterLookLibraryError::NotFound: text = GalleryLooksText::tr("The selected Look no longer exists."); break;
    default:
        text = GalleryLooksText::tr("Could not %1 the Look. Check that the Looks folder is writable.").arg(verb);
        break;
    }
    show_warning_message(parent, title, text, QMessageBox::Ok, QMessageBox::Ok,
        QStringLiteral("filterGalleryLookErrorMessageBox"));
}

void apply_selected_look(VisualFilterGalleryContext& context)
{
    if (context.applying_look) {
        return;
    }
    QString const id = chosen_look_id(context);
    if (id.isEmpty()) {
        refresh_look_buttons(context);
        return;
    }
    FilterLookLibraryEntry const* look = context.looks->find_entry(id);
    if (look == nullptr || look->recipe.entries.empty() || !context.registry->supports(look->recipe)) {
        {
            QSignalBlocker blocker(context.looks_combo);
            context.looks_combo->setCurrentIndex(0);
        }
        context.status->setText(GalleryLooksText::tr("Unsupported Look"));
        refresh_look_buttons(context);
        return;
    }
    context.applying_look = true;
    context.stack.clear();
    for (FilterRecipeEntry const& entry : look->recipe.entries) {
        context.stack.push_back(GalleryAppliedEffect{context.next_uid++, entry});
    }
    context.selected = context.stack.back().uid;
    refresh_after_stack_change(context, true, false);
    context.applying_look = false;
    refresh_look_buttons(context);
}

void save_current_look(VisualFilterGalleryContext& context)
{
    if (context.stack.empty()) {
        return;
    }
    FilterRecipe const recipe = gallery_stack_recipe(context);
    if (!context.registry->supports(recipe)) {
        return;
    }
    QString const title = GalleryLooksText::tr("Save Look");
    std::optional<QString> const name
        = request_look_name(context.dialog, title, QString(), GalleryLooksText::tr("Save"));
    if (!name) {
        return;
    }
    FilterLookLibraryError error = FilterLookLibraryError::None;
    QString const id = context.looks->add_look(*name, recipe, &error);
    if (!id.isEmpty()) {
        reload_looks_combo(context, id);
    } else {
        show_look_error(context.dialog, title, error, GalleryLooksText::tr("save"));
    }
}

void rename_selected_look(VisualFilterGalleryContext& context)
{
    QString const id = chosen_look_id(context);
    FilterLookLibraryEntry const* look = id.isEmpty() ? nullptr : context.looks->find_entry(id);
    if (look == nullptr) {
        return;
    }
    QString const title = GalleryLooksText::tr("Rename Look");
    std::optional<QString> const name
        = request_look_name(context.dialog, title, look->name, GalleryLooksText::tr("Rename"));
    if (!name) {
        return;
    }
    FilterLookLibraryError error = FilterLookLibraryError::None;
    if (context.looks->rename_look(id, *name, &error)) {
        reload_looks_combo(context, id);
    } else {
        show_look_error(context.dialog, title, error, GalleryLooksText::tr("rename"));
    }
}

void delete_selected_look(VisualFilterGalleryContext& context)
{
    QString const id = chosen_look_id(context);
    FilterLookLibraryEntry const* look = id.isEmpty() ? nullptr : context.looks->find_entry(id);
    if (look == nullptr) {
        return;
    }
    QString const title = GalleryLooksText::tr("Delete Look");
    QMessageBox::StandardButton const answer
        = show_warning_message(context.dialog, title, GalleryLooksText::tr("Delete Look \"%1\"?").arg(look->name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QStringLiteral("filterGalleryDeleteLookMessageBox"));
    if (answer != QMessageBox::Yes) {
        return;
    }
    FilterLookLibraryError error = FilterLookLibraryError::None;
    if (context.looks->remove_look(id, &error)) {
        reload_looks_combo(context, QString());
    } else {
        show_look_error(context.dialog, title, error, GalleryLooksText::tr("delete"));
    }
}

} // namespace

void refresh_look_buttons(VisualFilterGalleryContext& context)
{
    context.save_look->setEnabled(!context.stack.empty() && context.registry->supports(gallery_stack_recipe(context)));
    QString const id = chosen_look_id(context);
    bool const chosen = !id.isEmpty() && context.looks->find_entry(id) != nullptr;
    context.rename_look->setEnabled(chosen);
    context.delete_look->setEnabled(chosen);
}

void reload_looks_combo(VisualFilterGalleryContext& context, QString const& id)
{
    {
        QSignalBlocker blocker(context.looks_combo);
        context.looks_combo->clear();
        context.looks_combo->addItem(GalleryLooksText::tr("Custom"), QString());
        int selected = 0;
        for (FilterLookLibraryEntry const& entry : context.looks->entries()) {
            bool const supported = !entry.recipe.entries.empty() && context.registry->supports(entry.recipe);
            context.looks_combo->addItem(entry.name, entry.id);
            int const row = context.looks_combo->count() - 1;
            context.looks_combo->setItemData(row,
                supported ? GalleryLooksText::tr("Apply this saved Look")
                          : GalleryLooksText::tr(
                              "This Look uses filters or settings that this version of Velmor cannot apply."),
                Qt::ToolTipRole);
            if (!supported) {
                if (auto* model = qobject_cast<QStandardItemModel*>(context.looks_combo->model())) {
                    model->item(row)->setEnabled(false);
                }
            } else if (entry.id == id) {
                selected = row;
            }
        }
        context.looks_combo->setCurrentIndex(selected);
    }
    refresh_look_buttons(context);
}

void reset_looks_combo_to_custom(VisualFilterGalleryContext& context)
{
    if (context.applying_look) {
        return;
    }
    {
        QSignalBlocker blocker(context.looks_combo);
        context.looks_combo->setCurrentIndex(0);
    }
    refresh_look_buttons(context);
}

void connect_gallery_looks(VisualFilterGalleryContext& context)
{
    VisualFilterGalleryContext* owner = &context;
    QObject::connect(context.looks_combo, &QComboBox::currentIndexChanged, context.dialog,
        [owner] { apply_selected_look(*owner); });
    QObject::connect(context.save_look, &QPushButton::clicked, context.dialog, [owner] { save_current_look(*owner); });
    QObject::connect(context.rename_look, &QPushButton::clicked, context.dialog, [owner] { rename_selected_look(*owner); });
    QObject::connect(context.delete_look, &QPushButton::clicked, context.dialog, [owner] { delete_selected_look(*owner); });
}

} // namespace velmor::ui
