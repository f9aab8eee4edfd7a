#include "platform/qt/ProgressDialog.h"

#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QDialog>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace bv {

CProgressDialog::CProgressDialog(QWidget *owner) : m_dialog(new QDialog(owner))
{
    m_dialog->setObjectName(QString::number(progressDialogTemplate().id));
    buildDialog(m_dialog, progressDialogTemplate());
    m_text = control<QLabel>(m_dialog, ProgressControl::Text);
    m_bar = control<QProgressBar>(m_dialog, ProgressControl::Bar);
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    QObject::connect(control<QPushButton>(m_dialog, ProgressControl::Abort), &QPushButton::clicked,
                     m_dialog, [this] { m_aborted = true; });
    // Modal to the whole program: the viewer and the statistics window share the log set, and
    // while one of them loads or counts, neither may start another pass over it (both still
    // repaint).
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setFixedSize(m_dialog->size());
}

CProgressDialog::~CProgressDialog()
{
    delete m_dialog;
}

void CProgressDialog::open(const std::string &caption, const std::string &text)
{
    m_dialog->setWindowTitle(toQt(caption));
    m_text->setText(toQt(text));
    m_dialog->show();
    m_dialog->raise();
    QCoreApplication::processEvents();
    m_sincePump.start();
}

void CProgressDialog::setText(const std::string &text)
{
    m_text->setText(toQt(text));
}

void CProgressDialog::setRange(int64_t low, int64_t high)
{
    m_low = low;
    m_high = high;
}

// The bar runs 0..1000 so that 64-bit ranges fit its int.
int CProgressDialog::scaled(int64_t value) const
{
    if (m_high <= m_low)
        return 0;
    double f = static_cast<double>(value - m_low) / static_cast<double>(m_high - m_low);
    return static_cast<int>(std::clamp(f, 0.0, 1.0) * 1000.0);
}

void CProgressDialog::setPosition(int64_t position)
{
    m_bar->setValue(scaled(position));
}

void CProgressDialog::pump()
{
    // Callers pump every 1,024 lines, thousands of times a second on a fast pass; letting the
    // events through forty times a second keeps the abort button and the repaints as
    // prompt and leaves the pass its speed.
    if (m_sincePump.isValid() && m_sincePump.elapsed() < kPumpIntervalMs)
        return;
    m_sincePump.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDialog::close()
{
    m_dialog->hide();
}

std::unique_ptr<ProgressWindow> QtProgressFactory::create()
{
    return std::make_unique<CProgressDialog>(m_owner);
}

} // namespace bv
