#pragma once

// A shown Layers list over a small document: the rows as the window builds
// them, so tests can press on row children by object name.
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"

#include "tests/support/qt_test_application.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <memory>
#include <set>

namespace velmor::test {

inline Layer pixel_layer(unsigned long long id, std::string name)
{
    PixelBuffer pixels(4, 4, PixelFormat::rgba8());
    pixels.clear(255);
    return Layer(id, std::move(name), std::move(pixels));
}

inline Layer group_layer(unsigned long long id, std::string name, std::vector<Layer> children)
{
    Layer group(id, std::move(name), LayerKind::group);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

struct ShownLayerList {
    Document document{64, 64, PixelFormat::rgba8()};
    std::set<unsigned long long> collapsed;
    std::unique_ptr<ui::LayerListWidget> list;

    explicit ShownLayerList(int height = 400)
    {
        test_application();
        list = std::make_unique<ui::LayerListWidget>(nullptr);
        ui::configure_layer_list(list.get());
        list->resize(320, height);
        list->show();
    }

    int rebuild(int edit_target = 0)
    {
        ui::LayerListRebuildInputs inputs;
        inputs.document = &document;
        inputs.collapsed_groups = &collapsed;
        inputs.edit_target = edit_target;
        int const current = ui::rebuild_layer_list_rows(list.get(), inputs);
        QCoreApplication::processEvents();
        return current;
    }

    QListWidgetItem* item(std::uint64_t id) const { return list->item_for_layer_id(id); }
    QWidget* row(std::uint64_t id) const { return list->itemWidget(item(id)); }
    template <typename T = QWidget>
    T* child(std::uint64_t id, char const* name) const
    {
        return row(id)->findChild<T*>(QString::fromLatin1(name));
    }
    // A point of a row, in the viewport, `dy` pixels below its top.
    QPoint row_point(std::uint64_t id, int dy, int x = 150) const
    {
        return QPoint(x, list->visualItemRect(item(id)).top() + dy);
    }
};

} // namespace velmor::test
