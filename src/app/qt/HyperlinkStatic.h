#pragma once

#include <QLabel>

#include <functional>
#include <string>

namespace bv {

// A static text shown as a link: blue, underlined, hand cursor. A click (press and release
// inside) opens the prefix followed by the text with the desktop.
class HyperlinkStatic : public QLabel
{
    Q_OBJECT
public:
    HyperlinkStatic(QLabel *replaced, const QString &prefix);

    QString target() const { return m_prefix + text(); }

    // How the link opens its target; the default goes through openWithShell.
    static void setOpener(std::function<void(QWidget *, const QString &)> opener);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_prefix;
    bool m_pressed = false;
};

// Turns the label into a link in place (same object name, geometry and text).
HyperlinkStatic *makeHyperlink(QLabel *label, const QString &prefix);

} // namespace bv
