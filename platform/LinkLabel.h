#pragma once

#include <QLabel>

namespace platform {

// A label that looks like a link (blue, underlined, hand pointer) and reports a click.
// It takes no keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace platform
