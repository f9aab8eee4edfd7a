/*
 * Turns a dialog template into Qt widgets placed at fixed positions on a given parent. buildDialog
 * makes the controls in template order, then links labels to the controls they name, then gives
 * assistive tools names and descriptions for the rest. Each widget carries its id as object name
 * and its access key as a property; setCaption reads that key back, so a caption changed later
 * keeps its shortcut. The controls are direct children of the parent, group boxes included, so
 * membership of a group is judged by geometry.
 */
#include "platform/qt/DialogBuilder.h"

#include "platform/Mnemonic.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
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
#include <QToolButton>

#include <set>
#include <vector>

namespace bv {

namespace {

// Tab reaches a set of radio buttons at its first; the focus then goes on to the chosen one,
// so that the keyboard lands where the choice is (the arrow keys move it).
class ChosenRadioFocus : public QObject
{
public:
    // The radio button is passed as parent and so owns its filter.
    explicit ChosenRadioFocus(QObject *parent) : QObject(parent) {}

    // Returns false on every path: the button still handles the event itself, and the filter only
    // queues a further focus change.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // Only Tab and Shift+Tab are redirected, so a click on an unchecked button keeps its
        // focus. The queued setFocus passes the same reason on, but its target is checked and the
        // test below ends the chain there.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *radio = qobject_cast<QRadioButton *>(watched);
        if (!radio || radio->isChecked() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        // A chosen button that is disabled or hidden cannot take the focus, so it then stays on
        // the first one.
        for (QAbstractButton *other : sameChoice(radio))
            if (other != radio && other->isChecked() && other->isEnabled() &&
                other->isVisibleTo(radio->window())) {
                // After this event, so that the focus change it reports is over.
                QMetaObject::invokeMethod(
                    other, [other, reason] { other->setFocus(reason); }, Qt::QueuedConnection);
                break;
            }
        return false;
    }

private:
    // Follows Qt's own rules for which buttons exclude each other: an explicit group decides if
    // there is one, otherwise the auto-exclusive radio buttons under the same parent that belong
    // to no group. A group that is not exclusive has no single choice, so it gives an empty list.
    static QList<QAbstractButton *> sameChoice(QRadioButton *radio)
    {
        if (QButtonGroup *group = radio->group())
            return group->exclusive() ? group->buttons() : QList<QAbstractButton *>{};
        QList<QAbstractButton *> siblings;
        if (radio->autoExclusive() && radio->parentWidget())
            for (QRadioButton *b :
                 radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                if (b->autoExclusive() && !b->group())
                    siblings << b;
        return siblings;
    }
};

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
    // Measured once from the font the view has now. buildDialog therefore sets the dialog font on
    // the parent before it makes any control.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsMovable(false);
    // Lets a column be narrowed down to nothing; the style's own minimum would stop it earlier.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the list for the next control; the arrow keys move within it.
    view->setTabKeyNavigation(false);
    return view;
}

// The access key of a built control, kept for later captions.
constexpr char kMnemonicProperty[] = "bvMnemonic";

bool hasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return true;
    default:
        return false;
    }
}

// None of these shows the template's text, so buildDialog can use it as the accessible name.
bool isList(ControlKind kind)
{
    return kind == ControlKind::ListBox || kind == ControlKind::ReportList ||
           kind == ControlKind::SingleReportList;
}

// Controls whose name assistive tools take from a label or a name of their own. (A combo box
// reads as its current item whatever it is named.)
bool takesName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::MultiLineEdit:
    case ControlKind::SpinBox:
    case ControlKind::DateEdit:
    case ControlKind::IpAddress:
        return true;
    default:
        return isList(kind);
    }
}

QString keyedCaption(const char *text, char key)
{
    // A null text counts as empty. With a key, an empty caption still gets its mark: key 'S' gives
    // "(&S)".
    return QString::fromStdString(mnemonicCaption(text ? text : "", key));
}

QWidget *makeControl(QWidget *parent, const ControlTemplate &c)
{
    // A label shows its text as it is unless it names a control.
    const bool keyed = hasCaption(c.kind) && (c.kind != ControlKind::Label || c.buddy != 0);
    // QLabel treats an ampersand as a shortcut mark only when it has a buddy. Without one, a
    // doubled ampersand would show as two.
    const QString text = keyed ? keyedCaption(c.text, c.mnemonic) : utf8(c.text);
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
    case ControlKind::RadioButton: {
        auto *radio = new QRadioButton(text, parent);
        radio->installEventFilter(new ChosenRadioFocus(radio));
        return radio;
    }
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
        // Text typed by the user is not added to the list when Enter is pressed.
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
    case ControlKind::TabBar: {
        auto *tabs = new QTabBar(parent);
        // Tab goes on to the next control, not to the scroll arrows: the arrow keys scroll.
        for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
            arrow->setFocusPolicy(Qt::NoFocus);
        return tabs;
    }
    }
    // A kind the switch does not handle still gets a widget, so buildDialog has one for every
    // template entry.
    return new QWidget(parent);
}

} // namespace

QFont dialogFont(const QFont &base)
{
    QFont font = base;
    // Families are tried in order, with the base font's own last for systems that have neither of
    // the others.
    font.setFamilies(
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), base.family()});
    // A size in pixels, because the templates place controls in pixels; a point size would grow
    // with the screen's resolution setting and overrun them.
    font.setPixelSize(12);
    return font;
}

void buildDialog(QWidget *parent, const DialogTemplate &dialog)
{
    parent->setFont(dialogFont(parent->font()));
    parent->setWindowTitle(utf8(dialog.caption));
    parent->resize(dialog.width, dialog.height);
    // Runs parallel to dialog.controls: built[i] is the widget of controls[i], which the later
    // passes rely on.
    std::vector<QWidget *> built;
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        QWidget *w = makeControl(parent, c);
        w->setObjectName(QString::number(c.id));
        w->setGeometry(c.x, c.y, c.width, c.height);
        w->setProperty(kMnemonicProperty, int(c.mnemonic));
        if (c.toolTip)
            w->setToolTip(utf8(c.toolTip));
        built.push_back(w);
    }

    // A second pass, because a label may name a control that comes after it in the template.
    std::set<int> named; // controls a label names
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        if (c.kind != ControlKind::Label || c.buddy == 0)
            continue;
        for (int j = 0; j < dialog.controlCount; ++j)
            if (dialog.controls[j].id == c.buddy) {
                // The cast holds because makeControl returns a QLabel for each control of kind
                // Label.
                static_cast<QLabel *>(built[size_t(i)])->setBuddy(built[size_t(j)]);
                named.insert(c.buddy);
            }
    }
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        QWidget *w = built[size_t(i)];
        // A label's name wins. Without one, a list takes its template text, and a list without
        // text or another control takes its tooltip.
        if (takesName(c.kind) && !named.count(c.id)) {
            if (isList(c.kind) && c.text)
                w->setAccessibleName(utf8(c.text));
            else if (c.toolTip)
                w->setAccessibleName(utf8(c.toolTip));
        }
        // Qt offers the tooltip as the description when no other is set, so a group title here
        // would hide it.
        if (c.toolTip || c.kind == ControlKind::GroupBox)
            continue;
        const QRect r(c.x, c.y, c.width, c.height);
        // The control must lie wholly inside the box. When boxes are nested, the last one in the
        // template that contains it gives the description.
        for (int g = 0; g < dialog.controlCount; ++g) {
            const ControlTemplate &group = dialog.controls[g];
            if (group.kind == ControlKind::GroupBox &&
                QRect(group.x, group.y, group.width, group.height).contains(r))
                w->setAccessibleDescription(utf8(group.text));
        }
    }
}

void setCaption(QWidget *control, const QString &caption)
{
    // A widget without the property gives 0, which means no access key; ampersands in the caption
    // are still doubled.
    const char key = char(control->property(kMnemonicProperty).toInt());
    const QString text = keyedCaption(caption.toUtf8().constData(), key);
    // Same rule as in makeControl: only a label with a buddy gets the marked text. A widget that
    // is no label, button or group box is left alone.
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(label->buddy() ? text : caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        // The controls in the group are described by its title.
        if (QWidget *dialog = group->parentWidget())
            for (QWidget *member : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (member != group && !group->title().isEmpty() &&
                    member->accessibleDescription() == group->title())
                    member->setAccessibleDescription(caption);
        // Set last, because the loop above compares descriptions with the old title.
        group->setTitle(text);
    }
}

} // namespace bv
