#pragma once

#include <QWidget>

#include <functional>

namespace bv {

// The strip between the two lists that the user drags to move the divider. It only reports
// the mouse: a press, each move while the left button is held and the release, with the
// mouse x in its parent's coordinates.
class DividerStrip : public QWidget
{
public:
    explicit DividerStrip(QWidget *parent);

    std::function<void(int x)> pressed;
    std::function<void(int x)> dragged;
    std::function<void()> released;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int parentX(QMouseEvent *event) const;
    bool m_dragging = false;
};

} // namespace bv
