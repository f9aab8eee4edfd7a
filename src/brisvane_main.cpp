#include "app/qt/Application.h"
#include "app/qt/MainApp.h"
#include "app/qt/MainDialogHost.h"
#include "foundation/RcString.h"
#include "hosts/Hosts.h"
#include "platform/TextCodec.h"

#include "Version.h"

#include <QCommandLineParser>
#include <QDir>

#include <memory>

namespace {

// A relative path or pattern is made absolute, so that the stored Path of the start-up mode
// still names the same files when the program is next started elsewhere.
bv::RcString commandLineLog(const QString &argument)
{
    QString path = QDir::isAbsolutePath(argument) ? argument : QDir::current().filePath(argument);
    return bv::RcString(bv::utf8ToCp932(QDir::cleanPath(path).toStdString()));
}

} // namespace

int main(int argc, char **argv)
{
    bv::BrisvaneApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brisvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRISVANE_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("brisvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Views web-server access logs as visitor sessions. Without FILE the "
                       "log of the start-up setting is opened."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A log file or a wildcard pattern (* and ?)."),
                                 QStringLiteral("[FILE|PATTERN]"));
    parser.process(app);

    // The program's one look-up service, for the main window and the program's start and end.
    bv::SystemResolver resolver;
    bv::Hosts hosts(resolver);
    bv::CMainApp program(hosts, bv::ProgramFiles::inProgramFolder(),
                         [&hosts] { return std::make_unique<bv::MainDialogHost>(hosts); });
    const QStringList logs = parser.positionalArguments();
    if (!logs.isEmpty())
        program.setCommandLineLog(commandLineLog(logs.front()));
    program.InitInstance();
    return program.ranOutOfMemory() ? 1 : 0;
}
