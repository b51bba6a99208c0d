// The start benchmark's yardstick: a bare Qt Widgets window that writes the time of its first
// frame as the app does ("first-frame <CLOCK_MONOTONIC nanoseconds>" on stderr).

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <ctime>

class BareWindow final : public QWidget {
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawText(rect(), Qt::AlignCenter, QStringLiteral("Bare window"));
        if (painted_) return;
        painted_ = true;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first-frame %lld\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec);
    }
    bool painted_ = false;
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(1320, 860);
    window.show();
    return QApplication::exec();
}
