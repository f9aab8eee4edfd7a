#include "platform/qt/DialogBuilder.h"

#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>

namespace bv {

namespace {

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QTableView *makeReportList(QWidget *parent, bool multiSelect)
{
    auto *view = new QTableView(parent);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    // Fixed row heights: sizing rows to their contents over a million rows takes seconds.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the list for the next control; the arrow keys move within it.
    view->setTabKeyNavigation(false);
    return view;
}

QWidget *makeControl(QWidget *parent, const ControlTemplate &c)
{
    const QString text = utf8(c.text);
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Link:
        return new QLabel(text, parent);
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::DefaultButton: {
        auto *b = new QPushButton(text, parent);
        b->setDefault(true);
        return b;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::RadioButton:
        return new QRadioButton(text, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    case ControlKind::ReadOnlyEdit: {
        auto *e = new QLineEdit(text, parent);
        e->setReadOnly(true);
        return e;
    }
    case ControlKind::MultiLineEdit:
        return new QPlainTextEdit(text, parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::EditableCombo: {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    }
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::ReportList:
        return makeReportList(parent, true);
    case ControlKind::SingleReportList:
        return makeReportList(parent, false);
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    case ControlKind::SpinBox:
        return new QSpinBox(parent);
    case ControlKind::DateEdit: {
        auto *d = new QDateEdit(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        return d;
    }
    case ControlKind::IpAddress: {
        auto *e = new QLineEdit(parent);
        e->setInputMask(QStringLiteral("000.000.000.000;_"));
        return e;
    }
    case ControlKind::TabBar:
        return new QTabBar(parent);
    }
    return new QWidget(parent);
}

} // namespace

void buildDialog(QWidget *parent, const DialogTemplate &dialog)
{
    parent->setWindowTitle(utf8(dialog.caption));
    parent->resize(dialog.width, dialog.height);
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        QWidget *w = makeControl(parent, c);
        w->setObjectName(QString::number(c.id));
        w->setGeometry(c.x, c.y, c.width, c.height);
        if (c.toolTip)
            w->setToolTip(utf8(c.toolTip));
    }
}

} // namespace bv
