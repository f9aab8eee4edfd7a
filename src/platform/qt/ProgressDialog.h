#pragma once

#include "platform/Progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace bv {

// Dialog 131: a progress window, modal to the program, with one abort flag, set by its "中止"
// button.
class CProgressDialog : public ProgressWindow
{
public:
    explicit CProgressDialog(QWidget *owner);
    ~CProgressDialog() override;
    QDialog *dialog() const { return m_dialog; }

    void open(const std::string &caption, const std::string &text) override;
    void setText(const std::string &text) override;
    void setRange(int64_t low, int64_t high) override;
    void setPosition(int64_t position) override;
    void pump() override;
    bool aborted() const override { return m_aborted; }
    void close() override;

private:
    int scaled(int64_t value) const;

    QDialog *m_dialog;
    QLabel *m_text;
    QProgressBar *m_bar;
    static constexpr qint64 kPumpIntervalMs = 25;
    int64_t m_low = 0, m_high = 0;
    bool m_aborted = false;
    QElapsedTimer m_sincePump;
};

// Progress windows over one owner window.
class QtProgressFactory : public ProgressFactory
{
public:
    explicit QtProgressFactory(QWidget *owner) : m_owner(owner) {}
    std::unique_ptr<ProgressWindow> create() override;

private:
    QWidget *m_owner;
};

} // namespace bv
