#pragma once

#include "ui/libraries/shared/popup_reopen_guard.h"

#include "core/paint/brush_dynamics.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QToolButton>

class QTimer;

namespace velmor::ui {

struct BrushTipEntry;

// The options-bar "Dynamics" button: opens a dynamics panel for the active tip
// in a popup and reports the edits 200 ms after the latest one.
class BrushDynamicsButton : public QToolButton {
    Q_OBJECT

public:
    explicit BrushDynamicsButton(QWidget* parent = nullptr);

    // Binds a library tip; null unbinds (closing the popup, dropping a pending report).
    void set_active_entry(BrushTipEntry const* entry);
    // Binds the built-in Round tip with values kept for this run only.
    void set_round_session(QString const& tip_id, BrushDynamics const& dynamics, double base_angle_degrees,
        double base_roundness);
    void retranslate();
    void show_popup();
    void refresh_active_indicator();
    void schedule_emit();

    QFrame* popup() const { return popup_; }
    QString const& bound_tip_id() const { return tip_id_; }

signals:
    void dynamics_edited(QString const& tip_id, velmor::BrushDynamics const& dynamics, double base_angle_degrees,
        double base_roundness);

private:
    QTimer* emit_timer() const;
    void emit_now();
    // An edit of the tip being left still reaches its owner before the binding moves on.
    void flush_pending_edit();
    void bind(QString const& id, bool round, BrushDynamics const& dynamics, double angle, double roundness);

    QString tip_id_;
    bool round_ = false;
    BrushDynamics dynamics_;
    double base_angle_degrees_ = 0.0;
    double base_roundness_ = 100.0;
    QPointer<QFrame> popup_;
    PopupReopenGuard reopen_guard_;
};

} // namespace velmor::ui
