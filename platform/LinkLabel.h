#pragma once

#include <QColor>
#include <QLabel>

namespace platform {

// The blue of a link that reads on `background`: pure blue on a light face, as the
// layouts were drawn, and a light blue on a dark one (a dark desktop style).
QColor LinkBlue(const QColor& background);

// A label that looks like a link (blue, underlined, hand pointer) and reports a click.
// Its blue follows the background it stands on, when the style or palette changes too.
// It takes no keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TakeLinkBlue();
};

} // namespace platform
