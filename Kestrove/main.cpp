#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setApplicationName(QStringLiteral("Kestrove"));

    // Stands in for the app's shell until it is built.
    QMainWindow window;
    window.setObjectName(QStringLiteral("main"));
    window.setWindowTitle(QStringLiteral("Kestrove"));
    window.setMinimumSize(980, 640);
    window.resize(1320, 860);
    window.show();
    return QApplication::exec();
}
