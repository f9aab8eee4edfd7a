#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QLabel>

// Placeholder start: the main window arrives with the viewer.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(bv::toQt(bv::sj("Brisvane — ログビューア")));
    window.setWindowTitle(QStringLiteral("Brisvane"));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
