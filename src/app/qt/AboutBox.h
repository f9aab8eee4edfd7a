#pragma once

#include <QDialog>

namespace bv {

// Dialog 100: the program's version and the maker's page and mail address as links.
class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget *owner);
};

// The version line of the about box: "Version 2.9.5", with "-b<n>" for a build number n.
QString aboutVersionText(int major, int minor, int patch, int build);

void showAboutBox(QWidget *owner);

} // namespace bv
