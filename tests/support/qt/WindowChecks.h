#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyleOptionButton>
#include <QWidget>
#include <QtTest>

#include <map>
#include <vector>

namespace bv::test {

// The control number of the focused widget: its own, or that of the control it is part of (a
// combo box's field, a tab widget's bar); 0 when none has one.
inline int focusedControl()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        bool number = false;
        const int id = w->objectName().toInt(&number);
        if (number)
            return id;
    }
    return 0;
}

// The first control of the window the Tab key stops at.
inline QWidget *firstTabStop(QWidget *window)
{
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
            return w;
    return window;
}

// The controls the Tab key visits from the one focused now: the focused one first, then one
// per key press, `presses` times.
inline std::vector<int> tabOrder(int presses)
{
    std::vector<int> order = {focusedControl()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents(); // what the focus change posts
        order.push_back(focusedControl());
    }
    return order;
}

// The access keys that more than one shown control of the window uses (buttons, check boxes,
// labels that name a control, group boxes), each with the captions that share it; empty when
// every key is unique.
inline QStringList sharedAccessKeys(const QWidget *window)
{
    std::map<QString, QStringList> byKey;
    const auto note = [&](const QWidget *w, const QString &caption) {
        if (!w->isVisibleTo(window))
            return;
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            byKey[key.toString()] << caption;
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        note(b, b->text());
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy())
            note(l, l->text());
    for (const QGroupBox *g : window->findChildren<QGroupBox *>())
        note(g, g->title());
    QStringList shared;
    for (const auto &[key, captions] : byKey)
        if (captions.size() > 1)
            shared << key + QStringLiteral(": ") + captions.join(QStringLiteral(", "));
    return shared;
}

// The captions of the shown controls of the window that their controls cut: buttons, check
// boxes, radio buttons, labels and group box titles whose text is wider than the room the
// style gives it. Empty when every text shows whole.
inline QStringList cutTexts(const QWidget *window)
{
    QStringList cut;
    const auto widthOf = [](const QWidget *w, const QString &text) {
        return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        int room = b->width();
        if (qobject_cast<const QPushButton *>(b)) {
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
            if (widthOf(b, b->text()) > room)
                cut << b->text();
        } else if ((qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) &&
                   b->sizeHint().width() > room) {
            cut << b->text();
        }
    }
    for (const QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty() || l->wordWrap())
            continue;
        const QString text =
            l->buddy() ? l->text()
                       : QString(l->text()).replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (widthOf(l, text) > l->contentsRect().width())
            cut << l->text();
    }
    for (const QGroupBox *g : window->findChildren<QGroupBox *>()) {
        // The title stands inside the frame, a few pixels from each side.
        if (g->isVisibleTo(window) && widthOf(g, g->title()) + 16 > g->width())
            cut << g->title();
    }
    return cut;
}

} // namespace bv::test
