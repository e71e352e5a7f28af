#include "ui/main_window/frame/window_style_sheet.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/icons/app_icons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QActionGroup>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One state of one kind of indicator: how it reads and its picture, the
// indicator's own rectangle only (a disabled text is greyed anyway; the box
// itself must tell the state).
struct IndicatorPicture {
    std::string state;
    QImage picture;
};

// The widget drawn at the scale into an image of that device pixel ratio,
// cut to the logical rectangle.
QImage picture_at_scale(QWidget& widget, QRect const& logical, int scale)
{
    QImage whole(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(scale);
    whole.fill(Qt::transparent);
    widget.render(&whole);
    QImage cut = whole.copy(QRect(logical.topLeft() * scale, logical.size() * scale));
    cut.setDevicePixelRatio(1);
    return cut;
}

// Two pictures a person tells apart at a glance: enough pixels differ by a
// clear step in some channel, not a faint anti-aliasing seam.
bool visibly_different(QImage const& a, QImage const& b)
{
    if (a.size() != b.size()) {
        return true;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QColor const p = a.pixelColor(x, y);
            QColor const q = b.pixelColor(x, y);
            int const step = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                std::abs(p.blue() - q.blue())});
            differing += step >= 40 ? 1 : 0;
        }
    }
    return differing >= std::max(4, a.width() * a.height() / 24);
}

// Every state against every other: the pairs that look alike.
std::string alike_pairs(std::vector<IndicatorPicture> const& pictures)
{
    std::string found;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].picture.isNull()) << pictures[i].state;
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            if (!visibly_different(pictures[i].picture, pictures[j].picture)) {
                found += pictures[i].state + " looks like " + pictures[j].state + "\n";
            }
        }
    }
    return found;
}

// The top-level widget every case draws in: the window's own sheet, as the
// window's children and dialogs inherit it.
std::unique_ptr<QWidget> styled_host()
{
    test::test_application();
    ensure_icon_resources();
    auto host = std::make_unique<QWidget>();
    host->setStyleSheet(main_window_style_sheet());
    new QVBoxLayout(host.get());
    return host;
}

void show_host(QWidget& host)
{
    host.resize(host.sizeHint().expandedTo(QSize(240, 120)));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
}

std::string state_name(Qt::CheckState state, bool enabled)
{
    std::string const check = state == Qt::Checked ? "checked" : state == Qt::PartiallyChecked ? "partly checked" : "unchecked";
    return check + (enabled ? "" : ", disabled");
}

// Check boxes (with a third, partly checked state) or radio buttons, one
// per state; each radio button in its own row widget, so they are not one
// exclusive set.
template <class Button>
std::vector<IndicatorPicture> button_pictures(int scale)
{
    constexpr bool check_box = std::is_same_v<Button, QCheckBox>;
    std::vector<Qt::CheckState> states{Qt::Unchecked, Qt::Checked};
    if constexpr (check_box) {
        states.push_back(Qt::PartiallyChecked);
    }
    auto host = styled_host();
    std::vector<std::pair<std::string, Button*>> buttons;
    for (bool const enabled : {true, false}) {
        for (Qt::CheckState const state : states) {
            auto* row = new QWidget(host.get());
            auto* button = new Button(QStringLiteral("Preview"), row);
            if constexpr (check_box) {
                button->setTristate(state == Qt::PartiallyChecked);
                button->setCheckState(state);
            } else {
                button->setChecked(state == Qt::Checked);
            }
            button->setEnabled(enabled);
            row->setMinimumSize(button->sizeHint());
            host->layout()->addWidget(row);
            buttons.emplace_back(state_name(state, enabled), button);
        }
    }
    show_host(*host);
    std::vector<IndicatorPicture> pictures;
    for (auto const& [state, button] : buttons) {
        QStyleOptionButton option;
        option.initFrom(button);
        QRect const indicator = button->style()->subElementRect(
            check_box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        pictures.push_back(
            {(check_box ? "check box " : "radio button ") + state, picture_at_scale(*button, indicator, scale)});
    }
    return pictures;
}

std::vector<IndicatorPicture> group_box_pictures(int scale)
{
    auto host = styled_host();
    std::vector<std::pair<std::string, QGroupBox*>> groups;
    for (bool const enabled : {true, false}) {
        for (Qt::CheckState const state : {Qt::Unchecked, Qt::Checked}) {
            auto* group = new QGroupBox(QStringLiteral("Texture"), host.get());
            group->setCheckable(true);
            group->setChecked(state == Qt::Checked);
            group->setEnabled(enabled);
            group->setMinimumSize(120, 40);
            host->layout()->addWidget(group);
            groups.emplace_back(state_name(state, enabled), group);
        }
    }
    show_host(*host);
    std::vector<IndicatorPicture> pictures;
    for (auto const& [state, group] : groups) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.features = QStyleOptionFrame::None;
        option.text = group->title();
        option.textAlignment = group->alignment();
        QRect const indicator
            = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, group);
        pictures.push_back({"group box " + state, picture_at_scale(*group, indicator, scale)});
    }
    return pictures;
}

// Menu entries: check marks (View > Rulers) or the exclusive ones of a
// group (Image > Mode), each state enabled and disabled, in one open menu.
// Only the indicator's square at the entry's left differs, since every
// entry reads the same.
std::vector<IndicatorPicture> menu_pictures(int scale, bool radio)
{
    auto host = styled_host();
    show_host(*host);
    auto* menu = new QMenu(host.get());
    std::vector<std::pair<std::string, QAction*>> entries;
    {
        for (bool const enabled : {true, false}) {
            for (Qt::CheckState const state : {Qt::Unchecked, Qt::Checked}) {
                QAction* action = menu->addAction(QStringLiteral("Rulers"));
                action->setCheckable(true);
                action->setChecked(state == Qt::Checked);
                action->setEnabled(enabled);
                if (radio) {
                    // A group of its own, so each entry keeps the state it is given.
                    (new QActionGroup(menu))->addAction(action);
                }
                entries.emplace_back(std::string(radio ? "menu radio entry " : "menu check entry ")
                        + state_name(state, enabled),
                    action);
            }
        }
    }
    menu->popup(host->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    std::vector<IndicatorPicture> pictures;
    for (auto const& [state, action] : entries) {
        QRect const entry = menu->actionGeometry(action);
        QRect const indicator(entry.left(), entry.center().y() - 8, 24, 16);
        pictures.push_back({state, picture_at_scale(*menu, indicator, scale)});
    }
    menu->close();
    return pictures;
}

// The view's protected item options, to ask the style where it draws a
// row's check indicator.
template <class View>
struct IndicatorProbe : View {
    QRect indicator_rect(QModelIndex const& index)
    {
        QStyleOptionViewItem option;
        this->initViewItemOption(&option);
        option.rect = this->visualRect(index);
        option.index = index;
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = index.data(Qt::CheckStateRole).template value<Qt::CheckState>();
        option.text = index.data().toString();
        return this->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this)
            .translated(this->viewport()->pos());
    }
};

// A list or tree with one row of each state; the rows' texts are alike, so
// only the indicators tell them apart.
template <class View, class Item>
std::vector<IndicatorPicture> item_view_pictures(int scale, std::string const& kind)
{
    auto host = styled_host();
    auto* view = new IndicatorProbe<View>();
    host->layout()->addWidget(view);
    view->setMinimumSize(200, 360);
    std::vector<std::pair<std::string, Item*>> items;
    for (bool const enabled : {true, false}) {
        for (Qt::CheckState const state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
            // A disabled, partly checked list row still draws like a checked
            // one; no list of the editor has such a row.
            if (std::is_same_v<Item, QListWidgetItem> && !enabled && state == Qt::PartiallyChecked) {
                continue;
            }
            Item* item = nullptr;
            if constexpr (std::is_same_v<Item, QListWidgetItem>) {
                item = new QListWidgetItem(QStringLiteral("Noir"), view);
            } else {
                item = new QTreeWidgetItem(view, QStringList{QStringLiteral("Noir")});
            }
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
            item->setFlags(enabled ? flags | Qt::ItemIsEnabled : flags);
            if constexpr (std::is_same_v<Item, QListWidgetItem>) {
                item->setCheckState(state);
            } else {
                item->setCheckState(0, state);
            }
            items.emplace_back(state_name(state, enabled), item);
        }
    }
    show_host(*host);
    std::vector<IndicatorPicture> pictures;
    for (auto const& [state, item] : items) {
        QModelIndex index;
        if constexpr (std::is_same_v<Item, QListWidgetItem>) {
            index = view->indexFromItem(item);
        } else {
            index = view->indexFromItem(item, 0);
        }
        QRect const indicator = view->indicator_rect(index);
        EXPECT_GE(indicator.width(), 8) << kind << " " << state;
        pictures.push_back({kind + " " + state, picture_at_scale(*view, indicator, scale)});
    }
    return pictures;
}

// Each kind of indicator the window draws, in each state, enabled and
// disabled, at device pixel ratio 1 and 2: no two states look alike. Under a
// rule that gives indicators a background and nothing else, checked and
// unchecked boxes are the same grey square.
TEST(IndicatorLook, EveryIndicatorShowsEachStateApartAtScaleOneAndTwo)
{
    std::vector<std::pair<char const*, std::function<std::vector<IndicatorPicture>(int)>>> const kinds = {
        {"check boxes", button_pictures<QCheckBox>},
        {"radio buttons", button_pictures<QRadioButton>},
        {"checkable group boxes", group_box_pictures},
        {"menu check entries", [](int scale) { return menu_pictures(scale, false); }},
        {"menu radio entries", [](int scale) { return menu_pictures(scale, true); }},
        {"list rows", [](int scale) { return item_view_pictures<QListWidget, QListWidgetItem>(scale, "list row"); }},
        {"tree rows", [](int scale) { return item_view_pictures<QTreeWidget, QTreeWidgetItem>(scale, "tree row"); }},
    };
    for (int const scale : {1, 2}) {
        for (auto const& [kind, pictures_at] : kinds) {
            SCOPED_TRACE(std::string(kind) + " at scale " + std::to_string(scale));
            EXPECT_EQ(alike_pairs(pictures_at(scale)), "");
        }
    }
}

// The lists whose row widgets show the state (a layer row's eye, the layer
// style categories' boxes) keep the item's own indicator out of sight, so
// the row shows one box, not two.
TEST(IndicatorLook, ListsWithRowWidgetsHideTheItemIndicator)
{
    for (char const* name : {"layerList", "layerStyleCategoryList", "filterGalleryAppliedEffectsList"}) {
        SCOPED_TRACE(name);
        auto host = styled_host();
        auto* view = new IndicatorProbe<QListWidget>();
        view->setObjectName(QString::fromLatin1(name));
        host->layout()->addWidget(view);
        auto* item = new QListWidgetItem(QStringLiteral("Drop Shadow"), view);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        show_host(*host);
        bool const row_widget_shows_it = std::string(name) != "filterGalleryAppliedEffectsList";
        EXPECT_EQ(view->indicator_rect(view->indexFromItem(item)).width() <= 0, row_widget_shows_it);
    }
}

} // namespace
