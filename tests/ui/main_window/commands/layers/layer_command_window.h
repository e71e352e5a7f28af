#pragma once

// One window per suite; every test starts on a fresh document with the
// layers it builds itself.
#include "ui/main_window/main_window.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/commands/command_test_documents.h"
#include "ui/canvas/canvas_widget.h"

#include <QListWidget>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace velmor::test {

class LayerCommandWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_application();
        window = new ui::MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    // A document of that size holding exactly `layers`, bottom first; the
    // last one is active and nothing is selected in the panel.
    static void open(int width, int height, std::vector<Layer> layers)
    {
        window->reset_document(width, height, Qt::white, "New document", 72);
        Document& doc = document();
        doc.layers().clear();
        for (Layer& layer : layers) {
            doc.add_layer(std::move(layer));
        }
        if (!doc.layers().empty()) {
            doc.set_active_layer(doc.layers().back().id());
        }
        canvas()->set_selected_layer_ids({});
        canvas()->set_layer_edit_target(ui::LayerEditTarget::LayerPixels);
        canvas()->clear_selection();
    }
    static ui::CanvasWidget* canvas() { return window->active_canvas(); }
    static Document& document() { return window->document(); }
    static Layer& layer(unsigned long long id) { return *document().find_layer(id); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    static QString last_undo_label()
    {
        QListWidget* history = window->history_list();
        return history->count() == 0 ? QString() : history->item(0)->text(); // newest first
    }

    static inline ui::MainWindow* window = nullptr;
};

} // namespace velmor::test
